#include "frontend/MissionAccomplishedState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks MissionAccomplishedState::released()
{
    return Screen::Hooks{this, this};
}

void MissionAccomplishedState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "MissionAccomplish.layout");
    languageChanged();
}

void MissionAccomplishedState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void MissionAccomplishedState::pause()
{
    Screen::pauseScreen(released());
}

void MissionAccomplishedState::resume()
{
    Screen::resumeScreen(released());
}

bool MissionAccomplishedState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MissionAccomplishedState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void MissionAccomplishedState::languageChanged() {}

void MissionAccomplishedState::fadeFinished(int tag) {}

} // namespace Tarvek
