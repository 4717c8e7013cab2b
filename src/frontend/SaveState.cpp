#include "frontend/SaveState.h"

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

bool SaveState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void SaveState::languageChanged() {}

} // namespace Tarvek
