// The save screen over the pause screen: a new-save line on top of the profile's saved games;
// the chosen line gets the running level (a new slot, or over the chosen save). A save that
// cannot be written (disk full, read-only folder) keeps the screen, which says why.
// One instance, owned by Game.
#pragma once
#include "frontend/SaveList.h"
#include "frontend/ScreenCommon.h"

namespace CEGUI
{
class EventArgs;
}

namespace Tarvek
{

class SaveState : public GameState,
                  public ScreenMouseListener,
                  public OIS::KeyListener,
                  public LanguageListener
{
public:
    explicit SaveState(const Services& services) : ScreenMouseListener(services.fader), services(services) {}

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "SaveState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    // Escape goes back, as Cancel does.
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(CEGUI::Window* window, const CEGUI::String& event,
                   bool (SaveState::*handler)(const CEGUI::EventArgs&));

    bool onSave(const CEGUI::EventArgs&);
    bool onCancel(const CEGUI::EventArgs&);

    CEGUI::Window* rootWindow = nullptr; // "LoadWindow"
    CEGUI::Window* message = nullptr;    // "LoadWindow/Window/textMessage": why a save failed
    SaveList saves{services};            // the new-save line first
};

} // namespace Tarvek
