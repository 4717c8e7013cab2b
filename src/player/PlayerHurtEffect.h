// The red full-screen flash when the player is hurt: an overlay panel with the material
// "hurt" whose second texture unit's alpha rises from 0 to 1 and back over `duration`
// seconds. A flash already running is not restarted. One per running level, owned by the level
// world (0.1 s), which updates it every frame. Without an overlay system (tests)
// it keeps time and alpha only.
#pragma once
#include "core/Singleton.h"

namespace Ogre
{
class Overlay;
class OverlayContainer;
class TextureUnitState;
} // namespace Ogre

namespace Tarvek
{

class PlayerHurtEffect
{
public:
    PlayerHurtEffect(const PlayerHurtEffect&) = delete;
    PlayerHurtEffect& operator=(const PlayerHurtEffect&) = delete;
    explicit PlayerHurtEffect(float duration);
    ~PlayerHurtEffect();

    // Starts a flash unless one is running.
    void flash();
    void update(float dt);

    bool isDone() const { return mDone; }
    float getElapsed() const { return mElapsed; }
    // The flash's present strength, 0..1.
    float getAlpha() const { return mAlpha; }
    bool isShown() const;

private:
    void applyAlpha();

    float mDuration;
    float mLength = 0.0f;
    float mElapsed = 0.0f;
    bool mDone = true;
    float mAlpha = 0.0f;
    Ogre::Overlay* mOverlay = nullptr;
    Ogre::OverlayContainer* mPanel = nullptr;
    Ogre::TextureUnitState* mUnit = nullptr;
};

} // namespace Tarvek
