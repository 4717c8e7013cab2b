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
    rootWindow = Screen::enterScreen(Screen::hooksOf(this), "SaveLoad.layout");
    loading.load("Loading.layout", "wLoading");
    CEGUI::Window* window = rootWindow->getChild("Window");
    message = window->getChild("textMessage");
    auto* list = static_cast<CEGUI::Listbox*>(window->getChild("listSaveLoad"));
    subscribe(window->getChild("btnSaveLoad"), CEGUI::PushButton::EventClicked, &LoadState::onLoad);
    subscribe(window->getChild("btnCancel"), CEGUI::PushButton::EventClicked, &LoadState::onCancel);
    subscribe(list, CEGUI::Window::EventMouseDoubleClick, &LoadState::onLoad);
    saves.fill(list, ProfileManager::getSingleton().getSaves());
    loadRequest.cancel();
    languageChanged();
}

void LoadState::exit()
{
    saves.clear();
    loading.destroy();
    message = nullptr;
    Screen::exitScreen(Screen::hooksOf(this), rootWindow);
    Screen::showMouseCursor(true);
}

void LoadState::pause()
{
    Screen::pauseScreen(released());
}

void LoadState::resume()
{
    Screen::resumeScreen(released());
}

void LoadState::languageChanged()
{
    showSaveLoadTexts(rootWindow, "Load", "LoadGame");
    Screen::showPicture(loading->getChild("imgLoading"),
                        TextManager::getSingleton().getPictureImage("LoadingState"), Screen::kCentred);
    saves.retell();
}

void LoadState::setLoadingShown(bool shown)
{
    loading.setShown(shown);
    Screen::showMouseCursor(!shown);
}

bool LoadState::onLoad(const CEGUI::EventArgs&)
{
    if (!saves.selected() || loadRequest.isPending())
        return true;
    Screen::playClick();
    message->hide();
    loadRequest.request();
    setLoadingShown(true);
    return true;
}

bool LoadState::onCancel(const CEGUI::EventArgs&)
{
    Screen::playClick();
    goBack();
    return true;
}

void LoadState::goBack()
{
    if (origin == kFromMainMenu)
        GameStateManager::getSingleton().changeState(&MainMenuState::getSingleton());
    else
        GameStateManager::getSingleton().popState();
}

bool LoadState::frameStarted(const Ogre::FrameEvent& evt)
{
    if (loadRequest.due())
    {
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
    const SaveInfo entry = *saves.selected();
    std::unique_ptr<TiXmlElement> save;
    try
    {
        save.reset(ProfileManager::getSingleton().loadSavedGame(entry)->Clone()->ToElement());
    }
    catch (const GameError& error)
    {
        message->setText(Screen::guiText(error.what()));
        message->show();
        return;
    }
    IngameLink& ingame = IngameLink::getSingleton();
    GameStateManager& states = GameStateManager::getSingleton();
    if (origin == kFromLevel)
        ingame.leaveLevel();
    if (entry.type == "autosave")
    {
        Map::getSingleton().restoreFromSave(*save);
        MapState& map = MapState::getSingleton();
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
    if (evt.key == OIS::KC_ESCAPE && Screen::noFadeRunning() && !loadRequest.isPending())
        goBack();
    return true;
}

} // namespace Tarvek
