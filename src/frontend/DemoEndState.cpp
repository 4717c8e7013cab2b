#include "frontend/DemoEndState.h"

#include "states/GameStateManager.h"
#include "frontend/MainMenuState.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

namespace
{
// The shop's button and picture end at this fraction of the screen's width.
const float kShopRightEdge = 0.9f;
} // namespace

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks DemoEndState::released()
{
    return Screen::hooksOf(this);
}

void DemoEndState::enter()
{
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "DemoEnd.layout");
    rootWindow->getChild("btnBuyNow")
        ->subscribeEvent(CEGUI::PushButton::EventClicked,
                         CEGUI::Event::Subscriber(&DemoEndState::onBuyNow, this));
    languageChanged();
}

void DemoEndState::exit()
{
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
}

void DemoEndState::pause()
{
    Screen::pauseScreen(services, released());
}

void DemoEndState::resume()
{
    Screen::resumeScreen(services, released());
}

void DemoEndState::languageChanged()
{
    const TextManager& texts = *services.texts;
    Screen::showEndPicture(services, rootWindow->getChild("wDemoEnd/imgBack"), "TarvekDemoEnd");
    Screen::showImageButton(rootWindow->getChild("btnBuyNow"), texts.getPictureImage("BuyNowNormal"),
                            texts.getPictureImage("BuyNowSelect"), kShopRightEdge);
    Screen::showPicture(rootWindow->getChild("imgGetFullVersion"), texts.getPictureImage("GetFullVersion"),
                        kShopRightEdge);
}

bool DemoEndState::onBuyNow(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    Screen::openShop();
    return true;
}

bool DemoEndState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// The menu's music starts from its beginning, even when it was playing.
bool DemoEndState::keyReleased(const OIS::KeyEvent& evt)
{
    if (Screen::isEndScreenKey(evt.key) && Screen::noFadeRunning(services))
    {
        Screen::playMenuMusic(services);
        services.stack->changeState(services.mainMenu.get());
    }
    return true;
}

} // namespace Tarvek
