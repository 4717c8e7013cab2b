// The pause screen over the paused level: the mission's objectives and statistics, and
// Options, Save, Load, Resume, Restart (back to the mission map) and Quit (to the main menu).
// Opened from the running level, or after a finished mission, when only Resume and Quit remain.
// One instance, owned by Game.
#pragma once
#include "frontend/MissionStatus.h"
#include "frontend/ScreenCommon.h"

namespace CEGUI
{
class EventArgs;
}

namespace Tarvek
{

class PauseState : public GameState,
                   public ScreenMouseListener,
                   public OIS::KeyListener,
                   public LanguageListener,
                   public IFaderUser,
                   public ScreenFrameListener
{
public:
    explicit PauseState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    // Who opened the screen; it decides where Resume leads.
    enum Origin
    {
        kFromLevel = 3,
        kAfterMission = 6
    };
    void setOrigin(Origin from) { origin = from; }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "PauseState"; }

    // Escape goes back into a running level, as Resume does.
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(const char* button, bool (PauseState::*handler)(const CEGUI::EventArgs&));
    void showObjectives(const std::vector<ObjectiveLine>& lines, bool primary);
    void showStatistics(const MissionStatus& status);

    bool onOptions(const CEGUI::EventArgs&);
    bool onSave(const CEGUI::EventArgs&);
    bool onLoad(const CEGUI::EventArgs&);
    bool onResume(const CEGUI::EventArgs&);
    bool onRestart(const CEGUI::EventArgs&);
    bool onQuit(const CEGUI::EventArgs&);

    Origin origin = kFromLevel;
    CEGUI::Window* rootWindow = nullptr;   // "PauseWindow"
    CEGUI::Window* statusWindow = nullptr; // "PauseWindow/StatusWindow"
};

} // namespace Tarvek
