#include "frontend/MainMenuState.h"

#include "states/Fader.h"

#include <CEGUI/Window.h>

namespace Tarvek
{

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks MainMenuState::released()
{
    return Screen::hooksOf(this);
}

void MainMenuState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "MainMenu.layout");
    languageChanged();
}

void MainMenuState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void MainMenuState::pause()
{
    Screen::pauseScreen(released());
    rootWindow->hide();
}

void MainMenuState::resume()
{
    Screen::resumeScreen(released());
    languageChanged();
    rootWindow->show();
    Fader::getSingleton().fadeIn(this, 0);
}

bool MainMenuState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MainMenuState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void MainMenuState::languageChanged() {}

void MainMenuState::fadeFinished(int tag) {}

} // namespace Tarvek
