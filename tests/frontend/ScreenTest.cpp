// The screens without a window: CEGUI on its null renderer with the game's look, an Ogre root without a
// render system (it only fires frame events), input fed through InputManager's callbacks.
#include "states/Fader.h"
#include "states/GameStateManager.h"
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
#include "frontend/ProfileState.h"
#include "frontend/SaveState.h"
#include "frontend/TextManager.h"
#include "frontend/ProfileManager.h"

#include <filesystem>
#include <unistd.h>
#include "input/InputManager.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include "ErrorOf.h"
#include "GameServices.h"
#include "NullGui.h"
#include "frontend/ScreenCommon.h"
#include "core/Settings.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// The fader's panel is not drawn here; only its alpha is kept.
struct QuietPanel : FadePanel
{
    float* alpha;
    explicit QuietPanel(float* alpha) : alpha(alpha) {}
    void setAlpha(float a) override { *alpha = a; }
    void show() override {}
};

// A silent Ogre log, made before the root so that the root does not make a noisy one.
struct QuietOgreLog
{
    Ogre::LogManager logs;
    QuietOgreLog() { logs.createLog("", true, false, true); }
};

struct Screens : testing::Test
{
    QuietOgreLog log;
    Ogre::Root ogre{"", "", ""};
    Settings settings{ConfigValues{}};
    // The intro plays the front-end music; no device is needed (nothing is heard without one).
    TestKit::SilentSound sound;
    TestKit::NullGui nullGui;
    CEGUI::Window* guiRoot = nullGui.root;
    float fadeAlpha = 0.0f;
    std::unique_ptr<TextManager> texts;
    std::unique_ptr<InputManager> input;
    std::unique_ptr<Fader> fader;
    std::unique_ptr<GameStateManager> stack;
    // The profile screen reads and writes profiles below the working directory: give it a
    // throw-away data folder with the default files.
    std::filesystem::path oldDir = std::filesystem::current_path();
    std::filesystem::path workDir;
    std::unique_ptr<ProfileManager> profiles;
    IntroState intro;
    ProfileState profile;
    MainMenuState mainMenu;
    LoadState load;
    SaveState save;
    OptionsState options;
    DemoEndState demoEnd;
    MapState map;
    ComicState comic;
    PauseState pauseScreen;
    MissionFailedState failed;
    MissionAccomplishedState accomplished;
    GameEndState gameEnd;

    Screens()
    {
        sound.library.init(ZELVANE_DATA_DIR "/sounds/", "no such device");

        texts = std::make_unique<TextManager>(ZELVANE_SOURCE_DIR "/content/data_DEMO/texts");
        texts->loadLanguage("english");
        input = std::make_unique<InputManager>(nullptr);
        fader = std::make_unique<Fader>(0.6f, std::make_unique<QuietPanel>(&fadeAlpha));
        stack = std::make_unique<GameStateManager>();

        workDir = std::filesystem::temp_directory_path() / ("zelvane_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(workDir);
        std::filesystem::create_directories(workDir / "data_DEMO" / "profiles");
        std::filesystem::copy(ZELVANE_DATA_DIR "/default", workDir / "data_DEMO" / "default",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(workDir);
        profiles = std::make_unique<ProfileManager>();
    }

    ~Screens() override
    {
        stack.reset();
        profiles.reset();
        std::filesystem::current_path(oldDir);
        std::filesystem::remove_all(workDir);
    }

    static CEGUI::GUIContext& gui() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }

    // One frame of dt seconds through the Ogre root's frame listeners.
    void frame(float dt)
    {
        Ogre::FrameEvent evt{0.0f, dt};
        ogre._fireFrameStarted(evt);
        ogre._fireFrameEnded(evt);
    }

    void releaseKey(OIS::KeyCode key) { input->keyReleased(OIS::KeyEvent(nullptr, key, 0)); }
    void releaseButton(OIS::MouseButtonID button)
    {
        input->mouseReleased(OIS::MouseEvent(nullptr, OIS::MouseState()), button);
    }

    std::vector<std::string> layoutRoots() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < guiRoot->getChildCount(); ++i)
            names.push_back(guiRoot->getChildAtIdx(i)->getName().c_str());
        return names;
    }
};

} // namespace

TEST_F(Screens, IntroLeavesForTheProfileScreen)
{
    struct Case
    {
        const char* what;
        int inputFrame; // -1: none
        std::function<void(Screens&)> giveInput;
        int earliest, latest; // the frame in which the profile screen becomes active
    };
    // Frames of 0.1 s: fade-in 0.6 s, display 4.0 s, fade-out 0.6 s.
    const auto returnKey = [](Screens& s) { s.releaseKey(OIS::KC_RETURN); };
    const auto leftClick = [](Screens& s) { s.releaseButton(OIS::MB_Left); };
    const std::vector<Case> cases = {
        {"the display time runs out", -1, nullptr, 49, 53},
        {"Return during the fade-in", 2, returnKey, 7, 8},
        {"Return after the fade-in", 10, returnKey, 15, 16},
        {"a left click during the fade-in is ignored", 2, leftClick, 49, 53},
        {"a left click after the fade-in", 10, leftClick, 15, 16},
        {"a right click does nothing", 10, [](Screens& s) { s.releaseButton(OIS::MB_Right); }, 49, 53},
        {"another key does nothing", 10, [](Screens& s) { s.releaseKey(OIS::KC_SPACE); }, 49, 53},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        stack->changeState(&intro);
        EXPECT_EQ(layoutRoots(), std::vector<std::string>{"IntroWindow"});
        EXPECT_FALSE(gui().getMouseCursor().isVisible());
        int enteredAt = -1;
        for (int f = 0; f < 80 && enteredAt < 0; ++f)
        {
            if (f == c.inputFrame)
                c.giveInput(*this);
            frame(0.1f);
            if (stack->getTop() == &profile)
                enteredAt = f;
        }
        EXPECT_GE(enteredAt, c.earliest);
        EXPECT_LE(enteredAt, c.latest);
        EXPECT_THAT(layoutRoots(), testing::Contains("ProfileWindow"));
        EXPECT_FALSE(fader->isFinished()); // the profile screen fades in
        EXPECT_FLOAT_EQ(fadeAlpha, 1.0f);
        stack->changeState(&intro);
    }
}

// The in-game screen needs a whole level world (scene, physics, level data); the scripted
// runs of the real game cover it.
TEST_F(Screens, EveryScreenShowsItsLayoutAndRemovesItOnExit)
{
    const std::vector<std::pair<GameState*, const char*>> screens = {
        {&intro, "IntroWindow"},       {&profile, "ProfileWindow"}, {&mainMenu, "MainWindow"},
        {&load, "LoadWindow"},         {&save, "LoadWindow"},       {&options, "OptionsWindow"},
        {&demoEnd, "DemoEndWindow"},   {&map, "MapWindow"},         {&comic, "ComicWindow"},
        {&pauseScreen, "PauseWindow"}, {&failed, "FailedWindow"},   {&accomplished, "AccomplishWindow"},
        {&gameEnd, "GameEndWindow"},
    };
    for (const auto& [screen, window] : screens)
    {
        SCOPED_TRACE(screen->stateName());
        stack->changeState(screen);
        // A screen may add modal windows of its own beside its layout (the profile screen does).
        EXPECT_THAT(layoutRoots(), testing::Contains(window));
        frame(0.1f);
        stack->popState();
        EXPECT_TRUE(layoutRoots().empty());
    }
}

TEST_F(Screens, PausedMainMenuHidesAndFadesInAgainOnResume)
{
    stack->changeState(&mainMenu);
    frame(1.0f);
    stack->pushState(&map);
    EXPECT_EQ(layoutRoots(), (std::vector<std::string>{"MainWindow", "MapWindow"}));
    EXPECT_FALSE(guiRoot->getChild("MainWindow")->isVisible());
    frame(1.0f);
    ASSERT_TRUE(fader->isFinished());
    stack->popState();
    EXPECT_TRUE(guiRoot->getChild("MainWindow")->isVisible());
    EXPECT_FALSE(fader->isFinished());
    EXPECT_FLOAT_EQ(fadeAlpha, 1.0f);
    frame(1.0f);
    EXPECT_FLOAT_EQ(fadeAlpha, 0.0f);
}

// Imagesets outside the scheme load when a screen first asks for them, once, and a missing one
// is named.
TEST_F(Screens, ImagesetsLoadOnFirstRequestOnly)
{
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    EXPECT_FALSE(images.isDefined("TarvekMenuBackground/Image"));
    Screen::requireImageset("TarvekMenuBackground");
    EXPECT_TRUE(images.isDefined("TarvekMenuBackground/Image"));
    EXPECT_EQ(TestKit::errorOf([] { Screen::requireImagesetOf("TarvekMenuBackground/Image"); }), "no error");
    EXPECT_EQ(TestKit::errorOf([] { Screen::requireImagesetOf("TarvekLook/MouseArrow"); }), "no error");
    const std::string missing = TestKit::errorOf([] { Screen::requireImageset("TarvekNoSuchSheet"); });
    EXPECT_THAT(missing, testing::HasSubstr("\"TarvekNoSuchSheet.imageset\" cannot be loaded"));
}
