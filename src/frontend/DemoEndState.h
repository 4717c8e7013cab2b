// The end of the demo, after its last level: the end picture of the current language, the
// full-version picture and the shop's button. Escape, Return or Space lead to the main menu
// with its music from the start. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace CEGUI
{
class EventArgs;
}

namespace Tarvek
{

class DemoEndState : public GameState,
                     public ScreenMouseListener,
                     public OIS::KeyListener,
                     public LanguageListener,
                     public IFaderUser,
                     public ScreenFrameListener
{
public:
    explicit DemoEndState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "DemoEndState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}

private:
    const Services& services;
    Screen::Hooks released();
    bool onBuyNow(const CEGUI::EventArgs&);

    CEGUI::Window* rootWindow = nullptr; // "DemoEndWindow"
};

} // namespace Tarvek
