#include "app/Game.h"

#include "app/Automation.h"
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
#include "frontend/ComicState.h"
#include "frontend/DemoEndState.h"
#include "frontend/GameEndState.h"
#include "frontend/IntroState.h"
#include "frontend/LoadState.h"
#include "frontend/MainMenuState.h"
#include "frontend/MapState.h"
#include "frontend/MissionAccomplishedState.h"
#include "frontend/MissionFailedState.h"
#include "frontend/OptionsState.h"
#include "frontend/PauseState.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileState.h"
#include "frontend/SaveState.h"
#include "frontend/TextBoxManager.h"
#include "frontend/TextManager.h"
#include "ingame/IngameState.h"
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

Game::Game(Automation& automation) : automation(automation)
{
    profileManager = new ProfileManager();
    introState = new IntroState();
    profileState = new ProfileState();
    mainMenuState = new MainMenuState();
    loadState = new LoadState();
    saveState = new SaveState();
    optionsState = new OptionsState();
    demoEndState = new DemoEndState();
    ingameState = new IngameState();
    mapState = new MapState();
    comicState = new ComicState();
    pauseState = new PauseState();
    missionFailedState = new MissionFailedState();
    missionAccomplishedState = new MissionAccomplishedState();
    // ComicLibrary: created here, between MissionAccomplishedState and GameEndState, once it exists.
    gameEndState = new GameEndState();
}

void Game::run()
{
    init();
    mainLoop();
}

void Game::init()
{
    // 1. Ogre, logging to "Ogre.log" only (not to the console).
    logManager = new Ogre::LogManager();
    logManager->createLog("Ogre.log", true, false, false);
    // The plug-ins of "plugins.cfg" are loaded one by one rather than by the root's
    // constructor: a plug-in that fails (a render system without a display) then stays
    // loaded while its error travels to the entry point, which can still read it.
    root = new Ogre::Root("", "", "Ogre.log");
    for (const std::string& plugin : readPluginList("plugins.cfg"))
        root->loadPlugin(plugin);

    // 2.-3. The configuration, read in key order.
    settings = std::make_unique<Settings>(
        ConfigFile::open(ConfigFile::fileName(), ConfigFile::defaultFileName(), std::cerr).readValues());

    // 4. Texts of the configured language.
    textManager = new TextManager();
    textManager->loadLanguage(settings->values.language);

    // 5.-6. Render system and window.
    setUpRenderSystem();

    // 7.-9. Scene manager, shadows, camera and viewport.
    setUpScene();

    // 10. Resources.
    addResourceLocations("resources_DEMO.xml");

    // 11. Input on the render window.
    inputManager = new InputManager(window);

    // 12.-13. The GUI, its scheme and root window.
    setUpGui();

    // 14. Overlay text boxes.
    textBoxManager = new TextBoxManager();

    // 15. Fader and state stack.
    fader = new Fader(0.6f);
    stateManager = new GameStateManager();

    // 16. Sound: the library (which makes the music stream) and the sound catalogue.
    soundLibrary = new SoundLibrary();
    soundLibrary->init(dataFolder() + "/sounds/");
    soundManager = new SoundManager(dataPath("/levels/sounds.xml"));
    soundManager->load();
    soundLibrary->setEffectsVolume(settings->values.SFXVolume);

    // 17. The first state. The developer shortcut (--level with --profile) goes straight into
    //     the level instead, once everything the level needs exists (below).
    const LaunchOptions& options = automation.getOptions();
    const bool levelShortcut = !options.levelName.empty();
    if (!isRestart())
    {
        if (!levelShortcut)
            stateManager->changeState(introState);
    }
    else
    {
        // After a restart: the profile list is reloaded with its current profile selected
        // and the menu music plays from the start.
        profileManager->loadProfileList();
        profileManager->selectStoredCurrentProfile();
        setRestart(false);
        MusicStream& music = soundLibrary->getMusic();
        music.open("lumen2008.ogg");
        music.setVolume(settings->values.volume);
        music.play(true);
        stateManager->changeState(mainMenuState);
    }

    // 18. The "PointGravity" particle affector (the CE streams' pull into the player). The
    //     factory outlives the scene manager, whose particle systems hand their affectors
    //     back to it when they are destroyed.
    pointGravityFactory = new Ogre::PointGravityAffectorFactory();
    Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(pointGravityFactory);
    // 19. The physics world; it steps its scenes once per rendered frame.
    physicsWorld = new Physics::World(root);

    if (levelShortcut)
        startLevelDirectly(options.profileName, options.levelName);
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
    ingameState->setLevelName(level);
    stateManager->changeState(ingameState);
}

void Game::setUpRenderSystem()
{
    window = openRenderWindow(*root, settings->values, textManager->getText("GameName"));
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
}

void Game::setUpScene()
{
    sceneManager = root->createSceneManager();
    // The overlay system must exist before the resource groups are initialised, so that
    // overlay scripts and fonts are parsed with them.
    overlaySystem = new Ogre::OverlaySystem();
    sceneManager->addRenderQueueListener(overlaySystem);

    applySceneLook(*sceneManager, settings->values);

    camera = new GameCamera(sceneManager);
    viewport = window->addViewport(camera->getCamera(), 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    camera->getCamera()->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                                        Ogre::Real(viewport->getActualHeight()));
}

void Game::setUpGui()
{
    guiRenderer = &CEGUI::OgreRenderer::create(*window);
    // The GUI reads its files through Ogre's resource groups and decodes pictures with Ogre.
    guiResources = &CEGUI::OgreRenderer::createOgreResourceProvider();
    guiImageCodec = &CEGUI::OgreRenderer::createOgreImageCodec();
    guiSystem =
        &CEGUI::System::create(*guiRenderer, guiResources, nullptr, guiImageCodec, nullptr, "", "CEGUI.log");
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
    guiRoot = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Root");
    guiSystem->getDefaultGUIContext().setRootWindow(guiRoot);

    guiClock = std::make_unique<GuiClock>();
    root->addFrameListener(guiClock.get());
}

void Game::mainLoop()
{
    FrameStats& stats = FrameStats::current();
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
            automation.deliverInput(*inputManager);
        }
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
        if (automation.endFrame(*window))
            running = false;
    }
}

Game::~Game()
{
    // Leaving every state first lets each screen release its windows and listeners.
    delete stateManager;
    delete introState;
    delete profileState;
    delete mainMenuState;
    delete loadState;
    delete saveState;
    delete optionsState;
    delete demoEndState;
    delete ingameState;
    // The mission map's Map is destroyed here, between IngameState and MapState, once it exists.
    delete mapState;
    delete comicState;
    // The ComicLibrary is destroyed here once it exists.
    delete gameEndState;
    delete pauseState;
    delete missionFailedState;
    delete missionAccomplishedState;

    if (guiClock)
        root->removeFrameListener(guiClock.get());
    if (guiRoot)
        CEGUI::WindowManager::getSingleton().destroyWindow(guiRoot);
    if (guiSystem)
        CEGUI::System::destroy();
    if (guiResources)
        CEGUI::OgreRenderer::destroyOgreResourceProvider(*guiResources);
    if (guiImageCodec)
        CEGUI::OgreRenderer::destroyOgreImageCodec(*guiImageCodec);
    if (guiRenderer)
        CEGUI::OgreRenderer::destroy(*guiRenderer);
    delete profileManager;
    delete soundManager;
    delete soundLibrary; // closes the music stream and its worker
    delete camera;
    delete inputManager;
    delete textManager;
    delete textBoxManager;
    delete fader;
    delete physicsWorld;

    if (overlaySystem)
    {
        sceneManager->removeRenderQueueListener(overlaySystem);
        delete overlaySystem;
    }
    if (window)
        OgreBites::WindowEventUtilities::_removeRenderWindow(window);
    delete root; // closes the window
    delete pointGravityFactory;
    delete logManager;
}

} // namespace Tarvek
