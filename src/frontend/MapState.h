// The mission map: the missions of the current sector over the campaign's map picture, their
// details under the mouse, and the difficulty question that starts a mission. Done missions
// stay on the map, disabled; missions of sectors ahead are hidden; a finished campaign shows
// its last sector, all done. A sector the player has just
// reached plays its comic over the map. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

#include <map>
#include <memory>

class TiXmlElement;

namespace CEGUI
{
class EventArgs;
}

namespace Tarvek
{

class MapState : public GameState,
                 public ScreenMouseListener,
                 public OIS::KeyListener,
                 public LanguageListener,
                 public IFaderUser,
                 public ScreenFrameListener
{
public:
    // The screen that opened the map; from the level's screens the front-end music starts again.
    enum Origin
    {
        kFromPause = 2,
        kFromLevel = 3,
        kFromMainMenu = 4,
        kFromMissionFailed = 7,
        kFromLoad = 8
    };

    explicit MapState(const Services& services);
    ~MapState() override;

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "MapState"; }

    void setOrigin(Origin from) { origin = from; }
    // Leaves the running level for the map. restoreProgress: the map's progress goes back to the
    // saved game the level started from (or was restored from), which the next mission carries;
    // otherwise the progress and record stay as the finished mission left them.
    void leaveLevelForMap(Origin from, bool restoreProgress);
    // The saved game the map's progress came from; the mission started next carries it (the
    // player's weapons and powers). The map keeps its own copy; null forgets it.
    void setSavedRecord(const TiXmlElement* record);
    const TiXmlElement* getSavedRecord() const { return savedRecord.get(); }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    // Escape closes the difficulty question, or returns to the main menu.
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}
    // Starts a mission confirmed with Ok on the second frame after, so that the loading picture
    // shows while the level loads.
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(CEGUI::Window* window, bool (MapState::*handler)(const CEGUI::EventArgs&));
    // Shows, disables or hides the sector windows and mission buttons by the campaign's progress.
    void buildMissionButtons();
    // The mission's details, or none for null.
    void showDetails(const std::string* missionLevel);
    void setDialogShown(bool shown);
    void setLoadingShown(bool shown);
    void startMission();
    void returnToMainMenu();
    // A picture of the current language's imageset.
    void showLanguagePicture(CEGUI::Window* window, const std::string& picture, float endFraction);

    bool onMissionClicked(const CEGUI::EventArgs& args);
    // The details of the mission under the mouse, while the difficulty question is closed.
    bool onMissionHovered(const CEGUI::EventArgs& args);
    bool onMissionLeft(const CEGUI::EventArgs&);
    bool onOk(const CEGUI::EventArgs&);
    bool onCancel(const CEGUI::EventArgs&);
    bool onReturn(const CEGUI::EventArgs&);

    CEGUI::Window* background = nullptr;                  // "MenuBackgroundWindow"
    CEGUI::Window* mapWindow = nullptr;                   // "MapWindow"
    CEGUI::Window* selection = nullptr;                   // "MissionSelectionWindow"
    Screen::ModalWindow dialog;                           // "SelectDifficulty/wDialog", under the GUI root
    Screen::ModalWindow loading;                          // "LoadingWindow/wLoading", under the GUI root
    std::map<CEGUI::Window*, std::string> missionButtons; // button -> its mission's level
    std::string chosenLevel;                              // the mission whose difficulty is asked
    Origin origin = kFromMainMenu;
    std::unique_ptr<TiXmlElement> savedRecord;
    Screen::SecondFrameAction startRequest;
    std::string sectorComic; // the comic to open over the map at its next frame
};

} // namespace Tarvek
