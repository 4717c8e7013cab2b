// The mission-failed screen over the level the player died in: the quick-load action retries
// from the level's quick save (offered only when the profile has one), Escape or Return go
// back to the mission map. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"
#include "input/ActionListener.h"

namespace Tarvek
{

// The mission-failed screen takes mapped actions; its mouse motion already reaches it as
// the mouse listener, so the action listener's motion is not used.
class MissionFailedActions : public ActionListener
{
public:
    bool mouseMoved(const OIS::MouseEvent& evt) final { return true; }
};

class MissionFailedState : public GameState,
                           public ScreenMouseListener,
                           public OIS::KeyListener,
                           public LanguageListener,
                           public IFaderUser,
                           public ScreenFrameListener,
                           public MissionFailedActions
{
public:
    explicit MissionFailedState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "MissionFailedState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    // Escape or Return leave the level for the mission map.
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}
    // "QuickLoad" retries from the quick save when there is one.
    void actionPressed(const std::string& action) override;
    void actionReleased(const std::string& action) override {}

private:
    const Services& services;
    Screen::Hooks released();

    CEGUI::Window* rootWindow = nullptr; // "FailedWindow"
};

} // namespace Tarvek
