// The end of the campaign, after its last mission: the end picture of the current language.
// Escape, Return or Space go on to the main menu. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace Tarvek
{

class GameEndState : public GameState,
                     public ScreenMouseListener,
                     public OIS::KeyListener,
                     public LanguageListener,
                     public IFaderUser,
                     public ScreenFrameListener
{
public:
    explicit GameEndState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "GameEndState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}

private:
    const Services& services;
    CEGUI::Window* rootWindow = nullptr; // "GameEndWindow"
};

} // namespace Tarvek
