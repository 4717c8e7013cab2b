// The state that runs a level. For now it shows its empty layout only.
// One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"
#include "input/ActionListener.h"

namespace Tarvek
{

class IngameState : public Singleton<IngameState>,
                    public GameState,
                    public ActionListener,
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
    const char* stateName() const override { return "IngameState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override;
    void actionPressed(const std::string& action) override;
    void actionReleased(const std::string& action) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;

private:
    CEGUI::Window* rootWindow = nullptr;
};

} // namespace Tarvek
