// The mission-accomplished screen over the finished level. Escape, Return or 4.5 seconds
// without either lead on to the pause screen, which shows the mission's statistics.
// One instance, owned by Game.
#pragma once
#include "core/Timer.h"
#include "frontend/ScreenCommon.h"

namespace Tarvek
{

class MissionAccomplishedState : public GameState,
                                 public ScreenMouseListener,
                                 public OIS::KeyListener,
                                 public LanguageListener,
                                 public IFaderUser,
                                 public ScreenFrameListener,
                                 public TimerCallback
{
public:
    static constexpr float kSecondsShown = 4.5f;

    explicit MissionAccomplishedState(const Services& services);

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "MissionAccomplishedState"; }

    // A press also brings the pictures back to the front.
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& evt) override;
    // Escape or Return lead on.
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}
    // Advances the fader and the time the screen is shown.
    bool frameStarted(const Ogre::FrameEvent& evt) override;
    // The time is up: lead on.
    void execute(void* userData) override;
    // Before the screen is pushed: the finished mission's autosave could not be written, which
    // the screen says (until it is left).
    void setAutoSaveFailed(bool failed) { autoSaveFailed = failed; }

private:
    const Services& services;
    Screen::Hooks released();
    void goOn();

    Timer shown;
    CEGUI::Window* rootWindow = nullptr; // "AccomplishWindow"
    bool autoSaveFailed = false;
};

} // namespace Tarvek
