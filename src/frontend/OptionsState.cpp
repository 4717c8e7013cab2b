#include "frontend/OptionsState.h"

#include "states/GameStateManager.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks OptionsState::released()
{
    return Screen::Hooks{this, this};
}

void OptionsState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "Options.layout");
    languageChanged();
}

void OptionsState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void OptionsState::pause()
{
    Screen::pauseScreen(released());
}

void OptionsState::resume()
{
    Screen::resumeScreen(released());
}

bool OptionsState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// Until the screen offers its own way out, Escape goes back to the screen below.
bool OptionsState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning())
        GameStateManager::getSingleton().popState();
    return true;
}

void OptionsState::languageChanged() {}

void OptionsState::fadeFinished(int tag) {}

} // namespace Tarvek
