#include "states/Fader.h"

#include "core/Error.h"
#include "core/MaterialUnit.h"
#include "states/IFaderUser.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

namespace Tarvek
{

namespace
{

// The black full-screen overlay panel. Its material's first texture unit blends a manual
// alpha over the current colour, so one value makes the whole panel clear or black.
class OverlayFadePanel : public FadePanel
{
public:
    OverlayFadePanel()
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        overlay = overlays.create("__FADER_OVERLAY__");
        overlay->setZOrder(650); // above every other overlay
        panel =
            static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "__FADER_PANEL__"));
        panel->setMetricsMode(Ogre::GMM_RELATIVE);
        panel->setPosition(0, 0);
        panel->setDimensions(1, 1);
        panel->setMaterialName("fader/black");
        overlay->add2D(panel);
        Ogre::MaterialPtr material = panel->getMaterial();
        if (!material)
            throw GameError("The material \"fader/black\" (materials/fader.material) is missing");
        unit = &requireTextureUnit(material, 0, 0, "materials/fader.material");
    }

    ~OverlayFadePanel() override
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        overlay->remove2D(panel);
        overlays.destroyOverlayElement(panel);
        overlays.destroy(overlay);
    }

    void setAlpha(float alpha) override
    {
        unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, alpha, 1.0f, 0.0f);
        // The GUI is drawn after every overlay, so the panel cannot cover it: the GUI fades
        // with the panel instead (over the black viewport it goes dark the same way).
        if (CEGUI::System* gui = CEGUI::System::getSingletonPtr())
            if (CEGUI::Window* guiRoot = gui->getDefaultGUIContext().getRootWindow())
                guiRoot->setAlpha(1.0f - alpha);
    }

    void show() override { overlay->show(); }

private:
    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayContainer* panel = nullptr;
    Ogre::TextureUnitState* unit = nullptr;
};

} // namespace

Fader::Fader(float fadeTime) : Fader(fadeTime, std::make_unique<OverlayFadePanel>()) {}

Fader::Fader(float fadeTime, std::unique_ptr<FadePanel> panel) : panel(std::move(panel)), fadeTime(fadeTime)
{
}

Fader::~Fader() = default;

void Fader::fadeIn(IFaderUser* newUser, int newTag)
{
    start(newUser, newTag, 0);
}

void Fader::fadeOut(IFaderUser* newUser, int newTag)
{
    start(newUser, newTag, 1);
}

void Fader::start(IFaderUser* newUser, int newTag, int newDirection)
{
    user = newUser;
    tag = newTag;
    direction = newDirection;
    panel->setAlpha(direction == 0 ? 1.0f : 0.0f);
    panel->show();
    currentFadeTime = fadeTime;
    finished = false;
    elapsed = 0.0f;
}

void Fader::update(float dt)
{
    if (finished)
        return;
    elapsed += dt;
    if (elapsed > currentFadeTime)
    {
        finished = true;
        elapsed = currentFadeTime;
    }
    const float progress = currentFadeTime > 0.0f ? elapsed / currentFadeTime : 1.0f;
    panel->setAlpha(direction == 0 ? 1.0f - progress : progress);
    // Last: the user may start another fade or switch state from here.
    if (finished && user)
        user->fadeFinished(tag);
}

} // namespace Tarvek
