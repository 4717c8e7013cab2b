#include "frontend/PauseState.h"

#include "states/Fader.h"
#include "states/GameStateManager.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the input and the frame listener.
Screen::Hooks PauseState::released()
{
    return Screen::Hooks{this, this, nullptr, this};
}

void PauseState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "Pause.layout");
    languageChanged();
}

void PauseState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void PauseState::pause()
{
    Screen::pauseScreen(released());
}

void PauseState::resume()
{
    Screen::resumeScreen(released());
    Fader::getSingleton().fadeIn(this, 0);
}

bool PauseState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// The screen has no buttons: Escape resumes the level.
bool PauseState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE)
        GameStateManager::getSingleton().popState();
    return true;
}

void PauseState::languageChanged() {}

void PauseState::fadeFinished(int tag) {}

} // namespace Tarvek
