// The load screen: the profile's saved games, newest first; the chosen one is restored, an
// autosave (written between two missions) at the mission map. The loading picture shows first
// and the load runs two frames later. A save that cannot be read keeps the screen, which says
// why. Reached from the main menu (it replaces it) and from the pause screen (pushed over it).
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

class LoadState : public GameState,
                  public ScreenMouseListener,
                  public OIS::KeyListener,
                  public LanguageListener,
                  public IFaderUser,
                  public ScreenFrameListener
{
public:
    explicit LoadState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    // The screen that opened the load screen.
    enum Origin
    {
        kFromLevel = 3, // the pause screen over the running level
        kFromMainMenu = 4
    };
    void setOrigin(Origin from) { origin = from; }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "LoadState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    // Escape goes back, as Cancel does.
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}
    // Runs a requested load on the second frame after the request.
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(CEGUI::Window* window, const CEGUI::String& event,
                   bool (LoadState::*handler)(const CEGUI::EventArgs&));
    void setLoadingShown(bool shown);
    void load();
    void goBack();

    bool onLoad(const CEGUI::EventArgs&);
    bool onCancel(const CEGUI::EventArgs&);

    CEGUI::Window* rootWindow = nullptr; // "LoadWindow"
    CEGUI::Window* message = nullptr;    // "LoadWindow/Window/textMessage": why a load failed
    Screen::ModalWindow loading;         // "LoadingWindow/wLoading", under the GUI root
    SaveList saves{services};
    Origin origin = kFromMainMenu;
    Screen::SecondFrameAction loadRequest;
};

} // namespace Tarvek
