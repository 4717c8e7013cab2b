#include "frontend/LoadState.h"

#include "states/GameStateManager.h"
#include "frontend/MainMenuState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks LoadState::released()
{
    return Screen::hooksOf(this);
}

void LoadState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "SaveLoad.layout");
    languageChanged();
}

void LoadState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void LoadState::pause()
{
    Screen::pauseScreen(released());
}

void LoadState::resume()
{
    Screen::resumeScreen(released());
}

bool LoadState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// Until the screen offers its list, Escape leaves it: back to the screen it was pushed over,
// or to the main menu it replaced.
bool LoadState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key != OIS::KC_ESCAPE || !Screen::noFadeRunning())
        return true;
    GameStateManager& states = GameStateManager::getSingleton();
    if (states.getStackSize() > 1)
        states.popState();
    else
        states.changeState(&MainMenuState::getSingleton());
    return true;
}

void LoadState::languageChanged() {}

void LoadState::fadeFinished(int tag) {}

} // namespace Tarvek
