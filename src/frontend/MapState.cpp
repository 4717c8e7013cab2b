/*
 * Runs the campaign's map screen, from building its windows in enter() to starting the chosen
 * mission. Mission states from the campaign decide how each button looks, and missionButtons leads
 * a mouse event on a button back to its level. A click stores chosenLevel and opens the difficulty
 * question; OK stores the difficulty and makes a start request, which frameStarted carries out
 * once it is due. Beside this runs savedRecord, a copy of the record of the level just left: it
 * goes to the next mission started, or is dropped on the way to the main menu.
 */
#include "frontend/MapState.h"

#include "core/Error.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/IngameLink.h"
#include "frontend/MainMenuState.h"
#include "frontend/Map.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>
#include <tinyxml.h>

#include <iostream>

namespace Tarvek
{

namespace
{
// The return button ends at this fraction of the screen's width.
const float kReturnRightEdge = 0.97f;

// A window of the map screen named in "map.xml"; one the layout lacks cannot be shown.
CEGUI::Window* campaignWindow(CEGUI::Window* selection, const std::string& guiId, const std::string& what)
{
    // getChildRecursive answers null for a missing window, so the error can name both the window
    // and the entry of "map.xml" that asked for it.
    CEGUI::Window* window = selection->getChildRecursive(Screen::guiText(guiId));
    if (!window)
        throw GameError("\"MissionSelection.layout\" has no window \"" + guiId + "\" for the " + what +
                        " of \"map.xml\"");
    return window;
}

void setLocalText(const Services& services, CEGUI::Window* window, const std::string& id)
{
    // An empty id stands for no text: the lookup is skipped and the window is cleared.
    window->setText(Screen::guiText(id.empty() ? std::string() : Screen::localText(services, id.c_str())));
}
} // namespace

MapState::MapState(const Services& services)
    : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
{
}

MapState::~MapState() = default;

// While the sector's comic lies above, the map lets go of the input and the frame listener.
Screen::Hooks MapState::released()
{
    return Screen::Hooks{this, this, nullptr, this};
}

// Keeps its own deep copy, so the record stays usable whatever becomes of the document it came
// from. Null empties savedRecord.
void MapState::setSavedRecord(const TiXmlElement* record)
{
    savedRecord.reset(record ? record->Clone()->ToElement() : nullptr);
}

// The order matters. The progress is restored and the record copied while the level is still
// there, and `origin` is set before changeState because enter() reads it to decide on the music.
// Without restoreProgress both the campaign and an earlier savedRecord stay as they are; with it,
// a level that has no record clears savedRecord.
void MapState::leaveLevelForMap(Origin from, bool restoreProgress)
{
    IngameLink& ingame = *services.ingame;
    if (restoreProgress)
    {
        const TiXmlElement* record = ingame.mapRecord();
        if (record)
            services.campaign->restoreFromSave(*record);
        setSavedRecord(record);
    }
    origin = from;
    ingame.leaveLevel(*services.stack);
    services.stack->changeState(this);
}

void MapState::subscribe(CEGUI::Window* window, bool (MapState::*handler)(const CEGUI::EventArgs&))
{
    window->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(handler, this));
}

// Windows are loaded first, then the buttons are built, and only then does languageChanged run,
// since it writes into the dialog, the loading picture and each button in missionButtons.
void MapState::enter()
{
    Screen::setInputListeners(services, this, this);
    Screen::addLanguageListener(services, this);
    Screen::setMenuCursorAndFont();

    Screen::requireImageset("TarvekMenuBackground");
    background = Screen::loadLayout("MenuBackground.layout");
    background->moveToBack();
    mapWindow = Screen::loadLayout("Map.layout");
    selection = Screen::loadLayout("MissionSelection.layout");
    dialog.load("SelectDifficulty.layout", "wDialog");
    loading.load("Loading.layout", "wLoading");

    // The level's screens stopped the front-end music; the main menu's plays on.
    if (origin != kFromMainMenu)
        Screen::playMenuMusic(services);

    subscribe(dialog->getChild("btnOk"), &MapState::onOk);
    subscribe(dialog->getChild("btnCancel"), &MapState::onCancel);
    subscribe(selection->getChild("btnReturnToMainMenu"), &MapState::onReturn);
    // The same object serves every visit to the map, and startMission leaves chosenLevel set.
    // Cleared here, neither an old request nor an old mission carries over, and languageChanged
    // below finds no mission to describe.
    startRequest.cancel();
    chosenLevel.clear();

    // Preselects the difficulty last stored, so that pressing OK at once keeps it.
    const int difficulty = services.campaign->getDifficulty();
    const char* radio = difficulty == Map::kEasy   ? "rbEasy"
                        : difficulty == Map::kHard ? "rbHard"
                                                   : "rbNormal";
    static_cast<CEGUI::RadioButton*>(dialog->getChild(radio))->setSelected(true);
    buildMissionButtons();
    showDetails(nullptr);

    languageChanged();
    Screen::addFrameListener(this);
    services.fader->fadeIn(this, 0);

    // A sector none of whose missions is done opens with its comic, pushed once the map has
    // entered.
    sectorComic.clear();
    // There is no current sector once the campaign is finished, and then no comic. An empty
    // comicName has the same effect, as frameStarted tests for an empty string. Until one mission
    // of the sector is done, each entry to the map plays the comic again.
    if (const Map::Sector* sector = services.campaign->currentSector())
    {
        bool anyDone = false;
        for (const Map::Mission& mission : sector->missions)
            anyDone = anyDone || mission.state == Map::MissionState::Done;
        if (!anyDone)
            sectorComic = sector->comicName;
    }
}

// Goes through every sector, not just the one shown, so a window the layout lacks is reported on
// entering the map rather than when the player gets to that sector.
void MapState::buildMissionButtons()
{
    missionButtons.clear();
    const Map& map = *services.campaign;
    // A finished campaign shows its last sector with every mission done, not an empty map.
    const Map::Sector* shown = map.isCampaignFinished() ? &map.getSectors().back() : map.currentSector();
    for (const Map::Sector& sector : map.getSectors())
    {
        // Comparing addresses works because `shown` points into the same list that this loop walks
        // by reference. Exactly one sector window ends up visible.
        campaignWindow(selection, sector.guiId, "sector \"" + sector.name + "\"")
            ->setVisible(&sector == shown);
        for (const Map::Mission& mission : sector.missions)
        {
            CEGUI::Window* button =
                campaignWindow(selection, mission.guiId, "mission \"" + mission.name + "\"");
            subscribe(button, &MapState::onMissionClicked);
            button->subscribeEvent(CEGUI::Window::EventMouseEntersArea,
                                   CEGUI::Event::Subscriber(&MapState::onMissionHovered, this));
            button->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                   CEGUI::Event::Subscriber(&MapState::onMissionLeft, this));
            // The state is read once per visit. Progress made in a level shows when the map is
            // entered again and the buttons are rebuilt.
            switch (mission.state)
            {
            case Map::MissionState::Available:
                button->show();
                button->enable();
                break;
            case Map::MissionState::Done:
                button->disable();
                break;
            case Map::MissionState::Locked:
                button->hide();
                break;
            }
            // The window pointer is the key, so an entry is good only while the layout exists;
            // exit() clears the table before it destroys the windows.
            missionButtons[button] = mission.name;
        }
    }
}

// Undoes enter(). The dialog goes before `selection`, and onMissionLeft depends on that: a mission
// button can still send a leave event while it is being destroyed, and the handler then finds no
// dialog and stops.
void MapState::exit()
{
    Screen::setInputListeners(services, nullptr, nullptr);
    Screen::removeLanguageListener(services, this);
    missionButtons.clear();
    loading.destroy();
    dialog.destroy();
    Screen::destroyWindow(selection);
    Screen::destroyWindow(mapWindow);
    Screen::destroyWindow(background);
    Screen::removeFrameListener(this);
    // The loading picture hides the cursor, and the screen may be left while it is still up.
    Screen::showMouseCursor(true);
}

// Uses the same set of hooks as resume(), so what is let go here is exactly what is taken back
// there.
void MapState::pause()
{
    Screen::pauseScreen(services, released());
}

void MapState::resume()
{
    Screen::resumeScreen(services, released());
    services.fader->fadeIn(this, 0);
}

void MapState::showLanguagePicture(CEGUI::Window* window, const std::string& picture, float endFraction)
{
    Screen::showPicture(window, services.texts->getPictureImage(picture), endFraction);
}

// Called by enter() for the first texts and again as the language listener, so everything that
// depends on the language is set here, and the windows must already be loaded.
void MapState::languageChanged()
{
    using Screen::guiText;
    using Screen::localText;
    dialog->getChild("btnOk")->setText(guiText(localText(services, "Ok")));
    dialog->getChild("btnCancel")->setText(guiText(localText(services, "Cancel")));
    dialog->getChild("rbEasy")->setText(guiText(localText(services, "EasyDifficulty")));
    dialog->getChild("rbNormal")->setText(guiText(localText(services, "NormalDifficulty")));
    dialog->getChild("rbHard")->setText(guiText(localText(services, "HardDifficulty")));
    const Map& map = *services.campaign;
    // getDisplayNameId throws for an unknown level, but these names were copied from the same
    // campaign by buildMissionButtons.
    for (const auto& [button, level] : missionButtons)
        setLocalText(services, button, map.getDisplayNameId(level));
    // chosenLevel is either empty or a name taken from missionButtons, so findMission has a result
    // to dereference.
    if (!chosenLevel.empty())
        setLocalText(services, dialog->getChild("textDesc"), map.findMission(chosenLevel)->briefingId);

    CEGUI::Window* title = selection->getChild("imgTitle");
    showLanguagePicture(title, "MissionSelection", Screen::kKeepPlace);
    // The map picture keeps the layout's place at any window size, since the mission buttons
    // lie over it in the same place.
    const std::string mapImage = services.texts->getPictureImage("Map");
    // The imageset has to be there before the "Image" property can refer to a picture in it.
    Screen::requireImagesetOf(mapImage);
    mapWindow->getChild("imgBackground")->setProperty("Image", mapImage);
    CEGUI::Window* details = selection->getChild("wDetails");
    showLanguagePicture(details->getChild("imgPrimaryObjective"), "PrimaryObjective", Screen::kKeepPlace);
    showLanguagePicture(details->getChild("imgSecondaryObjective"), "SecondaryObjective", Screen::kKeepPlace);
    showLanguagePicture(dialog->getChild("imgTitle"), "StartMission", Screen::kCentred);
    showLanguagePicture(loading->getChild("imgLoading"), "LoadingState", Screen::kCentred);

    const TextManager& texts = *services.texts;
    CEGUI::Window* back = selection->getChild("btnReturnToMainMenu");
    Screen::showImageButton(back, texts.getPictureImage("ReturnToMainMenuNormal"),
                            texts.getPictureImage("ReturnToMainMenuSelect"), kReturnRightEdge);

    Screen::showPicture(selection->getChild("imgLeftBar"), guiImageName("TarvekExtrasInterface", "LeftBar"),
                        Screen::kKeepPlace);
    Screen::showPicture(selection->getChild("imgRightBar"), guiImageName("TarvekExtrasInterface", "RightBar"),
                        1.0f);
}

// Null, or a level the campaign does not have, empties both texts and hides both objective
// pictures.
void MapState::showDetails(const std::string* missionLevel)
{
    const Map::Mission* mission = missionLevel ? services.campaign->findMission(*missionLevel) : nullptr;
    CEGUI::Window* details = selection->getChild("wDetails");
    // A named string rather than a literal in the conditionals below, so that the two references
    // bind to something that lives until the end of the method and no copy is made.
    const std::string none;
    const std::string& primary = mission ? mission->detailsId : none;
    const std::string& secondary = mission ? mission->secondaryDetailsId : none;
    setLocalText(services, details->getChild("textDetails"), primary);
    setLocalText(services, details->getChild("textDetailsSecondary"), secondary);
    details->getChild("imgPrimaryObjective")->setVisible(!primary.empty());
    details->getChild("imgSecondaryObjective")->setVisible(!secondary.empty());
}

bool MapState::onMissionHovered(const CEGUI::EventArgs& args)
{
    // While the question is open, the details stay with the mission it is about.
    if (dialog->isVisible())
        return true;
    const auto hovered = missionButtons.find(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    showDetails(hovered == missionButtons.end() ? nullptr : &hovered->second);
    return true;
}

bool MapState::onMissionLeft(const CEGUI::EventArgs&)
{
    // Leaving the screen destroys the question before the map, whose buttons the mouse may
    // still leave on the way out (the game closed while the question was open).
    if (!dialog.get())
        return true;
    if (!dialog->isVisible())
        showDetails(nullptr);
    return true;
}

// Everything behind the question is disabled while it is open, so the player cannot pick a second
// mission or leave by the return button until it is answered.
void MapState::setDialogShown(bool shown)
{
    selection->getChild("wMap")->setEnabled(!shown);
    selection->getChild("wDetails")->setEnabled(!shown);
    selection->getChild("btnReturnToMainMenu")->setEnabled(!shown);
    dialog.setShown(shown);
}

void MapState::setLoadingShown(bool shown)
{
    loading.setShown(shown);
    Screen::showMouseCursor(!shown);
}

// The mission is the button the click came from.
bool MapState::onMissionClicked(const CEGUI::EventArgs& args)
{
    // A window without an entry is ignored, without a click sound or any change to chosenLevel.
    const auto clicked = missionButtons.find(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    if (clicked == missionButtons.end())
        return true;
    Screen::playClick(services);
    chosenLevel = clicked->second;
    setLocalText(services, dialog->getChild("textDesc"),
                 services.campaign->findMission(chosenLevel)->briefingId);
    setDialogShown(true);
    return true;
}

// Asks for the start instead of changing the state here, so the loading picture can come up first
// and Escape can still call the start off. The dialog stays open underneath, which keyReleased
// takes into account.
bool MapState::onOk(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    const auto selected = [this](const char* name)
    { return static_cast<CEGUI::RadioButton*>(dialog->getChild(name))->isSelected(); };
    // Anything but easy or hard counts as normal, even if no button is selected.
    const int difficulty = selected("rbEasy") ? Map::kEasy : selected("rbHard") ? Map::kHard : Map::kNormal;
    Map& map = *services.campaign;
    // The mission starts all the same; only the next start's preselection is lost.
    if (!map.setDifficulty(difficulty))
        std::cerr << map.getMessage() << '\n';
    startRequest.request();
    setLoadingShown(true);
    return true;
}

// chosenLevel keeps its value, which does no harm: a start needs OK, the question opens only
// through a mission click, and that click sets the level anew.
bool MapState::onCancel(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    setDialogShown(false);
    return true;
}

bool MapState::onReturn(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    returnToMainMenu();
    return true;
}

void MapState::returnToMainMenu()
{
    // The copy belongs to the level that was left. Kept, it would be handed to whatever mission is
    // started from the map later on.
    savedRecord.reset();
    services.stack->changeState(services.mainMenu.get());
}

bool MapState::keyPressed(const OIS::KeyEvent& evt)
{
    // Escape acts on release, so a press needs no action.
    return true;
}

bool MapState::keyReleased(const OIS::KeyEvent& evt)
{
    // During a fade the key is ignored, so the screen cannot be left twice or halfway through a
    // change.
    if (evt.key != OIS::KC_ESCAPE || !Screen::noFadeRunning(services))
        return true;
    // A start already asked for is called off with its loading picture and its mission.
    if (startRequest.isPending())
    {
        startRequest.cancel();
        chosenLevel.clear();
        setLoadingShown(false);
        setDialogShown(false);
        return true;
    }
    if (dialog->isVisible())
        setDialogShown(false);
    else
        returnToMainMenu();
    return true;
}

bool MapState::frameStarted(const Ogre::FrameEvent& evt)
{
    // The comic comes before any start request. Its name is cleared before the push, or the map
    // would push the same comic again on its first frame after resuming. Returning true lets Ogre
    // go on rendering.
    if (!sectorComic.empty())
    {
        services.comics->selectComic(sectorComic);
        sectorComic.clear();
        services.comic->setOrigin(ComicState::kFromMap);
        services.stack->pushState(services.comic.get());
        return true;
    }
    if (startRequest.due())
    {
        startMission();
        return true;
    }
    return ScreenFrameListener::frameStarted(evt);
}

// Taking the loading picture down first also brings the cursor back. savedRecord is lent as a
// plain pointer, null if no record was kept, and freed right after the call, so playMission must
// not hold on to it.
void MapState::startMission()
{
    setLoadingShown(false);
    IngameLink& ingame = *services.ingame;
    ingame.playMission(chosenLevel, savedRecord.get());
    savedRecord.reset();
    services.stack->changeState(&ingame.state());
}

} // namespace Tarvek
