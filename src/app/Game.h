// The application object: reads config.xml, brings up Ogre, input, the GUI, the fader and
// the state stack, enters the first screen and runs the frame loop until stop().
// Owns every service it creates and every screen state; one instance per run (a restart
// for a new video mode builds a new one). Created and destroyed by the entry point.
#pragma once
#include "app/Config.h"
#include "core/Singleton.h"
#include "frontend/Services.h"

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

// The screens and the services they share are declared with Services.
class Automation;
class GameCamera;
class GuiSetUp;
class OverlaySetUp;
class WindowRegistration;
class IngameState;
class IngameStateLink;
class RenderCounts;
class TextBoxManager;

class Game : public Singleton<Game>
{
public:
    // Creates the screen states (not yet entered). automation carries the launch options
    // for the frame loop and outlives the Game.
    explicit Game(Automation& automation);
    // Shuts down what was created, in the reverse dependency order (also after a failed init).
    ~Game();

    // init(), then mainLoop(), or the data check when the options ask for it.
    void run();
    // The frame loop ends after the frame in progress.
    void stop() { running = false; }

    // Process-wide restart flag: set when a screen asked the state stack for a restart; the entry
    // point then builds a new Game, which starts at the main menu.
    static void setRestart(bool on) { restart = on; }
    static bool isRestart() { return restart; }

private:
    void init();
    void mainLoop();
    // Checks the data folder instead of playing; throws GameError counting the problems.
    void checkData();
    void setUpRenderSystem();
    void setUpScene();
    void setUpGui();
    // Makes the profile current (creating it when missing) and enters the level.
    void startLevelDirectly(const std::string& profile, const std::string& level);
    // Enters the level with the default key bindings and no profile (the benchmark).
    void startBenchmark(const std::string& level);

    static inline bool restart = false;

    Automation& automation;
    bool running = true;
    // The settings every layer reads, from config.xml.
    std::unique_ptr<Settings> settings;
    // What the screens and the in-game state are handed: init fills it as it makes each
    // service, the constructor with the screens. It outlives every screen that holds it.
    std::unique_ptr<Services> services;

    // Everything below is declared in dependency order and destroyed in reverse: the state stack
    // first (every state exits), the screens, the GUI, the services, the Ogre root last (it
    // closes the window). Services are created by init, screens by the constructor.
    std::unique_ptr<Ogre::LogManager> logManager;
    // The "PointGravity" particle affector's factory outlives the scene manager, whose particle
    // systems hand their affectors back to it when they are destroyed.
    std::unique_ptr<Ogre::ParticleAffectorFactory> pointGravityFactory;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;       // owned by the root
    Ogre::SceneManager* sceneManager = nullptr; // owned by the root
    Ogre::Viewport* viewport = nullptr;         // owned by the window
    std::unique_ptr<WindowRegistration> windowRegistration;
    // The renderer's counts for --stats and --benchmark; none otherwise.
    std::unique_ptr<RenderCounts> renderCounts;
    std::unique_ptr<OverlaySetUp> overlay;
    std::unique_ptr<Physics::World> physicsWorld;
    std::unique_ptr<Fader> fader;
    std::unique_ptr<TextBoxManager> textBoxManager;
    std::unique_ptr<TextManager> textManager;
    std::unique_ptr<InputManager> inputManager;
    std::unique_ptr<GameCamera> camera;
    std::unique_ptr<SoundLibrary> soundLibrary;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<ProfileManager> profileManager;
    std::unique_ptr<GuiSetUp> gui;
    std::unique_ptr<Map> campaign;
    std::unique_ptr<ComicLibrary> comics;

    std::unique_ptr<IntroState> introState;
    std::unique_ptr<ProfileState> profileState;
    std::unique_ptr<MainMenuState> mainMenuState;
    std::unique_ptr<LoadState> loadState;
    std::unique_ptr<SaveState> saveState;
    std::unique_ptr<OptionsState> optionsState;
    std::unique_ptr<DemoEndState> demoEndState;
    std::unique_ptr<IngameState> ingameState;
    std::unique_ptr<IngameStateLink> ingameLink;
    std::unique_ptr<MapState> mapState;
    std::unique_ptr<ComicState> comicState;
    std::unique_ptr<PauseState> pauseState;
    std::unique_ptr<MissionFailedState> missionFailedState;
    std::unique_ptr<MissionAccomplishedState> missionAccomplishedState;
    std::unique_ptr<GameEndState> gameEndState;

    std::unique_ptr<GameStateManager> stateManager;
};

} // namespace Tarvek
