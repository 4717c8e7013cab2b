#include "frontend/LoadState.h"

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

bool LoadState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void LoadState::languageChanged() {}

void LoadState::fadeFinished(int tag) {}

} // namespace Tarvek
