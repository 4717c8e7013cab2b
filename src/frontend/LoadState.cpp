/*
 * Lists the profile's saved games and restores the chosen one in two steps. onLoad shows the
 * loading picture and files a request; frameStarted calls load once the request is due. The
 * origin, set before entry, decides where goBack leads and whether load must first take down a
 * running level.
 */
#include "frontend/LoadState.h"

#include "core/Error.h"
#include "states/GameStateManager.h"
#include "frontend/IngameLink.h"
#include "frontend/MainMenuState.h"
#include "frontend/Map.h"
#include "frontend/MapState.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>
#include <tinyxml.h>

namespace Tarvek
{

// While another state lies above, this screen lets go of the input, the texts and the frame listener.
Screen::Hooks LoadState::released()
{
    return Screen::hooksOf(this);
}

void LoadState::subscribe(CEGUI::Window* window, const CEGUI::String& event,
                          bool (LoadState::*handler)(const CEGUI::EventArgs&))
{
    window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this));
}

void LoadState::enter()
{
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "SaveLoad.layout");
    loading.load("Loading.layout", "wLoading");
    CEGUI::Window* window = rootWindow->getChild("Window");
    message = window->getChild("textMessage");
    auto* list = static_cast<CEGUI::Listbox*>(window->getChild("listSaveLoad"));
    subscribe(window->getChild("btnSaveLoad"), CEGUI::PushButton::EventClicked, &LoadState::onLoad);
    subscribe(window->getChild("btnCancel"), CEGUI::PushButton::EventClicked, &LoadState::onCancel);
    subscribe(list, CEGUI::Window::EventMouseDoubleClick, &LoadState::onLoad);
    saves.fill(list, services.profiles->getSaves());
    // The state object is used again on each visit, so a request left from an earlier one is
    // dropped.
    loadRequest.cancel();
    languageChanged();
}

void LoadState::exit()
{
    saves.clear();
    loading.destroy();
    // The message window belongs to the tree under rootWindow, so the pointer is cleared before
    // that tree goes.
    message = nullptr;
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
    Screen::showMouseCursor(true);
}

void LoadState::pause()
{
    Screen::pauseScreen(services, released());
}

void LoadState::resume()
{
    Screen::resumeScreen(services, released());
}

void LoadState::languageChanged()
{
    showSaveLoadTexts(services, rootWindow, "Load", "LoadGame");
    Screen::showPicture(loading->getChild("imgLoading"), services.texts->getPictureImage("LoadingState"),
                        Screen::kCentred);
    saves.retell();
}

void LoadState::setLoadingShown(bool shown)
{
    loading.setShown(shown);
    Screen::showMouseCursor(!shown);
}

bool LoadState::onLoad(const CEGUI::EventArgs&)
{
    // A double click can arrive with nothing selected, and a second click while a load is waiting;
    // both are ignored. load relies on this check when it dereferences the selection.
    if (!saves.selected() || loadRequest.isPending())
        return true;
    Screen::playClick(services);
    message->hide();
    loadRequest.request();
    setLoadingShown(true);
    return true;
}

bool LoadState::onCancel(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    goBack();
    return true;
}

void LoadState::goBack()
{
    // The main menu was replaced by this screen and has to be entered anew; the pause screen still
    // lies below and is uncovered by the pop.
    if (origin == kFromMainMenu)
        services.stack->changeState(services.mainMenu.get());
    else
        services.stack->popState();
}

bool LoadState::frameStarted(const Ogre::FrameEvent& evt)
{
    if (loadRequest.due())
    {
        // load may already have replaced this state, so the base listener is left out for this
        // frame.
        load();
        return true;
    }
    return ScreenFrameListener::frameStarted(evt);
}

// The save is read before anything leaves the stack, so that a save that cannot be read leaves
// the player where they were, told why.
void LoadState::load()
{
    setLoadingShown(false);
    // The entry is copied because leaveLevel can pop this screen, and exit then clears the list it
    // came from.
    const SaveInfo entry = *saves.selected();
    std::unique_ptr<TiXmlElement> save;
    try
    {
        // A clone owned here stays valid while states leave the stack, whatever the profile
        // manager does with its own document.
        save.reset(services.profiles->loadSavedGame(entry)->Clone()->ToElement());
    }
    catch (const GameError& error)
    {
        message->setText(Screen::guiText(error.what()));
        message->show();
        return;
    }
    IngameLink& ingame = *services.ingame;
    GameStateManager& states = *services.stack;
    // This pops the load screen as well as the level, so from here on the windows are gone and
    // only locals and services are used.
    if (origin == kFromLevel)
        ingame.leaveLevel(*services.stack);
    if (entry.type == "autosave")
    {
        services.campaign->restoreFromSave(*save);
        MapState& map = *services.map;
        map.setSavedRecord(save.get());
        map.setOrigin(MapState::kFromLoad);
        states.changeState(&map);
        return;
    }
    ingame.playSavedGame(*save);
    states.changeState(&ingame.state());
}

bool LoadState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool LoadState::keyReleased(const OIS::KeyEvent& evt)
{
    // Escape does nothing while a load is waiting, so the screen cannot leave between the request
    // and its run.
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning(services) && !loadRequest.isPending())
        goBack();
    return true;
}

} // namespace Tarvek
