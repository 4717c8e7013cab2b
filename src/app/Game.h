// The application object: reads config.xml, brings up Ogre, input, the GUI, the fader and
// the state stack, enters the first screen and runs the frame loop until stop().
// Owns every service it creates and every screen state; one instance per run (a restart
// for a new video mode builds a new one). Created and destroyed by the entry point.
#pragma once
#include "app/Config.h"
#include "core/Singleton.h"

#include <memory>
#include <string>

namespace Ogre
{
class ParticleAffectorFactory;
class LogManager;
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
class Viewport;
} // namespace Ogre
namespace CEGUI
{
class OgreImageCodec;
class OgreRenderer;
class OgreResourceProvider;
class System;
class Window;
} // namespace CEGUI

namespace Tarvek
{

namespace Physics
{
class World;
}

class Automation;
class ComicState;
class DemoEndState;
class Fader;
class GameCamera;
class GameEndState;
class GameStateManager;
class GuiClock;
class IngameState;
class InputManager;
class IntroState;
class LoadState;
class MainMenuState;
class MapState;
class MissionAccomplishedState;
class MissionFailedState;
class OptionsState;
class PauseState;
class ProfileManager;
class ProfileState;
class SaveState;
class SoundLibrary;
class SoundManager;
class TextBoxManager;
class TextManager;

class Game : public Singleton<Game>
{
public:
    // Creates the screen states (not yet entered). automation carries the launch options
    // for the frame loop and outlives the Game.
    explicit Game(Automation& automation);
    // Shuts everything down in the reverse dependency order; copes with a failed init.
    ~Game();

    // init(), then mainLoop().
    void run();
    // The frame loop ends after the frame in progress.
    void stop() { running = false; }

    // Process-wide restart flag: set by the options screen together with stop(); the entry
    // point then builds a new Game, which starts at the main menu.
    static void setRestart(bool on) { restart = on; }
    static bool isRestart() { return restart; }

    Ogre::Root* getRoot() const { return root; }
    Ogre::RenderWindow* getRenderWindow() const { return window; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::Viewport* getViewport() const { return viewport; }
    // The GUI root window "Root"; every screen adds its layout under it.
    CEGUI::Window* getGuiRoot() const { return guiRoot; }

private:
    void init();
    void mainLoop();
    void setUpRenderSystem();
    void setUpScene();
    void setUpGui();
    // Makes the profile current (creating it when missing) and enters the level.
    void startLevelDirectly(const std::string& profile, const std::string& level);

    static inline bool restart = false;

    Automation& automation;
    bool running = true;
    // The settings every layer reads, from config.xml.
    std::unique_ptr<Settings> settings;

    ProfileManager* profileManager = nullptr;
    SoundLibrary* soundLibrary = nullptr;
    SoundManager* soundManager = nullptr;

    // Screen states, created by the constructor.
    IntroState* introState = nullptr;
    ProfileState* profileState = nullptr;
    MainMenuState* mainMenuState = nullptr;
    LoadState* loadState = nullptr;
    SaveState* saveState = nullptr;
    OptionsState* optionsState = nullptr;
    DemoEndState* demoEndState = nullptr;
    IngameState* ingameState = nullptr;
    MapState* mapState = nullptr;
    ComicState* comicState = nullptr;
    PauseState* pauseState = nullptr;
    MissionFailedState* missionFailedState = nullptr;
    MissionAccomplishedState* missionAccomplishedState = nullptr;
    GameEndState* gameEndState = nullptr;

    // Services, created by init in this order.
    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    TextManager* textManager = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::OverlaySystem* overlaySystem = nullptr;
    GameCamera* camera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    InputManager* inputManager = nullptr;
    CEGUI::OgreRenderer* guiRenderer = nullptr;
    CEGUI::OgreResourceProvider* guiResources = nullptr;
    CEGUI::OgreImageCodec* guiImageCodec = nullptr;
    CEGUI::System* guiSystem = nullptr;
    CEGUI::Window* guiRoot = nullptr;
    std::unique_ptr<GuiClock> guiClock;
    TextBoxManager* textBoxManager = nullptr;
    Fader* fader = nullptr;
    Physics::World* physicsWorld = nullptr;
    Ogre::ParticleAffectorFactory* pointGravityFactory = nullptr;
    GameStateManager* stateManager = nullptr;
};

} // namespace Tarvek
