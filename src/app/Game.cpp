#include "app/Game.h"

#include "app/Automation.h"
#include "app/RenderCounts.h"
#include "app/DataCheck.h"
#include "core/CLocale.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "states/Fader.h"
#include "core/FrameStats.h"
#include "world/GameCamera.h"
#include "states/GameStateManager.h"
#include "app/OgreSetUp.h"
#include "app/Startup.h"
#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "effects/PointGravityAffector.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/DemoEndState.h"
#include "frontend/GameEndState.h"
#include "frontend/IntroState.h"
#include "frontend/LoadState.h"
#include "frontend/MainMenuState.h"
#include "frontend/Map.h"
#include "frontend/MapState.h"
#include "frontend/MissionAccomplishedState.h"
#include "frontend/MissionFailedState.h"
#include "frontend/OptionsState.h"
#include "frontend/PauseState.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileState.h"
#include "frontend/SaveState.h"
#include "frontend/TextBoxManager.h"
#include "frontend/Services.h"
#include "frontend/TextManager.h"
#include "ingame/IngameState.h"
#include "ingame/IngameStateLink.h"
#include "input/InputManager.h"
#include "physics/World.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/ImageCodec.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <CEGUI/RendererModules/Ogre/ResourceProvider.h>
#include <Ogre.h>
#include <OgreWindowEventUtilities.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <iostream>

namespace Tarvek
{

namespace
{
// Hands the frame time to the GUI, which times its animations, tooltips and caret with it.
class GuiClock : public Ogre::FrameListener
{
public:
    bool frameStarted(const Ogre::FrameEvent& evt) override
    {
        CEGUI::System& gui = CEGUI::System::getSingleton();
        gui.injectTimePulse(evt.timeSinceLastFrame);
        gui.getDefaultGUIContext().injectTimePulse(evt.timeSinceLastFrame);
        return true;
    }
};
} // namespace

// The GUI on the render window: CEGUI's renderer, resource provider, image codec and system,
// the scheme, the root window "Root" and the clock; torn down in reverse.
class GuiSetUp
{
public:
    GuiSetUp(Ogre::Root& root, Ogre::RenderWindow& window) : root(root)
    {
        renderer = &CEGUI::OgreRenderer::create(window);
        // The GUI reads its files through Ogre's resource groups and decodes pictures with Ogre.
        resources = &CEGUI::OgreRenderer::createOgreResourceProvider();
        imageCodec = &CEGUI::OgreRenderer::createOgreImageCodec();
        system = &CEGUI::System::create(*renderer, resources, nullptr, imageCodec, nullptr, "",
                                        inFolder(gameFolders().logs, "CEGUI.log"));
        // Every kind of GUI file is found in the Ogre resource group "GUI".
        CEGUI::ImageManager::setImagesetDefaultResourceGroup("GUI");
        CEGUI::Font::setDefaultResourceGroup("GUI");
        CEGUI::Scheme::setDefaultResourceGroup("GUI");
        CEGUI::WidgetLookManager::setDefaultResourceGroup("GUI");
        CEGUI::WindowManager::setDefaultResourceGroup("GUI");
        CEGUI::AnimationManager::setDefaultResourceGroup("GUI");

        {
            WholeCLocale readingGuiFiles;
            CEGUI::SchemeManager::getSingleton().createFromFile("TarvekLook.scheme");
        }
        rootWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Root");
        system->getDefaultGUIContext().setRootWindow(rootWindow);

        root.addFrameListener(&clock);
    }
    ~GuiSetUp()
    {
        root.removeFrameListener(&clock);
        if (rootWindow)
            CEGUI::WindowManager::getSingleton().destroyWindow(rootWindow);
        if (system)
            CEGUI::System::destroy();
        if (resources)
            CEGUI::OgreRenderer::destroyOgreResourceProvider(*resources);
        if (imageCodec)
            CEGUI::OgreRenderer::destroyOgreImageCodec(*imageCodec);
        if (renderer)
            CEGUI::OgreRenderer::destroy(*renderer);
    }
    GuiSetUp(const GuiSetUp&) = delete;
    GuiSetUp& operator=(const GuiSetUp&) = delete;

private:
    Ogre::Root& root;
    GuiClock clock;
    CEGUI::OgreRenderer* renderer = nullptr;
    CEGUI::OgreResourceProvider* resources = nullptr;
    CEGUI::OgreImageCodec* imageCodec = nullptr;
    CEGUI::System* system = nullptr;
    CEGUI::Window* rootWindow = nullptr;
};

// The overlay system, listening to the scene's render queue while it lives.
class OverlaySetUp
{
public:
    explicit OverlaySetUp(Ogre::SceneManager& sceneManager) : sceneManager(sceneManager)
    {
        sceneManager.addRenderQueueListener(&system);
    }
    ~OverlaySetUp() { sceneManager.removeRenderQueueListener(&system); }

private:
    Ogre::SceneManager& sceneManager;
    Ogre::OverlaySystem system;
};

// The render window's place among the windows whose messages are pumped.
class WindowRegistration
{
public:
    explicit WindowRegistration(Ogre::RenderWindow& window) : window(window)
    {
        OgreBites::WindowEventUtilities::_addRenderWindow(&window);
    }
    ~WindowRegistration() { OgreBites::WindowEventUtilities::_removeRenderWindow(&window); }

private:
    Ogre::RenderWindow& window;
};

Game::Game(Automation& automation)
    : automation(automation), services(std::make_unique<Services>()),
      profileManager(std::make_unique<ProfileManager>()), introState(std::make_unique<IntroState>(*services)),
      profileState(std::make_unique<ProfileState>(*services)),
      mainMenuState(std::make_unique<MainMenuState>(*services)),
      loadState(std::make_unique<LoadState>(*services)), saveState(std::make_unique<SaveState>(*services)),
      optionsState(std::make_unique<OptionsState>(*services)),
      demoEndState(std::make_unique<DemoEndState>(*services)),
      ingameState(std::make_unique<IngameState>(*services)),
      ingameLink(std::make_unique<IngameStateLink>(*ingameState, *services)),
      mapState(std::make_unique<MapState>(*services)), comicState(std::make_unique<ComicState>(*services)),
      pauseState(std::make_unique<PauseState>(*services)),
      missionFailedState(std::make_unique<MissionFailedState>(*services)),
      missionAccomplishedState(std::make_unique<MissionAccomplishedState>(*services)),
      gameEndState(std::make_unique<GameEndState>(*services))
{
    Services& s = *services;
    s.profiles = profileManager.get();
    s.ingame = ingameLink.get();
    s.intro = introState.get();
    s.profile = profileState.get();
    s.mainMenu = mainMenuState.get();
    s.load = loadState.get();
    s.save = saveState.get();
    s.options = optionsState.get();
    s.demoEnd = demoEndState.get();
    s.map = mapState.get();
    s.comic = comicState.get();
    s.pause = pauseState.get();
    s.failed = missionFailedState.get();
    s.accomplished = missionAccomplishedState.get();
    s.gameEnd = gameEndState.get();
}

void Game::run()
{
    init();
    if (automation.getOptions().checkData)
        checkData();
    else
        mainLoop();
}

void Game::checkData()
{
    DataCheck check(*sceneManager, *physicsWorld, *textManager);
    const int problems = check.run(std::cout);
    if (problems > 0)
        throw GameError("the data folder \"" + dataFolder() + "\" has " + std::to_string(problems) +
                        (problems == 1 ? " problem" : " problems") + " (listed above)");
    std::cout << "the data folder \"" << dataFolder() << "\" has no problems" << std::endl;
}

void Game::init()
{
    // Ogre, logging to "Ogre.log" only (not to the console).
    logManager = std::make_unique<Ogre::LogManager>();
    const std::string ogreLog = inFolder(gameFolders().logs, "Ogre.log");
    logManager->createLog(ogreLog, true, false, false);
    // The plug-ins of "plugins.cfg" are loaded one by one rather than by the root's
    // constructor: a plug-in that fails (a render system without a display) then stays
    // loaded while its error travels to the entry point, which can still read it.
    root = std::make_unique<Ogre::Root>("", "", ogreLog);
    for (const std::string& plugin : readPluginList(inFolder(gameFolders().base, "plugins.cfg")))
        root->loadPlugin(plugin);

    // The configuration, read in key order.
    settings = std::make_unique<Settings>(
        ConfigFile::open(ConfigFile::fileName(), ConfigFile::defaultFileName(), std::cerr).readValues());
    settings->developerKeys = automation.getOptions().developerKeys;
    services->settings = settings.get();

    // Texts of the configured language.
    textManager = std::make_unique<TextManager>();
    textManager->loadLanguage(settings->values.language);
    services->texts = textManager.get();

    // Render system and window.
    setUpRenderSystem();

    // Scene manager, shadows, camera and viewport.
    setUpScene();

    // Resources.
    addResourceLocations(inFolder(gameFolders().base, "resources_DEMO.xml"));

    // Input on the render window.
    inputManager = std::make_unique<InputManager>(window);
    inputManager->setRecorder(automation.getRecorder());
    profileManager->setInputManager(inputManager.get());
    services->input = inputManager.get();

    // The GUI, its scheme and root window.
    setUpGui();

    // Overlay text boxes.
    textBoxManager = std::make_unique<TextBoxManager>();

    // Fader and state stack.
    fader = std::make_unique<Fader>(0.6f);
    stateManager = std::make_unique<GameStateManager>();
    services->fader = fader.get();
    services->stack = stateManager.get();

    // Sound: the library (which makes the music stream) and the sound catalogue.
    soundLibrary = std::make_unique<SoundLibrary>();
    soundLibrary->init(dataFolder() + "/sounds/");
    soundLibrary->setEffectsVolume(settings->values.SFXVolume);
    services->sound = soundLibrary.get();
    const LaunchOptions& options = automation.getOptions();
    // The data check loads the shared catalogues itself, so that a broken one is one problem
    // of its list rather than the end of the check.
    if (!options.checkData)
    {
        soundManager = std::make_unique<SoundManager>(*soundLibrary, dataPath("/levels/sounds.xml"));
        soundManager->load();
        services->sounds = soundManager.get();

        // The campaign; the main menu gives it the chosen profile's progress.
        campaign = std::make_unique<Map>(dataPath("/levels/map.xml"), dataPath("/levels"));
        // The story's comics, every page checked whole in every language before anything shows.
        std::vector<std::string> languageIds;
        for (const LanguageInfo& language : textManager->getLanguages())
            languageIds.push_back(language.id);
        comics = std::make_unique<ComicLibrary>(dataPath("/levels/comics.xml"), dataPath("/gui/layouts"),
                                                dataPath("/gui/imagesets"), languageIds);
        services->campaign = campaign.get();
        services->comics = comics.get();
    }

    // The first state. The developer shortcut (--level with --profile) and the benchmark go
    // straight into the level instead, after everything the level needs has been made (below).
    const bool levelShortcut = !options.levelName.empty() || !options.benchmarkLevel.empty();
    if (!isRestart())
    {
        if (!levelShortcut && !options.checkData)
            stateManager->changeState(introState.get());
    }
    else
    {
        // After a restart: the profile list is reloaded with its current profile selected
        // and the menu music plays from the start.
        profileManager->loadProfileList();
        profileManager->selectStoredCurrentProfile();
        setRestart(false);
        Screen::playMenuMusic(*services);
        stateManager->changeState(mainMenuState.get());
    }

    // The "PointGravity" particle affector (the CE streams' pull into the player). The
    // factory outlives the scene manager, whose particle systems hand their affectors
    // back to it when they are destroyed.
    pointGravityFactory = std::make_unique<Ogre::PointGravityAffectorFactory>();
    Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(pointGravityFactory.get());
    // The physics world; it steps its scenes once per rendered frame.
    physicsWorld = std::make_unique<Physics::World>(root.get());

    if (!options.benchmarkLevel.empty())
        startBenchmark(options.benchmarkLevel);
    else if (levelShortcut)
        startLevelDirectly(options.profileName, options.levelName);
}

void Game::startBenchmark(const std::string& level)
{
    profileManager->applyDefaultKeyMapping();
    ingameState->setLevelName(level);
    stateManager->changeState(ingameState.get());
}

void Game::startLevelDirectly(const std::string& profile, const std::string& level)
{
    ProfileManager& profiles = *profileManager;
    profiles.loadProfileList();
    const std::vector<std::string>& names = profiles.getNames();
    if (std::find(names.begin(), names.end(), profile) == names.end() && !profiles.createProfile(profile))
        throw GameError("--profile: the profile \"" + profile +
                        "\" cannot be created: " + profiles.getMessage());
    if (!profiles.setCurrentProfile(profile))
        throw GameError("--profile: the profile \"" + profile +
                        "\" cannot be used: " + profiles.getMessage());
    campaign->loadProfile(profiles.getMapFile());
    ingameState->setLevelName(level);
    stateManager->changeState(ingameState.get());
}

void Game::setUpRenderSystem()
{
    const std::string title = textManager->getText("GameName");
    window = openInModeOrPrevious([&](const ConfigValues& values)
                                  { return openRenderWindow(*root, values, title); },
                                  settings->values, ConfigFile::fileName(), std::cerr);
    windowRegistration = std::make_unique<WindowRegistration>(*window);
    optionsState->setVideoModes(videoModesOf(*root->getRenderSystem()));
}

void Game::setUpScene()
{
    sceneManager = root->createSceneManager();
    // The overlay system must exist before the resource groups are initialised, so that
    // overlay scripts and fonts are parsed with them.
    overlay = std::make_unique<OverlaySetUp>(*sceneManager);

    applySceneLook(*sceneManager, settings->values);

    camera = std::make_unique<GameCamera>(sceneManager);
    viewport = window->addViewport(camera->getCamera(), 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    camera->getCamera()->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                                        Ogre::Real(viewport->getActualHeight()));
    if (automation.wantsRenderCounts())
        renderCounts = std::make_unique<RenderCounts>(*root->getRenderSystem(), *window, *sceneManager);
}

void Game::setUpGui()
{
    gui = std::make_unique<GuiSetUp>(*root, *window);
}

void Game::mainLoop()
{
    FrameStats& stats = FrameStats::current();
    // The pad's aim moves by the real time between frames (or the fixed step).
    double lastPadCapture = root->getTimer()->getMicroseconds() * 1e-6;
    while (running && !stateManager->isQuitRequested())
    {
        OgreBites::WindowEventUtilities::messagePump();
        if (window->isClosed())
            break;
        // A covered or minimised window is rendered all the same: Ogre would skip it, yet the
        // GUI renderer still draws into it and fails without the window's viewport, and the
        // screens and the level must go on every frame.
        if (!window->isActive())
        {
            window->setVisible(true);
            window->setActive(true);
        }

        automation.beginFrame();
        {
            StatsTimer timer(stats.inputMs);
            inputManager->getKeyboard()->capture();
            inputManager->getMouse()->capture();
            const double now = root->getTimer()->getMicroseconds() * 1e-6;
            const float fixedDt = automation.fixedTimeStep();
            inputManager->capturePad(fixedDt > 0 ? fixedDt : static_cast<float>(now - lastPadCapture));
            lastPadCapture = now;
            automation.deliverInput(*inputManager);
        }
        automation.runLuaFiles(ingameState->hasLevel());
        {
            StatsTimer timer(stats.soundMs);
            soundLibrary->update();
        }
        {
            StatsTimer timer(stats.renderMs);
            const float dt = automation.fixedTimeStep();
            if (dt > 0)
                root->renderOneFrame(dt);
            else
                root->renderOneFrame();
        }
        if (renderCounts)
            renderCounts->addTo(stats);
        if (automation.endFrame(*window))
            running = false;
    }
    if (stateManager->isRestartRequested())
        setRestart(true);
}

Game::~Game() = default;

} // namespace Tarvek
