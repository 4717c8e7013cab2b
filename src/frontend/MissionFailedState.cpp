/*
 * Offers two ways out of a lost mission, each arriving by its own route. Raw key releases reach
 * keyReleased(), which goes to the map, while mapped actions come from the input manager to
 * actionPressed(), which retries the level. The screen is the action listener just while it is on
 * top: enter() and resume() set it, pause() and exit() clear it.
 */
#include "frontend/MissionFailedState.h"

#include "core/Error.h"
#include "states/GameStateManager.h"
#include "frontend/IngameLink.h"
#include "frontend/MapState.h"
#include "frontend/TextManager.h"
#include "input/InputManager.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

namespace
{
// This screen adds no frame listener and starts no fade.
template <class S> Screen::Hooks withoutFrame(S* screen)
{
    // enter() and exit() both pass these trimmed hooks, so what is taken away matches what was
    // added.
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
    rootWindow = Screen::enterScreen(services, withoutFrame(this), "MissionFailed.layout");
    services.input->setActionListener(this);
    languageChanged();
}

void MissionFailedState::exit()
{
    // Cleared before the windows go, so no action arrives at a screen being taken down.
    services.input->setActionListener(nullptr);
    Screen::exitScreen(services, withoutFrame(this), rootWindow);
}

void MissionFailedState::pause()
{
    services.input->setActionListener(nullptr);
    Screen::pauseScreen(services, released());
}

void MissionFailedState::resume()
{
    services.input->setActionListener(this);
    Screen::resumeScreen(services, released());
}

bool MissionFailedState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MissionFailedState::keyReleased(const OIS::KeyEvent& evt)
{
    // The true restores the progress the level was started with, so the lost mission leaves
    // nothing on the map.
    if (evt.key == OIS::KC_ESCAPE || evt.key == OIS::KC_RETURN)
        services.map->leaveLevelForMap(MapState::kFromMissionFailed, true);
    return true;
}

void MissionFailedState::languageChanged()
{
    rootWindow->getChild("textLoad")
        ->setText(Screen::guiText(
            Screen::keyLine(services, Screen::keyName(services, OIS::KC_RETURN), "missionFailedQuit")));
    // The retry is offered only when there is a quick save and a key to load it with.
    std::string retry;
    if (services.ingame->hasQuickSave())
    {
        // A key that cannot be named leaves the retry line blank, and the rest of the screen still
        // shows.
        try
        {
            const std::string key = services.input->getInputName("QuickLoad");
            retry = Screen::keyLine(services, key, "missionFailedLoad");
        }
        catch (const GameError&)
        {
        }
    }
    rootWindow->getChild("textKey")->setText(Screen::guiText(retry));
    Screen::showPicture(rootWindow->getChild("imgTitle"), services.texts->getPictureImage("MissionFailed"),
                        Screen::kCentred);
}

void MissionFailedState::actionPressed(const std::string& action)
{
    IngameLink& ingame = *services.ingame;
    // The action arrives whether or not the retry line was shown, so the quick save is checked
    // again.
    if (action == "QuickLoad" && ingame.hasQuickSave())
        ingame.retryFromQuickSave();
}

} // namespace Tarvek
