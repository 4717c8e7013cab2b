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
    rootWindow = Screen::enterScreen(withoutFrame(this), "MissionFailed.layout");
    InputManager::getSingleton().setActionListener(this);
    languageChanged();
}

void MissionFailedState::exit()
{
    InputManager::getSingleton().setActionListener(nullptr);
    Screen::exitScreen(withoutFrame(this), rootWindow);
}

void MissionFailedState::pause()
{
    InputManager::getSingleton().setActionListener(nullptr);
    Screen::pauseScreen(released());
}

void MissionFailedState::resume()
{
    InputManager::getSingleton().setActionListener(this);
    Screen::resumeScreen(released());
}

bool MissionFailedState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MissionFailedState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE || evt.key == OIS::KC_RETURN)
        MapState::getSingleton().leaveLevelForMap(MapState::kFromMissionFailed, true);
    return true;
}

void MissionFailedState::languageChanged()
{
    rootWindow->getChild("textLoad")
        ->setText(Screen::guiText(Screen::keyLine(Screen::keyName(OIS::KC_RETURN), "missionFailedQuit")));
    // The retry is offered only when there is a quick save and a key to load it with.
    std::string retry;
    if (IngameLink::getSingleton().hasQuickSave())
    {
        try
        {
            const std::string key = InputManager::getSingleton().getInputName("QuickLoad");
            retry = Screen::keyLine(key, "missionFailedLoad");
        }
        catch (const GameError&)
        {
        }
    }
    rootWindow->getChild("textKey")->setText(Screen::guiText(retry));
    Screen::showPicture(rootWindow->getChild("imgTitle"),
                        TextManager::getSingleton().getPictureImage("MissionFailed"), Screen::kCentred);
}

void MissionFailedState::actionPressed(const std::string& action)
{
    IngameLink& ingame = IngameLink::getSingleton();
    if (action == "QuickLoad" && ingame.hasQuickSave())
        ingame.retryFromQuickSave();
}

} // namespace Tarvek
