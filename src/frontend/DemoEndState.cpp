#include "frontend/DemoEndState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks DemoEndState::released()
{
    return Screen::hooksOf(this);
}

void DemoEndState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "DemoEnd.layout");
    languageChanged();
}

void DemoEndState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void DemoEndState::pause()
{
    Screen::pauseScreen(released());
}

void DemoEndState::resume()
{
    Screen::resumeScreen(released());
}

bool DemoEndState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool DemoEndState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void DemoEndState::languageChanged() {}

void DemoEndState::fadeFinished(int tag) {}

} // namespace Tarvek
