#include "frontend/PauseState.h"

#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/IngameLink.h"
#include "frontend/LoadState.h"
#include "frontend/MainMenuState.h"
#include "frontend/Map.h"
#include "frontend/MapState.h"
#include "frontend/GameEndState.h"
#include "frontend/MissionStatus.h"
#include "frontend/OptionsState.h"
#include "frontend/SaveState.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

namespace
{
const char* const kCompleteColours = "tl:FF276688 tr:FF276688 bl:FF276688 br:FF276688";

void setText(CEGUI::Window* window, const std::string& utf8)
{
    window->setText(Screen::guiText(utf8));
}

// A line of the mission's status: in a smaller font when the screen is too small for the first.
void setStatusText(CEGUI::Window* window, const std::string& utf8)
{
    Screen::setFittedText(window, Screen::guiText(utf8),
                          {"MainFont", "IngameMediumFont", "IngameSmallFont", "IngameTinyFont"});
}
} // namespace

// While another state lies above, this screen lets go of the input and the frame listener.
Screen::Hooks PauseState::released()
{
    return Screen::Hooks{this, this, nullptr, this};
}

void PauseState::subscribe(const char* button, bool (PauseState::*handler)(const CEGUI::EventArgs&))
{
    statusWindow->getChild(button)->subscribeEvent(CEGUI::PushButton::EventClicked,
                                                   CEGUI::Event::Subscriber(handler, this));
}

void PauseState::enter()
{
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "Pause.layout");
    statusWindow = rootWindow->getChild("StatusWindow");
    subscribe("btnOptions", &PauseState::onOptions);
    subscribe("btnSave", &PauseState::onSave);
    subscribe("btnLoad", &PauseState::onLoad);
    subscribe("btnResume", &PauseState::onResume);
    subscribe("btnRestart", &PauseState::onRestart);
    subscribe("btnQuit", &PauseState::onQuit);
    // After a finished mission there is nothing left to change or save in it.
    const bool inMission = origin == kFromLevel;
    for (const char* button : {"btnOptions", "btnSave", "btnLoad", "btnRestart"})
        statusWindow->getChild(button)->setVisible(inMission);
    languageChanged();
}

void PauseState::exit()
{
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
    statusWindow = nullptr;
    // Shown after a mission only once: the next pause comes from a running level.
    origin = kFromLevel;
}

// The save, load and options screens lie over the level; the pause screen hides meanwhile.
void PauseState::pause()
{
    Screen::pauseScreen(services, released());
    rootWindow->hide();
}

void PauseState::resume()
{
    Screen::resumeScreen(services, released());
    rootWindow->show();
    services.fader->fadeIn(this, 0);
}

bool PauseState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

// The key that paused the level also resumes it; after a mission the buttons lead on.
bool PauseState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE && origin == kFromLevel)
        services.stack->popState();
    return true;
}

void PauseState::showObjectives(const std::vector<ObjectiveLine>& lines, bool primary)
{
    const std::string kind = primary ? "Pri" : "Sec";
    for (std::size_t row = 0; row < lines.size(); ++row)
    {
        const std::string suffix = "0" + std::to_string(row);
        CEGUI::Window* description = statusWindow->getChild(kind + "ObjDesc" + suffix);
        CEGUI::Window* counter = statusWindow->getChild(kind + "ObjCounter" + suffix);
        CEGUI::Window* complete = statusWindow->getChild(kind + "ObjComplete" + suffix);
        const ObjectiveLine& line = lines[row];
        // A long description in a small font or on two lines rather than over its counter.
        Screen::setFittedText(
            description, Screen::guiText(Screen::localText(services, line.descriptionTextID.c_str())),
            {"MainFont", "IngameMediumFont", "GUIMessageFont", "IngameSmallFont", "IngameTinyFont"});
        setStatusText(counter, line.counter);
        Screen::setFittedText(complete,
                              Screen::guiText(Screen::localText(
                                  services, line.complete ? "ObjectiveComplete" : "ObjectiveIncomplete")),
                              {"MainFont", "IngameMediumFont", "IngameSmallFont"});
        if (line.complete)
            for (CEGUI::Window* window : {description, counter, complete})
                window->setProperty("TextColours", kCompleteColours);
    }
}

void PauseState::showStatistics(const MissionStatus& status)
{
    setStatusText(statusWindow->getChild("titleSecrets"), Screen::localText(services, "TitleSecrets"));
    setStatusText(statusWindow->getChild("countSecrets"), status.secrets);
    setStatusText(statusWindow->getChild("titleKillEnemies"),
                  Screen::localText(services, "TitleKillEnemies"));
    setStatusText(statusWindow->getChild("countKillEnemies"), status.killPercent);
    setStatusText(statusWindow->getChild("titleDestruction"),
                  Screen::localText(services, "TitleDestruction"));
    setStatusText(statusWindow->getChild("countDestruction"), status.destroyedPercent);
    setStatusText(statusWindow->getChild("titleTime"), Screen::localText(services, "TitleTime"));
    setStatusText(statusWindow->getChild("countTime"), status.time);
}

void PauseState::languageChanged()
{
    setText(statusWindow->getChild("btnOptions"), Screen::localText(services, "Options"));
    setText(statusWindow->getChild("btnSave"), Screen::localText(services, "Save"));
    setText(statusWindow->getChild("btnLoad"), Screen::localText(services, "Load"));
    setText(statusWindow->getChild("btnResume"), Screen::localText(services, "Pause_Resume"));
    setText(statusWindow->getChild("btnRestart"), Screen::localText(services, "Pause_Restart"));
    setText(statusWindow->getChild("btnQuit"), Screen::localText(services, "Pause_Quit"));
    const MissionStatus status = services.ingame->missionStatus();
    showObjectives(status.primary, true);
    showObjectives(status.secondary, false);
    showStatistics(status);

    const TextManager& texts = *services.texts;
    Screen::showPicture(rootWindow->getChild("imgTitle"), texts.getPictureImage("Pause"), Screen::kCentred);
    Screen::showPicture(statusWindow->getChild("imgStatus"), texts.getPictureImage("MissionStatus"),
                        Screen::kCentred);
    Screen::showPicture(rootWindow->getChild("imgLeftBar"), guiImageName("TarvekExtrasInterface", "LeftBar"),
                        Screen::kKeepPlace);
    Screen::showPicture(rootWindow->getChild("imgRightBar"),
                        guiImageName("TarvekExtrasInterface", "RightBar"), 1.0f);
}

bool PauseState::onOptions(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.options->setOverLevel(true);
    services.stack->pushState(services.options.get());
    return true;
}

bool PauseState::onSave(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.stack->pushState(services.save.get());
    return true;
}

bool PauseState::onLoad(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.load->setOrigin(LoadState::kFromLevel);
    services.stack->pushState(services.load.get());
    return true;
}

// From the level: back into it. After a finished mission the campaign goes on at the map, or
// ends with the game-end screen.
bool PauseState::onResume(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    if (origin == kFromLevel)
        services.stack->popState();
    else if (services.campaign->isCampaignFinished())
    {
        services.ingame->leaveLevel(*services.stack);
        services.stack->changeState(services.gameEnd.get());
        Screen::playMenuMusic(services);
    }
    else
        services.map->leaveLevelForMap(MapState::kFromPause, false);
    return true;
}

// The mission is given up for the map, whose progress is as it was when the mission started.
bool PauseState::onRestart(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.map->leaveLevelForMap(MapState::kFromPause, true);
    return true;
}

bool PauseState::onQuit(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.ingame->leaveLevel(*services.stack);
    services.stack->changeState(services.mainMenu.get());
    Screen::playMenuMusic(services);
    return true;
}

} // namespace Tarvek
