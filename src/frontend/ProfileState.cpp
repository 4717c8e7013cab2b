#include "frontend/ProfileState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks ProfileState::released() { return Screen::Hooks{this, this}; }

void ProfileState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "Profile.layout");
    languageChanged();
}

void ProfileState::exit() { Screen::exitScreen(Screen::hooksOf(this), rootWindow); }

void ProfileState::pause()
{
    Screen::pauseScreen(released());
}

void ProfileState::resume()
{
    Screen::resumeScreen(released());
}

bool ProfileState::keyPressed(const OIS::KeyEvent& evt) { return true; }

bool ProfileState::keyReleased(const OIS::KeyEvent& evt) { return true; }

void ProfileState::languageChanged() {}

void ProfileState::fadeFinished(int tag) {}

} // namespace Tarvek
