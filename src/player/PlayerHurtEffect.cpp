/*
 * Fades a full-screen overlay panel in and out by setting the alpha of one texture unit in its
 * material. flash resets the clock and shows the panel, update moves the clock and derives the
 * alpha from it, and applyAlpha passes that to the material. The pointers stay null without an
 * overlay manager, so the methods test them before use.
 */
#include "player/PlayerHurtEffect.h"
#include "core/Error.h"
#include "core/MaterialUnit.h"
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <cmath>

namespace Tarvek
{

namespace
{
// Ogre wants unique overlay and element names, so a second effect can be built only after the
// first is destroyed.
const char* const kOverlay = "__PlayerHurtEffect_OVERLAY__";
const char* const kPanel = "__PlayerHurtEffect_PANEL__";
const char* const kMaterial = "hurt";
} // namespace

PlayerHurtEffect::PlayerHurtEffect(float duration) : mDuration(duration)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays)
        return;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(kMaterial);
    if (!material)
        throw GameError("The hurt flash needs the material \"hurt\"");
    material->load();
    mUnit = &requireTextureUnit(material, 0, 1, "the hurt flash");
    mOverlay = overlays->create(kOverlay);
    mPanel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", kPanel));
    // Overlay metrics are relative by default: 0,0 to 1,1 covers the whole screen.
    mPanel->setPosition(0, 0);
    mPanel->setDimensions(1, 1);
    mPanel->setMaterialName(kMaterial);
    mOverlay->add2D(mPanel);
    mOverlay->hide();
}

PlayerHurtEffect::~PlayerHurtEffect()
{
    if (!mOverlay)
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    overlays.destroy(mOverlay);
    overlays.destroyOverlayElement(mPanel);
}

void PlayerHurtEffect::flash()
{
    if (!mDone)
        return;
    mLength = mDuration;
    mElapsed = 0.0f;
    mDone = false;
    // Set before the panel is shown, so that it doesn't appear with the alpha the material came
    // with.
    mAlpha = 0.0f;
    applyAlpha();
    if (mOverlay)
        mOverlay->show();
}

void PlayerHurtEffect::update(float dt)
{
    if (mDone)
    {
        // The update that ends a flash leaves the panel up at alpha 0; it is hidden here, one
        // update later.
        if (mOverlay)
            mOverlay->hide();
        return;
    }
    mElapsed += dt;
    if (mElapsed >= mLength)
    {
        mDone = true;
        // Without this cap an overshoot would make the alpha negative: 0.12 s of 0.1 s gives 1 -
        // 1.4 = -0.4.
        mElapsed = mLength;
    }
    // A triangle over the flash: for 0.1 s, 0.025 s gives 0.5, 0.05 s gives 1 and 0.075 s gives
    // 0.5. A length of 0 would divide by zero, so it gives 0.
    mAlpha = mLength > 0.0f ? 1.0f - std::fabs(2.0f * mElapsed / mLength - 1.0f) : 0.0f;
    applyAlpha();
}

bool PlayerHurtEffect::isShown() const
{
    return mOverlay && mOverlay->isVisible();
}

void PlayerHurtEffect::applyAlpha()
{
    if (mUnit)
        mUnit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, mAlpha);
}

} // namespace Tarvek
