/*
 * Shows the campaign's end picture until the player releases a key that moves on. enter builds the
 * window first and then calls languageChanged, which looks the picture up inside it and runs again
 * on a change of language. keyReleased picks the next state and replaces this one.
 */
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
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "GameEnd.layout");
    languageChanged();
}

void GameEndState::exit()
{
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
}

void GameEndState::pause()
{
    Screen::pauseScreen(services, Screen::hooksOf(this));
}

void GameEndState::resume()
{
    Screen::resumeScreen(services, Screen::hooksOf(this));
}

void GameEndState::languageChanged()
{
    Screen::showEndPicture(services, rootWindow->getChild("wGameEnd/imgBack"), "TarvekGameEnd");
}

bool GameEndState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool GameEndState::keyReleased(const OIS::KeyEvent& evt)
{
    // Other keys, and any key during a fade, are consumed here without effect, so the screen
    // cannot change in mid-fade.
    if (!Screen::isEndScreenKey(evt.key) || !Screen::noFadeRunning(services))
        return true;
    // The closing comic follows when the catalogue has it; it leads to the main menu.
    ComicLibrary& comics = *services.comics;
    GameStateManager& states = *services.stack;
    if (comics.hasComic(kClosingComic))
    {
        // The comic and its origin are set before the switch, so both are in place when the comic
        // state is entered.
        comics.selectComic(kClosingComic);
        services.comic->setOrigin(ComicState::kFromGameEnd);
        states.changeState(services.comic.get());
    }
    else
        states.changeState(services.mainMenu.get());
    return true;
}

} // namespace Tarvek
