// The save screen. It shows its layout only; Escape goes back.
// One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace Tarvek
{

class SaveState : public Singleton<SaveState>,
                  public GameState,
                  public ScreenMouseListener,
                  public OIS::KeyListener,
                  public LanguageListener
{
public:
    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "SaveState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;

private:
    Screen::Hooks released();

    CEGUI::Window* rootWindow = nullptr;
};

} // namespace Tarvek
