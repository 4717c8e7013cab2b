/*
 * Counts down over the won level and then hands over to the pause screen. enter() loads the
 * layout, writes the texts and starts the timer, which frameStarted() advances. The timer's
 * callback and the two keys both end in goOn(), which stops the level's frames and pushes the
 * pause state on top of this one.
 */
#include "frontend/MissionAccomplishedState.h"

#include "states/GameStateManager.h"
#include "frontend/IngameLink.h"
#include "frontend/PauseState.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

namespace
{
// The title picture ends at this fraction of the screen's width.
const float kTitleRightEdge = 0.85f;
} // namespace

// The timer is given this object as its callback, so its end arrives at execute().
MissionAccomplishedState::MissionAccomplishedState(const Services& services)
    : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services),
      shown(kSecondsShown, false, 0.0f, this)
{
}

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks MissionAccomplishedState::released()
{
    return Screen::Hooks{this, this};
}

void MissionAccomplishedState::enter()
{
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "MissionAccomplish.layout");
    // Needs rootWindow, so it follows enterScreen().
    languageChanged();
    shown.start();
}

void MissionAccomplishedState::exit()
{
    shown.stop();
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
    // Cleared so that the next mission's screen does not report an old failure.
    autoSaveFailed = false;
}

void MissionAccomplishedState::pause()
{
    Screen::pauseScreen(services, released());
}

void MissionAccomplishedState::resume()
{
    Screen::resumeScreen(services, released());
}

bool MissionAccomplishedState::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    ScreenMouseListener::mousePressed(evt, id);
    // Each call puts its window above the ones before, so "Back" ends up lowest and
    // "textSaveFailed" on top.
    for (const char* picture : {"Back", "imgTitle", "textGoOn", "textSaveFailed"})
        rootWindow->getChild(picture)->moveToFront();
    return true;
}

bool MissionAccomplishedState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool MissionAccomplishedState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE || evt.key == OIS::KC_RETURN)
        goOn();
    return true;
}

void MissionAccomplishedState::languageChanged()
{
    const std::string goOn =
        Screen::keyLine(services, Screen::keyName(services, OIS::KC_RETURN), "missionAccomplishedGoOn");
    rootWindow->getChild("textGoOn")->setText(Screen::guiText(goOn));
    CEGUI::Window* saveFailed = rootWindow->getChild("textSaveFailed");
    saveFailed->setText(Screen::guiText(Screen::localText(services, "AutoSave_Failed")));
    // Set with the texts, so the flag must be given before enter().
    saveFailed->setVisible(autoSaveFailed);
    Screen::showPicture(rootWindow->getChild("imgTitle"),
                        services.texts->getPictureImage("MissionAccomplish"), kTitleRightEdge);
}

bool MissionAccomplishedState::frameStarted(const Ogre::FrameEvent& evt)
{
    ScreenFrameListener::frameStarted(evt);
    shown.update(evt.timeSinceLastFrame);
    return true;
}

void MissionAccomplishedState::execute(void*)
{
    goOn();
}

// The level stays below, stopped, while the pause screen shows how the mission went.
void MissionAccomplishedState::goOn()
{
    // A key can lead on early. The timer would otherwise still run out and push the pause screen a
    // second time.
    shown.stop();
    services.ingame->stopLevelFrames();
    services.pause->setOrigin(PauseState::kAfterMission);
    services.stack->pushState(services.pause.get());
}

} // namespace Tarvek
