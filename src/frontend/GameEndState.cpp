#include "frontend/GameEndState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks GameEndState::released()
{
    return Screen::hooksOf(this);
}

void GameEndState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "GameEnd.layout");
    languageChanged();
}

void GameEndState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void GameEndState::pause()
{
    Screen::pauseScreen(released());
}

void GameEndState::resume()
{
    Screen::resumeScreen(released());
}

bool GameEndState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool GameEndState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void GameEndState::languageChanged() {}

void GameEndState::fadeFinished(int tag) {}

} // namespace Tarvek
