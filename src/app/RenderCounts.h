// What the renderer did in a frame, in counts that mean the same on every machine (unlike
// milliseconds): batches and triangles over every render target (the shadow maps too), the
// lights reaching the camera's view and the pixels shaded. Made by the Game when --stats or
// --benchmark asks for figures.
#pragma once
#include <OgreRenderTargetListener.h>

#include <array>

namespace Ogre
{
class HardwareOcclusionQuery;
class RenderSystem;
class RenderWindow;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace Tarvek
{

struct FrameStats;

class RenderCounts : public Ogre::RenderTargetListener
{
public:
    // Counts the pixels of `viewport` (the game's one viewport of `window`) with occlusion
    // queries where the render system has them.
    RenderCounts(Ogre::RenderSystem& renderSystem, Ogre::RenderWindow& window, Ogre::SceneManager& scene);
    ~RenderCounts() override;
    RenderCounts(const RenderCounts&) = delete;
    RenderCounts& operator=(const RenderCounts&) = delete;

    // After the frame is rendered: writes its batches, triangles and lights, and the pixels
    // of the frame before (its query has finished by then, so nothing waits for the GPU).
    void addTo(FrameStats& stats);

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;
    void postViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

private:
    Ogre::RenderSystem& renderSystem;
    Ogre::RenderWindow& window;
    Ogre::SceneManager& scene;
    // Two queries taking turns: one is counting this frame while the other's result is read.
    std::array<Ogre::HardwareOcclusionQuery*, 2> queries{};
    std::array<bool, 2> ended{};
    int current = 0;
    bool counting = false;
};

} // namespace Tarvek
