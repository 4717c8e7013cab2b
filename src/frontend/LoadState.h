// The load screen. It shows its layout only; Escape goes back.
// One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace Tarvek
{

class LoadState : public Singleton<LoadState>,
                  public GameState,
                  public ScreenMouseListener,
                  public OIS::KeyListener,
                  public LanguageListener,
                  public IFaderUser,
                  public ScreenFrameListener
{
public:
    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "LoadState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override;

private:
    Screen::Hooks released();

    CEGUI::Window* rootWindow = nullptr;
};

} // namespace Tarvek
