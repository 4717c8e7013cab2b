#include "frontend/MapState.h"

namespace Tarvek
{

// While another state lies above, this screen lets go of the input and the frame listener.
Screen::Hooks MapState::released()
{
    return Screen::Hooks{this, this, nullptr, this};
}

void MapState::enter()
{
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "Map.layout");
    languageChanged();
}

void MapState::exit()
{
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
}

void MapState::pause()
{
    Screen::pauseScreen(released());
}

void MapState::resume()
{
    Screen::resumeScreen(released());
}

bool MapState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MapState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void MapState::languageChanged() {}

void MapState::fadeFinished(int tag) {}

} // namespace Tarvek
