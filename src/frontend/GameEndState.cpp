#include "frontend/GameEndState.h"

#include "states/GameStateManager.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/MainMenuState.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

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
    Screen::pauseScreen(Screen::hooksOf(this));
}

void GameEndState::resume()
{
    Screen::resumeScreen(Screen::hooksOf(this));
}

void GameEndState::languageChanged()
{
    Screen::showEndPicture(rootWindow->getChild("wGameEnd/imgBack"), "TarvekGameEnd");
}

bool GameEndState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool GameEndState::keyReleased(const OIS::KeyEvent& evt)
{
    if (!Screen::isEndScreenKey(evt.key) || !Screen::noFadeRunning())
        return true;
    // The closing comic follows when the catalogue has it; it leads to the main menu.
    ComicLibrary& comics = ComicLibrary::getSingleton();
    GameStateManager& states = GameStateManager::getSingleton();
    if (comics.hasComic(kClosingComic))
    {
        comics.selectComic(kClosingComic);
        ComicState::getSingleton().setOrigin(ComicState::kFromGameEnd);
        states.changeState(&ComicState::getSingleton());
    }
    else
        states.changeState(&MainMenuState::getSingleton());
    return true;
}

} // namespace Tarvek
