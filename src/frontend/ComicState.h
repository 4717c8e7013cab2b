// The comic screen: the selected comic of the ComicLibrary page by page, with back, forward and
// close buttons, pages that turn by themselves, each page's music and balloon texts in the
// current language. Opened over the level, the main menu and the mission map, and after the
// game end. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

#include <vector>

namespace Tarvek
{

class Comic;

class ComicState : public GameState,
                   public ScreenMouseListener,
                   public OIS::KeyListener,
                   public LanguageListener,
                   public IFaderUser,
                   public ScreenFrameListener
{
public:
    explicit ComicState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    // Who opened the comic; closing goes back there.
    enum Origin
    {
        kFromLevel = 3,
        kFromMainMenu = 4,
        kFromMap = 10,
        kFromGameEnd = 14
    };
    void setOrigin(int code) { origin = code; }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "ComicState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override {}

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(const char* button, bool (ComicState::*handler)(const CEGUI::EventArgs&));
    // Shows the comic's current page after the one at `from`, its buttons, music and timer.
    void showPage(size_t from);
    void close();
    // The next page, or closing on the last one.
    void turnPageOrClose();

    bool onBack(const CEGUI::EventArgs&);
    bool onForward(const CEGUI::EventArgs&);
    bool onClose(const CEGUI::EventArgs&);

    struct PageWindows
    {
        CEGUI::Window* layout = nullptr;
        CEGUI::Window* page = nullptr;
        CEGUI::Window* picture = nullptr;
        std::vector<CEGUI::Window*> balloons; // in the order of the page's panels and balloons
    };

    CEGUI::Window* rootWindow = nullptr; // "ComicWindow"
    CEGUI::Window* buttons[3] = {};      // back, forward, close
    Comic* comic = nullptr;
    std::vector<PageWindows> pageWindows;
    // The imagesets of the pages this comic loaded itself, unloaded as it exits.
    std::vector<std::string> loadedImagesets;
    float pageTimer = 0.0f;
    bool closing = false;
    int origin = kFromMainMenu;
};

} // namespace Tarvek
