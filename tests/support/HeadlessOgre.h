// Ogre without a window, owned by the test or benchmark that makes it (one at a time).
//
// A quiet log (nothing on the console or on disk), a root with no configuration, software
// hardware buffers, initialised materials and one generic scene manager: meshes made in code
// can then be shown by entities. With particles, also what Root::initialise would give
// particle systems: the ParticleFX plug-in (emitters, affectors), its billboard renderer and
// the controllers they take their time from.
#pragma once
#include <Ogre.h>
#include <memory>

namespace Ogre
{
class DefaultHardwareBufferManager;
}

namespace TestSupport
{

class HeadlessOgre
{
public:
    enum class Particles
    {
        No,
        Yes
    };

    // With textures, materials that name pictures load too (as empty textures that draw
    // nothing): what a whole level world needs, with its HUD materials.
    enum class Textures
    {
        No,
        Yes
    };

    explicit HeadlessOgre(Particles particles = Particles::No, Textures textures = Textures::No);
    ~HeadlessOgre();
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::TextureManager> textures;       // with textures only
    std::unique_ptr<Ogre::ControllerManager> controllers; // with particles only
    Ogre::SceneManager* sceneManager = nullptr;
};

} // namespace TestSupport
