/*
 * Runs the main menu as a hub whose buttons lead away by two routes. Load, Options and Credits
 * start a fade-out with a tag, and fadeFinished turns the tag into a state change. Continue shows
 * the loading picture and files a request, which frameStarted hands to continueGame when due. One
 * dialog serves two questions, and the question member tells onDialogOk which of them was
 * answered. The campaign map and the profile's newest save together decide whether Continue
 * resumes or starts anew.
 */
#include "frontend/MainMenuState.h"

#include "core/Error.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/IngameLink.h"
#include "frontend/LoadState.h"
#include "frontend/Map.h"
#include "frontend/MapState.h"
#include "frontend/OptionsState.h"
#include "frontend/ProfileManager.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>
#include <tinyxml.h>

#include <iostream>

namespace Tarvek
{

namespace
{
// Every menu button and picture ends at this fraction of the screen's width.
const float kMenuRightEdge = 0.93f;
} // namespace

// While another state lies above, the menu lets go of everything and hides.
Screen::Hooks MainMenuState::released()
{
    return Screen::hooksOf(this);
}

void MainMenuState::subscribe(CEGUI::Window* window, bool (MainMenuState::*handler)(const CEGUI::EventArgs&))
{
    window->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(handler, this));
}

void MainMenuState::enter()
{
    // The campaign follows the profile chosen before the menu.
    Map& map = *services.campaign;
    const std::string& mapFile = services.profiles->getMapFile();
    // The map is read again only when the profile's file differs from the one it holds, so
    // returning to the menu under the same profile keeps the progress in memory. An empty name
    // loads nothing.
    if (!mapFile.empty() && map.getProfileFile() != mapFile)
    {
        map.loadProfile(mapFile);
        if (!map.getMessage().empty())
            std::cerr << map.getMessage() << '\n';
    }

    Screen::setInputListeners(services, this, this);
    Screen::addLanguageListener(services, this);
    Screen::setMenuCursorAndFont();

    Screen::requireImageset("TarvekMenuBackground");
    background = Screen::loadLayout("MenuBackground.layout");
    background->moveToBack();
    mainWindow = Screen::loadLayout("MainMenu.layout");
    message = mainWindow->getChild("textMessage");
    message->hide();
    dialog.load("Dialog.layout", "wDialog");
    loading.load("Loading.layout", "wLoading");

    subscribe(mainWindow->getChild("btnContinue"), &MainMenuState::onContinue);
    subscribe(mainWindow->getChild("btnLoad"), &MainMenuState::onLoad);
    subscribe(mainWindow->getChild("btnOptions"), &MainMenuState::onOptions);
    subscribe(mainWindow->getChild("btnCredits"), &MainMenuState::onCredits);
    subscribe(mainWindow->getChild("btnExit"), &MainMenuState::onExit);
    subscribe(mainWindow->getChild("btnBuyNow"), &MainMenuState::onBuyNow);
    subscribe(dialog->getChild("btnOk"), &MainMenuState::onDialogOk);
    subscribe(dialog->getChild("btnCancel"), &MainMenuState::onDialogCancel);
    // The object outlives its visits to the stack; a request left over from an earlier one must
    // not fire in the new menu.
    continueRequest.cancel();

    // This call needs the main window, the dialog and the loading picture, so it comes after all
    // three are loaded.
    languageChanged();
    Screen::addFrameListener(this);
    services.fader->fadeIn(this, 0);
}

void MainMenuState::exit()
{
    Screen::setInputListeners(services, nullptr, nullptr);
    Screen::removeLanguageListener(services, this);
    loading.destroy();
    dialog.destroy();
    Screen::destroyWindow(mainWindow);
    Screen::destroyWindow(background);
    // The message was a child of mainWindow, destroyed above, so the pointer must not outlive it.
    message = nullptr;
    Screen::removeFrameListener(this);
    Screen::showMouseCursor(true);
}

void MainMenuState::pause()
{
    Screen::pauseScreen(services, released());
    mainWindow->hide();
    background->hide();
}

// The Continue button's pictures are chosen again: the player may have saved meanwhile.
void MainMenuState::resume()
{
    Screen::resumeScreen(services, released());
    languageChanged();
    background->show();
    mainWindow->show();
    services.fader->fadeIn(this, 0);
}

void MainMenuState::showPicture(CEGUI::Window* window, const std::string& picture, float endFraction)
{
    Screen::showPicture(window, services.texts->getPictureImage(picture), endFraction);
}

void MainMenuState::showMenuButton(CEGUI::Window* button, const std::string& stem)
{
    const TextManager& texts = *services.texts;
    Screen::showImageButton(button, texts.getPictureImage(stem + "Normal"),
                            texts.getPictureImage(stem + "Select"), kMenuRightEdge);
}

// Runs on entry, on resume and on a change of language. It sets texts and pictures again from
// scratch, so repeated calls do no harm.
void MainMenuState::languageChanged()
{
    using Screen::guiText;
    using Screen::localText;
    dialog->getChild("btnOk")->setText(guiText(localText(services, "Ok")));
    dialog->getChild("btnCancel")->setText(guiText(localText(services, "Cancel")));
    mainWindow->getChild("textCopyright")->setText(guiText(localText(services, "MainMenu_Copyright")));

    // A finished campaign without a later save starts anew: the button says so.
    showMenuButton(mainWindow->getChild("btnContinue"), continuesFromSave() ? "Continue" : "New");
    showMenuButton(mainWindow->getChild("btnLoad"), "Load");
    showMenuButton(mainWindow->getChild("btnOptions"), "Options");
    showMenuButton(mainWindow->getChild("btnCredits"), "Credits");
    showMenuButton(mainWindow->getChild("btnExit"), "Exit");
    showMenuButton(mainWindow->getChild("btnBuyNow"), "BuyNow");
    showPicture(mainWindow->getChild("imgGetFullVersion"), "GetFullVersion", kMenuRightEdge);
    showPicture(loading->getChild("imgLoading"), "LoadingState", Screen::kCentred);
    tellQuestion();
}

// Fills the dialog for the current question. The title picture belongs to the exit question; for a
// new game it is hidden, so a title from an earlier exit question does not stay visible.
void MainMenuState::tellQuestion()
{
    const bool exit = question == Question::Exit;
    dialog->getChild("textMessage")
        ->setText(Screen::guiText(
            Screen::localText(services, exit ? "ExitGameMessage" : "MainMenu_NewGameQuestion")));
    CEGUI::Window* title = dialog->getChild("imgTitle");
    title->setVisible(exit);
    if (exit)
        showPicture(title, "Exit", Screen::kCentred);
}

// The question is stored before the dialog appears, because its text and the later OK both depend
// on it. When hiding, the second argument is ignored and the last question stays stored.
void MainMenuState::setDialogShown(bool shown, Question asked)
{
    if (shown)
    {
        question = asked;
        tellQuestion();
    }
    dialog.setShown(shown);
}

// Without a save the answer is false. With one, an unfinished campaign gives true, and a finished
// one gives true only if the newest save's mark lies after the finish. Both the button's picture
// and continueGame ask here, so the label matches what the click does.
bool MainMenuState::continuesFromSave() const
{
    const ProfileManager& profiles = *services.profiles;
    if (!profiles.getNewestSave())
        return false;
    const Map& map = *services.campaign;
    return !map.isFinishedInProfile() || map.isSaveAfterFinish(profiles.getNewestSaveMark());
}

void MainMenuState::setLoadingShown(bool shown)
{
    loading.setShown(shown);
    Screen::showMouseCursor(!shown);
}

bool MainMenuState::onContinue(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    message->hide();
    // The save is not read in the click handler: the loading picture needs frames to be drawn
    // before the load holds up the loop.
    continueRequest.request();
    setLoadingShown(true);
    return true;
}

bool MainMenuState::onLoad(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    // The switch waits for the fade: fadeFinished receives this tag and changes the state.
    services.fader->fadeOut(this, kToLoad);
    return true;
}

bool MainMenuState::onOptions(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.fader->fadeOut(this, kToOptions);
    return true;
}

bool MainMenuState::onCredits(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.fader->fadeOut(this, kToCredits);
    return true;
}

bool MainMenuState::onExit(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    // The default argument makes this the exit question.
    setDialogShown(true);
    return true;
}

// The game goes on while the browser opens; an address that is not http(s) opens nothing.
bool MainMenuState::onBuyNow(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    Screen::openShop();
    return true;
}

bool MainMenuState::onDialogOk(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    if (question == Question::Exit)
    {
        services.stack->requestQuit();
        return true;
    }
    // The finished campaign starts over at its first sector; the saves stay loadable.
    setDialogShown(false);
    Map& map = *services.campaign;
    if (!map.restartCampaign())
        std::cerr << map.getMessage() << '\n';
    MapState& mapScreen = *services.map;
    mapScreen.setOrigin(MapState::kFromMainMenu);
    // A campaign that starts over has no saved game behind it, so a record left from an earlier
    // visit is cleared.
    mapScreen.setSavedRecord(nullptr);
    services.stack->changeState(&mapScreen);
    return true;
}

bool MainMenuState::onDialogCancel(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    setDialogShown(false);
    return true;
}

bool MainMenuState::frameStarted(const Ogre::FrameEvent& evt)
{
    if (continueRequest.due())
    {
        // continueGame may have changed the state, so the base listener is skipped for this frame.
        continueGame();
        return true;
    }
    return ScreenFrameListener::frameStarted(evt);
}

void MainMenuState::continueGame()
{
    setLoadingShown(false);
    ProfileManager& profiles = *services.profiles;
    Map& map = *services.campaign;
    MapState& mapScreen = *services.map;
    mapScreen.setOrigin(MapState::kFromMainMenu);
    // Origin and record are reset before any branch, so that a path without an autosave reaches
    // the map with no old record. The autosave branch sets its own below.
    mapScreen.setSavedRecord(nullptr);
    const SaveInfo* newest = profiles.getNewestSave();
    // A finished campaign goes on from a save made after the finish; without one, the player
    // is asked whether it starts over.
    if (map.isFinishedInProfile() && !continuesFromSave())
    {
        setDialogShown(true, Question::NewGame);
        return;
    }
    // A new campaign goes on at the map; so does an autosave, written between two missions.
    if (newest)
    {
        try
        {
            const TiXmlElement& save = *profiles.loadSavedGame(*newest);
            // An autosave restores the campaign and falls through to the map at the end. Other
            // saves go to the in-game state and return here, so the map is not opened over them.
            if (newest->type == "autosave")
            {
                map.restoreFromSave(save);
                mapScreen.setSavedRecord(&save);
            }
            else
            {
                IngameLink& ingame = *services.ingame;
                ingame.playSavedGame(save);
                services.stack->changeState(&ingame.state());
                return;
            }
        }
        catch (const GameError& error)
        {
            // The menu stays and says why; the player's other saves are untouched.
            message->setText(Screen::guiText(error.what()));
            message->show();
            return;
        }
    }
    // Reached with no save at all, or after an autosave has been restored.
    services.stack->changeState(&mapScreen);
}

bool MainMenuState::keyPressed(const OIS::KeyEvent& evt)
{
    // Escape acts on the press and closes the dialog whichever question it shows; opening it this
    // way asks about exit. While Continue is waiting, the key is ignored, so no dialog opens over
    // the loading picture.
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning(services) && !continueRequest.isPending())
        setDialogShown(!dialog->isVisible(), Question::Exit);
    return true;
}

bool MainMenuState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

// Options and the comic are pushed, so the menu stays below and comes back through resume. Load
// replaces the menu, which is then built again by enter. The fade-ins use tag 0, which falls to
// the default and changes nothing.
void MainMenuState::fadeFinished(int tag)
{
    GameStateManager& states = *services.stack;
    switch (tag)
    {
    case kToOptions:
        states.pushState(services.options.get());
        break;
    case kToLoad:
        services.load->setOrigin(LoadState::kFromMainMenu);
        states.changeState(services.load.get());
        break;
    case kToCredits:
        // The credits use the same comic as the campaign's end; the origin tells the comic state
        // which of the two opened it.
        services.comics->selectComic(kClosingComic);
        services.comic->setOrigin(ComicState::kFromMainMenu);
        states.pushState(services.comic.get());
        break;
    default:
        break;
    }
}

} // namespace Tarvek
