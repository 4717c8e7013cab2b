#include "frontend/MissionFailedState.h"

#include "input/InputManager.h"

namespace Tarvek
{

namespace
{
// This screen adds no frame listener and starts no fade.
template <class S> Screen::Hooks withoutFrame(S* screen)
{
    Screen::Hooks hooks = Screen::hooksOf(screen);
    hooks.frame = nullptr;
    hooks.fader = nullptr;
    return hooks;
}
} // namespace

Screen::Hooks MissionFailedState::released()
{
    return Screen::Hooks{this, this};
}

void MissionFailedState::enter()
{
    rootWindow = Screen::enterScreen(withoutFrame(this), "MissionFailed.layout");
    InputManager::getSingleton().setActionListener(this);
    languageChanged();
}

void MissionFailedState::exit()
{
    InputManager::getSingleton().setActionListener(nullptr);
    Screen::exitScreen(withoutFrame(this), rootWindow);
}

void MissionFailedState::pause()
{
    InputManager::getSingleton().setActionListener(nullptr);
    Screen::pauseScreen(released());
}

void MissionFailedState::resume()
{
    InputManager::getSingleton().setActionListener(this);
    Screen::resumeScreen(released());
}

bool MissionFailedState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MissionFailedState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

void MissionFailedState::languageChanged() {}

void MissionFailedState::fadeFinished(int tag) {}

void MissionFailedState::actionPressed(const std::string& action) {}

void MissionFailedState::actionReleased(const std::string& action) {}

} // namespace Tarvek
