// The intro: the title picture for a few seconds, then the profile screen.
// One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace Tarvek
{

class IntroState : public GameState,
                   public ScreenMouseListener,
                   public OIS::KeyListener,
                   public IFaderUser,
                   public ScreenFrameListener
{
public:
    explicit IntroState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "IntroState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void fadeFinished(int tag) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool frameStarted(const Ogre::FrameEvent& evt) override;

    // How long the intro picture stays before it fades out by itself.
    static constexpr float displayTime = 4.0f;

private:
    const Services& services;
    void leave();

    CEGUI::Window* rootWindow = nullptr;
    float timeLeft = 0.0f;
};

} // namespace Tarvek
