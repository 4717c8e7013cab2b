#include "frontend/SaveState.h"

#include "states/GameStateManager.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks SaveState::released()
{
    return Screen::Hooks{this, this};
}

void SaveState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "SaveLoad.layout");
}

void SaveState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void SaveState::pause()
{
    Screen::pauseScreen(released());
}

void SaveState::resume()
{
    Screen::resumeScreen(released());
}

bool SaveState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// Until the screen offers its own way out, Escape goes back to the screen below.
bool SaveState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning())
        GameStateManager::getSingleton().popState();
    return true;
}

void SaveState::languageChanged() {}

} // namespace Tarvek
