#include "frontend/ComicState.h"

#include "states/GameStateManager.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks ComicState::released()
{
    return Screen::Hooks{this, this};
}

void ComicState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "Comic.layout");
    languageChanged();
}

void ComicState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void ComicState::pause()
{
    Screen::pauseScreen(released());
}

void ComicState::resume()
{
    Screen::resumeScreen(released());
}

bool ComicState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// Until the screen offers its own way out, Escape goes back to the screen below.
bool ComicState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning())
        GameStateManager::getSingleton().popState();
    return true;
}

void ComicState::languageChanged() {}

void ComicState::fadeFinished(int tag) {}

} // namespace Tarvek
