#include "ingame/IngameState.h"

#include "input/InputManager.h"

namespace Tarvek
{

// The level is not built yet: the state shows its empty HUD layout. It starts no fade of
// its own; its frame listener finishes the fade-in that the previous screen started.
void IngameState::enter()
{
    Screen::addFrameListener(this);
    Screen::addLanguageListener(this);
    rootWindow = Screen::loadLayout("Ingame.layout");
    languageChanged();
    InputManager::getSingleton().setActionListener(this);
    InputManager::getSingleton().setKeyListener(this);
}

void IngameState::exit()
{
    Screen::removeFrameListener(this);
    InputManager::getSingleton().setActionListener(nullptr);
    InputManager::getSingleton().setKeyListener(nullptr);
    Screen::removeLanguageListener(this);
    Screen::destroyWindow(rootWindow);
}

void IngameState::pause()
{
    InputManager::getSingleton().setActionListener(nullptr);
    InputManager::getSingleton().setKeyListener(nullptr);
}

void IngameState::resume()
{
    InputManager::getSingleton().setActionListener(this);
    InputManager::getSingleton().setKeyListener(this);
    Screen::addFrameListener(this);
}

bool IngameState::keyPressed(const OIS::KeyEvent& evt) { return true; }

bool IngameState::keyReleased(const OIS::KeyEvent& evt) { return true; }

void IngameState::languageChanged() {}

void IngameState::fadeFinished(int tag) {}

void IngameState::actionPressed(const std::string& action) {}

void IngameState::actionReleased(const std::string& action) {}

bool IngameState::mouseMoved(const OIS::MouseEvent& evt) { return true; }

} // namespace Tarvek
