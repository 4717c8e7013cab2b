// The screens without a window: CEGUI on its null renderer with the game's look, an Ogre root without a
// render system (it only fires frame events), input fed through InputManager's callbacks.
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/DemoEndState.h"
#include "frontend/GameEndState.h"
#include "frontend/IngameLink.h"
#include "frontend/IntroState.h"
#include "frontend/LoadState.h"
#include "frontend/MainMenuState.h"
#include "frontend/Map.h"
#include "data/Difficulty.h"
#include "frontend/MapState.h"
#include "frontend/MissionAccomplishedState.h"
#include "frontend/MissionFailedState.h"
#include "frontend/OptionsState.h"
#include "frontend/PauseState.h"
#include "frontend/ProfileState.h"
#include "frontend/SaveState.h"
#include "frontend/Services.h"
#include "frontend/TextManager.h"
#include "frontend/ProfileManager.h"

#include <filesystem>
#include <unistd.h>
#include "input/InputManager.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include "ErrorOf.h"
#include "TestFiles.h"
#include "GameServices.h"
#include "NullGui.h"
#include "TextFit.h"
#include "ingame/LevelMissionStatus.h"
#include "frontend/ScreenCommon.h"
#include "core/Settings.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <regex>
#include <set>
#include <thread>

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

// The in-game state as the menus see it: it plays nothing and keeps what it was asked.
struct FakeIngame : GameState, IngameLink
{
    std::string level;
    bool fromSave = false;
    std::unique_ptr<TiXmlElement> record; // the map's record the mission carries
    bool quickSave = false;
    int retries = 0;
    int framesStopped = 0;

    void enter() override {}
    void exit() override {}
    void pause() override {}
    void resume() override {}
    const char* stateName() const override { return "IngameState"; }

    GameState& state() override { return *this; }
    void playLevel(const std::string& name) override
    {
        level = name;
        fromSave = false;
    }
    void playMission(const std::string& name, const TiXmlElement* mapRecord) override
    {
        playLevel(name);
        record.reset(mapRecord ? mapRecord->Clone()->ToElement() : nullptr);
    }
    const TiXmlElement* mapRecord() const override { return record.get(); }
    void playSavedGame(const TiXmlElement& save) override
    {
        level = save.Attribute("name") ? save.Attribute("name") : "";
        fromSave = true;
    }
    std::unique_ptr<TiXmlElement> saveLevel() const override
    {
        auto state = std::make_unique<TiXmlElement>("level");
        state->SetAttribute("name", level);
        return state;
    }
    bool hasQuickSave() const override { return quickSave; }
    void retryFromQuickSave() override
    {
        ++retries;
        GameStateManager::getSingleton().popState();
    }
    std::string levelName() const override { return level; }
    MissionStatus missionStatus() const override { return status(); }
    void stopLevelFrames() override { ++framesStopped; }
    std::function<MissionStatus()> status; // what the level shows the pause screen
};

// The shipped campaign without its sector comic, so that the map screen stays on top when
// entered; the comic's own way over the map is a scripted run of the game.
std::string campaignWithoutComics(const TestFiles::TempDir& dir)
{
    std::ifstream in(ZELVANE_DATA_DIR "/levels/map.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = text.find("comic_name=\""); at != std::string::npos;
         at = text.find("comic_name=\"", at + 1))
        text.erase(at + 12, text.find('"', at + 12) - (at + 12));
    const std::string path = (dir.path / "map.xml").string();
    TestFiles::writeAll(path, text);
    return path;
}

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
    TestFiles::TempDir campaignDir{"zelvane_screens_map"};
    Map campaign{campaignWithoutComics(campaignDir), ZELVANE_DATA_DIR "/levels"};
    ComicLibrary comics{ZELVANE_DATA_DIR "/levels/comics.xml",
                        ZELVANE_DATA_DIR "/gui/layouts",
                        ZELVANE_DATA_DIR "/gui/imagesets",
                        {"english", "german"}};
    // What the screens are handed; the constructor fills it.
    Services services;
    IntroState intro{services};
    ProfileState profile{services};
    MainMenuState mainMenu{services};
    LoadState load{services};
    SaveState save{services};
    OptionsState options{services};
    DemoEndState demoEnd{services};
    MapState map{services};
    ComicState comic{services};
    PauseState pauseScreen{services};
    MissionFailedState failed{services};
    MissionAccomplishedState accomplished{services};
    GameEndState gameEnd{services};
    // What the pause screen shows of the running level.
    FakeIngame ingame;
    LevelObjectiveManager objectives;
    ScriptVars vars;
    Statistics statistics;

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

        services.stack = stack.get();
        services.fader = fader.get();
        services.texts = texts.get();
        services.input = input.get();
        services.sound = &sound.library;
        services.sounds = &sound.catalogue;
        services.profiles = profiles.get();
        services.campaign = &campaign;
        services.comics = &comics;
        services.ingame = &ingame;
        services.settings = &settings;
        services.intro = &intro;
        services.profile = &profile;
        services.mainMenu = &mainMenu;
        services.load = &load;
        services.save = &save;
        services.options = &options;
        services.demoEnd = &demoEnd;
        services.map = &map;
        services.comic = &comic;
        services.pause = &pauseScreen;
        services.failed = &failed;
        services.accomplished = &accomplished;
        services.gameEnd = &gameEnd;
        ingame.status = [this] { return missionStatusOf(objectives, vars, statistics); };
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

    void pressKey(OIS::KeyCode key) { input->keyPressed(OIS::KeyEvent(nullptr, key, 0)); }

    // A click on a GUI button, given by its path below the GUI root.
    void click(const char* path)
    {
        CEGUI::Window* button = guiRoot->getChild(path);
        CEGUI::WindowEventArgs args(button);
        button->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    }
    std::string textOf(const char* path) const { return guiRoot->getChild(path)->getText().c_str(); }
    bool shown(const char* path) const { return guiRoot->getChild(path)->isVisible(); }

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
    comics.selectComic("Comic01");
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
    stack->pushState(&options);
    EXPECT_THAT(layoutRoots(), testing::IsSupersetOf({"MainWindow", "OptionsWindow"}));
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

TEST_F(Screens, MainMenuNewOpensTheMapWhoseMissionStartsAfterTheDifficultyQuestion)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    stack->changeState(&mainMenu);
    frame(1.0f);
    // A profile without saves offers a new game, which begins at the mission map.
    EXPECT_EQ(guiRoot->getChild("MainWindow/btnContinue")->getProperty("NormalImage"),
              texts->getPictureImage("NewNormal"));
    click("MainWindow/btnContinue");
    EXPECT_TRUE(shown("wLoading"));
    EXPECT_FALSE(gui().getMouseCursor().isVisible());
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &mainMenu); // the loading picture is drawn first
    frame(0.1f);
    ASSERT_EQ(stack->getTop(), &map);
    EXPECT_TRUE(gui().getMouseCursor().isVisible());
    frame(1.0f);

    // The mission's button names it; the dialog tells about it and preselects the profile's
    // difficulty.
    const char* button = "MissionSelectionWindow/wMap/Sector01/btnLevel01";
    EXPECT_EQ(textOf(button), "Hangar drill");
    EXPECT_TRUE(shown(button));
    EXPECT_FALSE(shown("wDialog"));
    click(button);
    EXPECT_TRUE(shown("wDialog"));
    EXPECT_TRUE(guiRoot->getChild("wDialog")->getModalState());
    EXPECT_TRUE(guiRoot->getChild("MissionSelectionWindow/wMap")->isDisabled());
    EXPECT_THAT(textOf("wDialog/textDesc"), testing::HasSubstr("Hangar drill: call six practice targets"));
    auto radio = [this](const char* name)
    { return static_cast<CEGUI::RadioButton*>(guiRoot->getChild(std::string("wDialog/") + name)); };
    EXPECT_TRUE(radio("rbNormal")->isSelected());

    // Escape closes the question only; then Ok on Hard starts the mission two frames later.
    releaseKey(OIS::KC_ESCAPE);
    EXPECT_FALSE(shown("wDialog"));
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_FALSE(guiRoot->getChild("MissionSelectionWindow/wMap")->isDisabled());
    click(button);
    radio("rbHard")->setSelected(true);
    click("wDialog/btnOk");
    EXPECT_TRUE(shown("wLoading"));
    EXPECT_EQ(campaign.getDifficulty(), Map::kHard);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &map);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_EQ(ingame.level, "level01");
    EXPECT_FALSE(ingame.fromSave);
    EXPECT_TRUE(gui().getMouseCursor().isVisible());
    EXPECT_TRUE(layoutRoots().empty());
    // The profile keeps the choice for the next start.
    std::ifstream written(profiles->getMapFile());
    const std::string profileMap((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_THAT(profileMap, testing::HasSubstr("<current_difficulty value=\"2\""));
}

TEST_F(Screens, MapEscapeAfterOkCallsTheStartOffAndEscapeThenLeavesForTheMainMenu)
{
    stack->changeState(&map);
    frame(1.0f);
    click("MissionSelectionWindow/wMap/Sector01/btnLevel01");
    click("wDialog/btnOk");
    releaseKey(OIS::KC_ESCAPE);
    EXPECT_FALSE(shown("wLoading"));
    EXPECT_FALSE(shown("wDialog"));
    EXPECT_TRUE(gui().getMouseCursor().isVisible());
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_TRUE(ingame.level.empty());
    releaseKey(OIS::KC_ESCAPE);
    EXPECT_EQ(stack->getTop(), &mainMenu);
}

TEST_F(Screens, MapShowsMissionsByProgressWithTheirDetailsUnderTheMouse)
{
    const char* button = "MissionSelectionWindow/wMap/Sector01/btnLevel01";
    const char* details = "MissionSelectionWindow/wDetails/textDetails";
    const char* primary = "MissionSelectionWindow/wDetails/imgPrimaryObjective";
    const auto mouse = [this](const char* path, const CEGUI::String& event)
    {
        CEGUI::Window* window = guiRoot->getChild(path);
        CEGUI::MouseEventArgs args(window);
        window->fireEvent(event, args, CEGUI::Window::EventNamespace);
    };
    stack->changeState(&map);
    frame(1.0f);
    EXPECT_FALSE(guiRoot->getChild(button)->isEffectiveDisabled());
    EXPECT_EQ(textOf(details), "");
    EXPECT_FALSE(shown(primary));
    mouse(button, CEGUI::Window::EventMouseEntersArea);
    EXPECT_THAT(textOf(details), testing::HasSubstr("The training hangar"));
    EXPECT_THAT(textOf("MissionSelectionWindow/wDetails/textDetailsSecondary"),
                testing::HasSubstr("hides a corner"));
    EXPECT_TRUE(shown(primary));
    mouse(button, CEGUI::Window::EventMouseLeavesArea);
    EXPECT_EQ(textOf(details), "");
    EXPECT_FALSE(shown(primary));

    // The hangar done, the valley's sector shows instead, both of its missions open.
    const char* valley = "MissionSelectionWindow/wMap/Sector02";
    const char* plant = "MissionSelectionWindow/wMap/Sector02/btnLevel02";
    const char* core = "MissionSelectionWindow/wMap/Sector02/btnLevel03";
    stack->popState();
    campaign.completeMission("level01");
    stack->changeState(&map);
    EXPECT_FALSE(shown("MissionSelectionWindow/wMap/Sector01"));
    EXPECT_TRUE(shown(valley));
    EXPECT_EQ(textOf(plant), "The plant");
    EXPECT_EQ(textOf(core), "The core");
    for (const char* mission : {plant, core})
    {
        EXPECT_TRUE(shown(mission)) << mission;
        EXPECT_FALSE(guiRoot->getChild(mission)->isEffectiveDisabled()) << mission;
    }

    // A done mission stays on the map, disabled, and cannot be started; a finished campaign
    // shows its last sector.
    stack->popState();
    TiXmlElement finished("map");
    campaign.deserialize(finished);
    stack->changeState(&map);
    EXPECT_FALSE(shown("MissionSelectionWindow/wMap/Sector01"));
    EXPECT_TRUE(shown(valley));
    EXPECT_TRUE(shown(core));
    EXPECT_TRUE(guiRoot->getChild(core)->isEffectiveDisabled());
}

TEST_F(Screens, MainMenuContinueFromAnAutosaveOpensTheMapWithItsProgress)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    TiXmlElement save("level");
    save.SetAttribute("name", "level01");
    save.InsertEndChild(TiXmlElement("map")); // a finished campaign
    ASSERT_TRUE(profiles->autoSave(save));

    stack->changeState(&mainMenu);
    frame(1.0f);
    click("MainWindow/btnContinue");
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_TRUE(campaign.isCampaignFinished());
    ASSERT_TRUE(map.getSavedRecord());
    EXPECT_STREQ(map.getSavedRecord()->Attribute("name"), "level01");
    EXPECT_TRUE(ingame.level.empty());
}

TEST_F(Screens, MainMenuContinueRestoresTheNewestSaveOrStaysAndSaysWhyItCannot)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    TiXmlElement save("level");
    save.SetAttribute("name", "level01");
    ASSERT_TRUE(profiles->quickSave(save));

    const auto continueNow = [this]
    {
        stack->changeState(&mainMenu);
        frame(1.0f);
        EXPECT_EQ(guiRoot->getChild("MainWindow/btnContinue")->getProperty("NormalImage"),
                  texts->getPictureImage("ContinueNormal"));
        click("MainWindow/btnContinue");
        frame(0.1f);
        frame(0.1f);
    };
    continueNow();
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_TRUE(ingame.fromSave);
    EXPECT_EQ(ingame.level, "level01");

    const std::string file = "data_DEMO/profiles/profile0/" + profiles->getNewestSave()->saveFile;
    std::ofstream(file) << "<level name=";
    ingame.level.clear();
    continueNow();
    EXPECT_EQ(stack->getTop(), &mainMenu);
    EXPECT_TRUE(ingame.level.empty());
    EXPECT_FALSE(shown("wLoading"));
    EXPECT_TRUE(shown("MainWindow/textMessage"));
    EXPECT_THAT(textOf("MainWindow/textMessage"), testing::HasSubstr(profiles->getNewestSave()->saveFile));
}

TEST_F(Screens, MainMenuEscapeTogglesTheExitQuestionWhoseOkEndsTheGame)
{
    stack->changeState(&mainMenu);
    pressKey(OIS::KC_ESCAPE); // ignored while the menu fades in
    EXPECT_FALSE(shown("wDialog"));
    frame(1.0f);
    pressKey(OIS::KC_ESCAPE);
    EXPECT_TRUE(shown("wDialog"));
    EXPECT_TRUE(guiRoot->getChild("wDialog")->getModalState());
    pressKey(OIS::KC_ESCAPE);
    EXPECT_FALSE(shown("wDialog"));
    click("MainWindow/btnExit");
    click("wDialog/btnCancel");
    EXPECT_FALSE(shown("wDialog"));
    EXPECT_FALSE(stack->isQuitRequested());
    click("MainWindow/btnExit");
    click("wDialog/btnOk");
    EXPECT_TRUE(stack->isQuitRequested());
}

TEST_F(Screens, PauseShowsTheMissionAndLeadsBackIntoTheLevelOrOutToTheMainMenu)
{
    // Four primary objectives (three rows) and one secondary; texts of any id will do.
    for (const char* name : {"first", "second", "third", "fourth"})
        objectives.addObjective(name, "Save", true);
    objectives.getObjective("first").descriptionTextID = "Load";
    objectives.getObjective("first").counter = 2;
    objectives.getObjective("first").maxCounter = 5;
    objectives.setObjectiveComplete("second");
    objectives.addObjective("extra", "Options", false);
    statistics.setNumEnemies(4);
    statistics.enemyKilled();

    stack->changeState(&ingame);
    stack->pushState(&pauseScreen);
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjDesc00"), "Load");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjCounter00"), "2/5");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjComplete00"), "Open");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjCounter01"), ""); // no count, no "0/0"
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjComplete01"), "Complete");
    EXPECT_EQ(guiRoot->getChild("PauseWindow/StatusWindow/PriObjDesc01")->getProperty("TextColours"),
              "tl:FF276688 tr:FF276688 bl:FF276688 br:FF276688");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/SecObjDesc00"), "Options");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/SecObjDesc01"), "");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/countKillEnemies"), "25 %");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/countSecrets"), "\xE2\x80\x93"); // no secret counters

    // A level with secrets, and the texts of another language.
    vars.createVar("numSecrets");
    vars.createVar("totalSecrets");
    vars.setVar("totalSecrets", 2);
    vars.incVar("numSecrets", 1);
    texts->loadLanguage("german");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/countSecrets"), "1/2");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/btnResume"), "Weiter");
    EXPECT_EQ(textOf("PauseWindow/StatusWindow/PriObjComplete01"), "Erfüllt");
    EXPECT_TRUE(shown("PauseWindow/StatusWindow/btnSave"));

    click("PauseWindow/StatusWindow/btnResume");
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_EQ(ingame.framesStopped, 0);
    stack->pushState(&pauseScreen);
    releaseKey(OIS::KC_ESCAPE);
    EXPECT_EQ(stack->getTop(), &ingame);

    stack->pushState(&pauseScreen);
    click("PauseWindow/StatusWindow/btnQuit");
    EXPECT_EQ(stack->getTop(), &mainMenu);
    EXPECT_EQ(stack->getStackSize(), 1u);
    EXPECT_EQ(ingame.framesStopped, 1);
}

TEST_F(Screens, MissionAccomplishedMovesOnToTheStatisticsByKeyOrAfterAMoment)
{
    struct Case
    {
        const char* what;
        OIS::KeyCode key;    // KC_UNASSIGNED: none
        float secondsBefore; // shown this long without moving on
    };
    const std::vector<Case> cases = {
        {"nothing pressed", OIS::KC_UNASSIGNED, 4.4f},
        {"Return", OIS::KC_RETURN, 0.0f},
        {"Escape", OIS::KC_ESCAPE, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ingame.framesStopped = 0;
        stack->changeState(&ingame);
        stack->pushState(&accomplished);
        for (float t = 0.0f; t < c.secondsBefore; t += 0.2f)
            frame(0.2f);
        EXPECT_EQ(stack->getTop(), &accomplished);
        if (c.key != OIS::KC_UNASSIGNED)
            releaseKey(c.key);
        else
            frame(0.2f);
        ASSERT_EQ(stack->getTop(), &pauseScreen);
        EXPECT_EQ(ingame.framesStopped, 1);
        // After the mission only Resume and Quit remain; Resume leaves the level for the map.
        EXPECT_FALSE(shown("PauseWindow/StatusWindow/btnSave"));
        EXPECT_FALSE(shown("PauseWindow/StatusWindow/btnRestart"));
        releaseKey(OIS::KC_ESCAPE); // the mission is over: no way back into it
        EXPECT_EQ(stack->getTop(), &pauseScreen);
        click("PauseWindow/StatusWindow/btnResume");
        EXPECT_EQ(stack->getTop(), &map);
        EXPECT_EQ(stack->getStackSize(), 1u);
    }
    // The next pause comes from a running level again, with every button.
    stack->changeState(&ingame);
    stack->pushState(&pauseScreen);
    EXPECT_TRUE(shown("PauseWindow/StatusWindow/btnSave"));
}

TEST_F(Screens, MissionFailedRetriesFromTheQuickSaveOnlyWhenThereIsOne)
{
    input->setKeyForAction("QuickLoad", OIS::KC_F9);
    stack->changeState(&ingame);
    stack->pushState(&failed);
    EXPECT_EQ(textOf("FailedWindow/textKey"), "");
    EXPECT_THAT(textOf("FailedWindow/textLoad"), testing::HasSubstr("> Return to the mission map"));
    failed.actionPressed("QuickLoad");
    EXPECT_EQ(stack->getTop(), &failed);
    EXPECT_EQ(ingame.retries, 0);
    releaseKey(OIS::KC_RETURN);
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_EQ(ingame.framesStopped, 1);

    ingame.quickSave = true;
    stack->changeState(&ingame);
    stack->pushState(&failed);
    EXPECT_THAT(textOf("FailedWindow/textKey"), testing::HasSubstr("> Retry from the quick save"));
    failed.actionPressed("QuickLoad");
    EXPECT_EQ(ingame.retries, 1);
    EXPECT_EQ(stack->getTop(), &ingame);
}

namespace
{
// The lines of the list box of the load and save screens.
std::vector<std::string> listLines(CEGUI::Window* window)
{
    auto* list = static_cast<CEGUI::Listbox*>(window);
    std::vector<std::string> lines;
    for (size_t i = 0; i < list->getItemCount(); ++i)
        lines.push_back(list->getListboxItemFromIndex(i)->getText().c_str());
    return lines;
}

void selectLine(CEGUI::Window* window, size_t index)
{
    auto* list = static_cast<CEGUI::Listbox*>(window);
    list->setItemSelectState(index, true);
}
} // namespace

TEST_F(Screens, LoadListsTheSavesNewestFirstAndRestoresTheChosenOne)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    TiXmlElement between("level");
    between.SetAttribute("name", "level01");
    between.InsertEndChild(TiXmlElement("map")); // written after the last mission
    ASSERT_TRUE(profiles->autoSave(between));
    TiXmlElement other("level");
    other.SetAttribute("name", "level77");
    ASSERT_TRUE(profiles->saveGame(other, SaveInfo{}));
    TiXmlElement quick("level");
    quick.SetAttribute("name", "level01");
    ASSERT_TRUE(profiles->quickSave(quick));

    const char* list = "LoadWindow/Window/listSaveLoad";
    load.setOrigin(LoadState::kFromMainMenu);
    stack->changeState(&load);
    frame(1.0f);
    // The campaign's name of the mission, else the level's own; the kind of save.
    const std::vector<std::string> lines = listLines(guiRoot->getChild(list));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], testing::MatchesRegex("Hangar drill [0-9/]+ [0-9:]+ <Quick save>"));
    EXPECT_THAT(lines[1], testing::MatchesRegex("level77 [0-9/]+ [0-9:]+ <Saved game>"));
    EXPECT_THAT(lines[2], testing::MatchesRegex("Hangar drill [0-9/]+ [0-9:]+ <Autosave>"));
    texts->loadLanguage("german");
    EXPECT_THAT(listLines(guiRoot->getChild(list))[0],
                testing::MatchesRegex(
                    "Hangarübung [0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9] [0-9:]+ <Schnellspeicherung>"));
    EXPECT_EQ(textOf("LoadWindow/Window/btnSaveLoad"), "Laden");
    texts->loadLanguage("english");

    // Nothing chosen: nothing happens.
    click("LoadWindow/Window/btnSaveLoad");
    EXPECT_FALSE(shown("wLoading"));

    // A quick save goes into its level, after the loading picture has been drawn.
    selectLine(guiRoot->getChild(list), 0);
    click("LoadWindow/Window/btnSaveLoad");
    EXPECT_TRUE(shown("wLoading"));
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &load);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_TRUE(ingame.fromSave);
    EXPECT_EQ(ingame.level, "level01");

    // An autosave resumes at the map with the progress it holds.
    stack->changeState(&load);
    selectLine(guiRoot->getChild(list), 2);
    click("LoadWindow/Window/btnSaveLoad");
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_TRUE(campaign.isCampaignFinished());
    ASSERT_TRUE(map.getSavedRecord());

    // A save that cannot be read keeps the screen, which names the file.
    const std::string file = "data_DEMO/profiles/profile0/" + profiles->getSaves()[1].saveFile;
    std::ofstream(file) << "<level name=";
    stack->changeState(&load);
    selectLine(guiRoot->getChild(list), 1);
    click("LoadWindow/Window/btnSaveLoad");
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &load);
    EXPECT_FALSE(shown("wLoading"));
    EXPECT_TRUE(shown("LoadWindow/Window/textMessage"));
    EXPECT_THAT(textOf("LoadWindow/Window/textMessage"),
                testing::HasSubstr(profiles->getSaves()[1].saveFile));
    click("LoadWindow/Window/btnCancel");
    EXPECT_EQ(stack->getTop(), &mainMenu);
}

TEST_F(Screens, LoadFromThePauseScreenLeavesNothingOfTheOldLevelOnTheStack)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    TiXmlElement save("level");
    save.SetAttribute("name", "level01");
    ASSERT_TRUE(profiles->quickSave(save));
    stack->changeState(&mainMenu);
    stack->changeState(&ingame);
    stack->pushState(&pauseScreen);
    click("PauseWindow/StatusWindow/btnLoad");
    ASSERT_EQ(stack->getTop(), &load);
    // Cancel goes back to the pause screen.
    click("LoadWindow/Window/btnCancel");
    EXPECT_EQ(stack->getTop(), &pauseScreen);
    click("PauseWindow/StatusWindow/btnLoad");
    selectLine(guiRoot->getChild("LoadWindow/Window/listSaveLoad"), 0);
    click("LoadWindow/Window/btnSaveLoad");
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_EQ(stack->getStackSize(), 1u);
    EXPECT_EQ(ingame.framesStopped, 1);
}

TEST_F(Screens, SaveWritesTheLevelIntoTheChosenLineOrSaysWhyItCannot)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    ingame.level = "level01";
    stack->changeState(&ingame);
    stack->pushState(&pauseScreen);
    const char* list = "LoadWindow/Window/listSaveLoad";
    const auto saveOn = [&](size_t line)
    {
        click("PauseWindow/StatusWindow/btnSave");
        EXPECT_EQ(stack->getTop(), &save);
        selectLine(guiRoot->getChild(list), line);
        click("LoadWindow/Window/btnSaveLoad");
    };
    // The first line is always the new save.
    saveOn(0);
    EXPECT_EQ(stack->getTop(), &pauseScreen);
    ASSERT_EQ(profiles->getSaves().size(), 1u);
    const std::string firstFile = profiles->getSaves()[0].saveFile;
    saveOn(0);
    ASSERT_EQ(profiles->getSaves().size(), 2u);
    click("PauseWindow/StatusWindow/btnSave");
    EXPECT_EQ(listLines(guiRoot->getChild(list)).front(), "Hangar drill <New save>");
    EXPECT_EQ(listLines(guiRoot->getChild(list)).size(), 3u);
    click("LoadWindow/Window/btnCancel");
    // Over an existing save: its file stays, and it becomes the newest.
    saveOn(2);
    ASSERT_EQ(profiles->getSaves().size(), 2u);
    EXPECT_EQ(profiles->getSaves()[0].saveFile, firstFile);

    // A save that cannot be written keeps the screen, which says why.
    std::filesystem::create_directories("data_DEMO/profiles/profile0/save2.xml/blocked");
    saveOn(0);
    EXPECT_EQ(stack->getTop(), &save);
    EXPECT_TRUE(shown("LoadWindow/Window/textMessage"));
    EXPECT_THAT(textOf("LoadWindow/Window/textMessage"), testing::HasSubstr("save2.xml"));
    EXPECT_EQ(profiles->getSaves().size(), 2u);
    releaseKey(OIS::KC_ESCAPE);
    EXPECT_EQ(stack->getTop(), &pauseScreen);
}

TEST_F(Screens, EndScreensShowTheirLanguagesPictureAndLeaveByEscapeReturnOrSpace)
{
    struct Case
    {
        GameState* screen;
        const char* picture;
        const char* stem;
    };
    const std::vector<Case> screens = {
        {&demoEnd, "DemoEndWindow/wDemoEnd/imgBack", "TarvekDemoEnd"},
        {&gameEnd, "GameEndWindow/wGameEnd/imgBack", "TarvekGameEnd"},
    };
    for (const Case& c : screens)
    {
        SCOPED_TRACE(c.screen->stateName());
        for (OIS::KeyCode key : {OIS::KC_ESCAPE, OIS::KC_RETURN, OIS::KC_SPACE})
        {
            texts->loadLanguage("english");
            stack->changeState(c.screen);
            EXPECT_EQ(guiRoot->getChild(c.picture)->getProperty("Image"),
                      std::string(c.stem) + "english/Image");
            // The picture follows the language the texts are in.
            texts->loadLanguage("german");
            EXPECT_EQ(guiRoot->getChild(c.picture)->getProperty("Image"),
                      std::string(c.stem) + "german/Image");
            releaseKey(key); // ignored while the screen fades in
            EXPECT_EQ(stack->getTop(), c.screen);
            frame(1.0f);
            releaseKey(OIS::KC_A);
            EXPECT_EQ(stack->getTop(), c.screen);
            releaseKey(key);
            // After the game end comes the closing comic, which leads to the main menu.
            if (c.screen == &gameEnd)
            {
                ASSERT_EQ(stack->getTop(), &comic);
                frame(1.0f);
                releaseKey(OIS::KC_ESCAPE);
            }
            EXPECT_EQ(stack->getTop(), &mainMenu);
        }
    }
    texts->loadLanguage("english");
}

// The credits from the main menu: the first page turns by itself after its time (standing still
// while a fade runs) with its buttons hidden, the last page waits with Back and Close, balloon
// texts follow the language, and Close goes back to the menu, unloading the pages' pictures.
TEST_F(Screens, CreditsPagesTurnByTimeAndByButtonsAndCloseBackToTheMenu)
{
    const auto picturesLoaded = []
    {
        std::vector<bool> loaded;
        for (const char* page : {"Page1", "Page2"})
        {
            const std::string imageset = ComicLibrary::pictureImageset("Comic11", page, "english");
            loaded.push_back(CEGUI::ImageManager::getSingleton().isDefined(imageset + "/Image"));
            loaded.push_back(CEGUI::System::getSingleton().getRenderer()->isTextureDefined(imageset));
        }
        return loaded;
    };
    stack->changeState(&mainMenu);
    frame(1.0f);
    click("MainWindow/btnCredits");
    frame(1.0f); // the menu fades out, then pushes the comic
    ASSERT_EQ(stack->getTop(), &comic);
    EXPECT_EQ(picturesLoaded(), std::vector<bool>(4, true));
    EXPECT_TRUE(shown("ComicWindow/Page1"));
    EXPECT_FALSE(shown("ComicWindow/Page2"));
    for (const char* button : {"ComicWindow/btnBack", "ComicWindow/btnForward", "ComicWindow/btnClose"})
        EXPECT_FALSE(shown(button)) << button;
    EXPECT_EQ(textOf("ComicWindow/Page1/Balloon3"), "Thank you for playing.");
    texts->loadLanguage("german");
    EXPECT_EQ(textOf("ComicWindow/Page1/Balloon3"), "Danke fürs Spielen.");
    texts->loadLanguage("english");

    frame(0.6f); // the page's fade-in
    frame(7.0f);
    EXPECT_TRUE(shown("ComicWindow/Page1"));
    frame(1.5f); // 8.5 s shown: the page turns
    EXPECT_FALSE(shown("ComicWindow/Page1"));
    EXPECT_TRUE(shown("ComicWindow/Page2"));
    EXPECT_TRUE(shown("ComicWindow/btnBack"));
    EXPECT_FALSE(shown("ComicWindow/btnForward"));
    EXPECT_TRUE(shown("ComicWindow/btnClose"));
    frame(30.0f); // the last page waits for the player
    EXPECT_EQ(stack->getTop(), &comic);

    click("ComicWindow/btnBack");
    EXPECT_TRUE(shown("ComicWindow/Page1"));
    EXPECT_FALSE(shown("ComicWindow/btnBack"));
    frame(1.0f);
    click("ComicWindow/btnClose");
    EXPECT_EQ(stack->getTop(), &mainMenu);
    EXPECT_THAT(layoutRoots(), testing::Not(testing::Contains("ComicWindow")));
    EXPECT_EQ(picturesLoaded(), std::vector<bool>(4, false));

    // Shown again, the comic loads its pictures again.
    frame(1.0f);
    click("MainWindow/btnCredits");
    frame(1.0f);
    ASSERT_EQ(stack->getTop(), &comic);
    EXPECT_EQ(picturesLoaded(), std::vector<bool>(4, true));
    EXPECT_TRUE(shown("ComicWindow/Page1"));
}

TEST_F(Screens, AProfileThatCannotBeChosenKeepsTheProfileScreenWhichSaysWhy)
{
    ASSERT_TRUE(profiles->createProfile("first"));
    ASSERT_TRUE(profiles->createProfile("second"));
    ASSERT_TRUE(profiles->setCurrentProfile("first"));
    // The list of profiles cannot be written: its temporary file's place is taken.
    const std::filesystem::path blocked = "data_DEMO/profiles/profiles.xml.tmp/blocked";
    std::filesystem::create_directories(blocked);
    stack->changeState(&profile);
    frame(1.0f);
    const auto chooseSecond = [this]
    {
        CEGUI::Window* list = guiRoot->getChild("ProfileWindow/Select/listNames");
        const std::vector<std::string> lines = listLines(list);
        const auto at = std::find(lines.begin(), lines.end(), "second");
        ASSERT_NE(at, lines.end());
        selectLine(list, static_cast<size_t>(at - lines.begin()));
        click("ProfileWindow/Select/btnLoad");
        frame(1.0f);
        frame(1.0f);
    };
    chooseSecond();
    EXPECT_EQ(stack->getTop(), &profile);
    EXPECT_TRUE(shown("wDialog"));
    EXPECT_FALSE(shown("wDialog/btnCancel"));
    EXPECT_THAT(textOf("wDialog/textMessage"), testing::HasSubstr(texts->getText("Profile_SwitchFailed")));
    EXPECT_THAT(textOf("wDialog/textMessage"), testing::HasSubstr("profiles.xml"));
    // OK closes the notice and nothing was deleted.
    click("wDialog/btnOk");
    EXPECT_FALSE(shown("wDialog"));
    EXPECT_EQ(profiles->getNames().size(), 2u);

    std::filesystem::remove_all(blocked.parent_path());
    chooseSecond();
    EXPECT_EQ(stack->getTop(), &mainMenu);
    EXPECT_EQ(profiles->getCurrentName(), "second");
}

TEST_F(Screens, AFinishedCampaignContinuesFromALaterSaveOrAsksToStartOver)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    campaign.loadProfile(profiles->getMapFile());
    TiXmlElement save("level");
    save.SetAttribute("name", "level01");
    ASSERT_TRUE(profiles->quickSave(save));
    // The last mission ends the campaign; the quick save above is older than the finish.
    for (const Map::Sector& sector : std::vector<Map::Sector>(campaign.getSectors()))
        for (const Map::Mission& mission : sector.missions)
            campaign.completeMission(mission.name, profiles->getNewestSaveMark());
    ASSERT_TRUE(campaign.isFinishedInProfile());

    const auto continueNow = [this]
    {
        stack->changeState(&mainMenu);
        frame(1.0f);
        click("MainWindow/btnContinue");
        frame(0.1f);
        frame(0.1f);
    };
    continueNow();
    EXPECT_EQ(guiRoot->getChild("MainWindow/btnContinue")->getProperty("NormalImage"),
              texts->getPictureImage("NewNormal"));
    EXPECT_EQ(stack->getTop(), &mainMenu);
    EXPECT_TRUE(shown("wDialog"));
    EXPECT_EQ(textOf("wDialog/textMessage"), texts->getText("MainMenu_NewGameQuestion"));
    // Cancel keeps the finished campaign; Escape then asks to leave the game, as always.
    click("wDialog/btnCancel");
    EXPECT_FALSE(shown("wDialog"));
    EXPECT_TRUE(campaign.isFinishedInProfile());
    pressKey(OIS::KC_ESCAPE);
    EXPECT_EQ(textOf("wDialog/textMessage"), texts->getText("ExitGameMessage"));
    pressKey(OIS::KC_ESCAPE);

    // A save made after the finish (an older one loaded and played on) is where Continue goes.
    // It reuses the quick save's file, so only its time of writing tells it apart; the file
    // system's clock may tick in milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(profiles->quickSave(save));
    continueNow();
    EXPECT_EQ(stack->getTop(), &ingame);
    EXPECT_TRUE(ingame.fromSave);

    // Without a later save, OK starts the campaign over, and the profile's file says so.
    campaign.loadProfile(profiles->getMapFile());
    campaign.completeMission("level03", profiles->getNewestSaveMark());
    ASSERT_TRUE(campaign.isFinishedInProfile());
    continueNow();
    click("wDialog/btnOk");
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_FALSE(campaign.isCampaignFinished());
    EXPECT_FALSE(campaign.isFinishedInProfile());
    ASSERT_TRUE(campaign.currentSector());
    EXPECT_EQ(campaign.currentSector()->name, campaign.getSectors().front().name);
    campaign.loadProfile(profiles->getMapFile());
    EXPECT_FALSE(campaign.isFinishedInProfile());
    ASSERT_TRUE(campaign.currentSector());
    EXPECT_EQ(campaign.currentSector()->name, campaign.getSectors().front().name);
}

namespace
{
// Every window below the GUI root, at any depth.
void collectWindows(const CEGUI::Window* window, std::set<const CEGUI::Window*>& into)
{
    for (size_t i = 0; i < window->getChildCount(); ++i)
    {
        into.insert(window->getChildAtIdx(i));
        collectWindows(window->getChildAtIdx(i), into);
    }
}
} // namespace

// Each screen the game pushes over another: clicks on a grid over the whole screen and on the
// middle of every window of the screen beneath reach none of that screen's windows. (A click on
// the sector comic's second page, which has no buttons, once went to the map's Main menu and
// Start mission buttons under it.)
TEST_F(Screens, NoClickOnAScreenReachesTheScreenBelowIt)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    struct Case
    {
        const char* what;
        GameState* below;
        GameState* above;
        std::function<void(Screens&)> prepare; // after the screen above has faded in
    };
    const auto comicFromMap = [](Screens& s)
    {
        s.comics.selectComic("Comic01");
        s.comic.setOrigin(ComicState::kFromMap);
    };
    const std::vector<Case> cases = {
        {"the sector comic's second page over the map", &map, &comic,
         [](Screens& s)
         {
             s.click("ComicWindow/btnForward");
             s.frame(0.7f);
         }},
        {"the sector comic's first page over the map", &map, &comic, nullptr},
        {"options over the main menu", &mainMenu, &options, nullptr},
        {"the credits over the main menu", &mainMenu, &comic, nullptr},
        {"options over the pause screen", &pauseScreen, &options, nullptr},
        {"saving over the pause screen", &pauseScreen, &save, nullptr},
        {"loading over the pause screen", &pauseScreen, &load, nullptr},
        {"the statistics over the mission's accomplishment", &accomplished, &pauseScreen, nullptr},
    };
    std::set<const CEGUI::Window*> belowWindows;
    std::vector<std::string> reached;
    CEGUI::Event::Connection listening = CEGUI::GlobalEventSet::getSingleton().subscribeEvent(
        CEGUI::String(CEGUI::Window::EventNamespace) + "/" + CEGUI::Window::EventMouseButtonDown,
        CEGUI::Event::Subscriber(
            [&](const CEGUI::EventArgs& args)
            {
                const CEGUI::Window* window = static_cast<const CEGUI::WindowEventArgs&>(args).window;
                if (belowWindows.count(window))
                    reached.push_back(window->getNamePath().c_str());
                return false;
            }));
    const CEGUI::Sizef screen = gui().getSurfaceSize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto open = [&]
        {
            while (stack->getTop())
                stack->popState();
            stack->changeState(&ingame);
            if (c.below != &map && c.below != &mainMenu)
                stack->pushState(c.below);
            else
                stack->changeState(c.below);
            frame(1.0f);
            belowWindows.clear();
            collectWindows(guiRoot, belowWindows);
            if (c.above == &comic)
                comicFromMap(*this);
            stack->pushState(c.above);
            frame(1.0f);
            if (c.prepare)
                c.prepare(*this);
            ASSERT_EQ(stack->getTop(), c.above);
            ASSERT_TRUE(fader->isFinished());
        };
        open();
        std::vector<CEGUI::Vector2f> points;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                points.emplace_back((x + 0.5f) * screen.d_width / 10, (y + 0.5f) * screen.d_height / 10);
        for (const CEGUI::Window* window : belowWindows)
            if (window->isEffectiveVisible())
                points.push_back(
                    window->getUnclippedOuterRect().get().getPosition() +
                    CEGUI::Vector2f(window->getPixelSize().d_width / 2, window->getPixelSize().d_height / 2));
        for (const CEGUI::Vector2f& point : points)
        {
            gui().injectMousePosition(point.d_x, point.d_y);
            input->mousePressed(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Left);
            input->mouseReleased(OIS::MouseEvent(nullptr, OIS::MouseState()), OIS::MB_Left);
            // A button of the screen above may close it or move on: open it again.
            if (stack->getTop() != c.above || !fader->isFinished())
                open();
        }
        EXPECT_THAT(reached, testing::IsEmpty());
        reached.clear();
    }
    listening->disconnect();
}

// The pause screen at every screen size the options offer, in both languages, listing every
// objective of the levels in every row with the widest counters and statistics: each text fits
// its window, measured in the window's font, and its round pictures stay round.
TEST_F(Screens, ThePauseScreensTextsFitAtEveryOfferedScreenSizeInBothLanguages)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    guiRoot->setArea(
        CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    const std::vector<std::string> objectiveIds =
        TestKit::idsInLevelScripts(std::regex("addObjective\\(\\s*\"[^\"]+\"\\s*,\\s*\"([^\"]+)\""));
    ASSERT_FALSE(objectiveIds.empty());
    statistics.setNumEnemies(1);
    statistics.enemyKilled();
    statistics.setNumDestructibles(1);
    statistics.destructibleDestroyed();
    statistics.addTime(9 * 3600 + 59 * 60 + 59.5f);
    vars.createVar("numSecrets");
    vars.createVar("totalSecrets");
    vars.setVar("numSecrets", 99);
    vars.setVar("totalSecrets", 99);
    for (const auto& [width, height] : TestKit::offeredScreenSizes())
        for (const char* language : {"english", "german"})
        {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", " + language);
            TestKit::setDisplaySize(width, height);
            texts->loadLanguage(language);
            stack->changeState(&ingame);
            stack->pushState(&pauseScreen);
            frame(1.0f);
            EXPECT_THAT(TestKit::textsThatDoNotFit(*guiRoot), testing::IsEmpty());
            EXPECT_THAT(TestKit::roundPicturesOutOfShape(*guiRoot), testing::IsEmpty());
            stack->popState();
            // Each objective in each row of either kind, counted and done.
            for (size_t first = 0; first < objectiveIds.size(); ++first)
            {
                objectives.clear();
                for (int row = 0; row < kObjectiveRows; ++row)
                {
                    const std::string& id = objectiveIds[(first + row) % objectiveIds.size()];
                    for (const bool primary : {true, false})
                    {
                        const std::string name = (primary ? "p" : "s") + std::to_string(row);
                        objectives.addObjective(name, id, primary);
                        objectives.getObjective(name).counter = 99;
                        objectives.getObjective(name).maxCounter = 99;
                        if (row == 1)
                            objectives.setObjectiveComplete(name);
                    }
                }
                stack->pushState(&pauseScreen);
                EXPECT_THAT(TestKit::textsThatDoNotFit(*guiRoot), testing::IsEmpty()) << objectiveIds[first];
                stack->popState();
            }
            objectives.clear();
            stack->popState();
        }
    TestKit::setDisplaySize(640, 480);
    texts->loadLanguage("english");
}

// A page that turns by itself shows no button; Return and Space read on as Next does, and close
// the comic on its last page.
TEST_F(Screens, ReturnAndSpaceTurnTheComicsPagesAndCloseItOnTheLast)
{
    stack->changeState(&map);
    frame(1.0f);
    comics.selectComic("Comic01");
    comic.setOrigin(ComicState::kFromMap);
    stack->pushState(&comic);
    frame(1.0f);
    releaseKey(OIS::KC_RETURN);
    EXPECT_FALSE(shown("ComicWindow/Page1"));
    EXPECT_TRUE(shown("ComicWindow/Page2"));
    EXPECT_FALSE(shown("ComicWindow/btnClose"));
    releaseKey(OIS::KC_SPACE); // ignored while the page fades in
    EXPECT_EQ(stack->getTop(), &comic);
    frame(1.0f);
    releaseKey(OIS::KC_SPACE);
    EXPECT_EQ(stack->getTop(), &map);
    EXPECT_THAT(layoutRoots(), testing::Not(testing::Contains("ComicWindow")));
}

// Every screen and every question a screen asks, at every screen size the options offer, in
// both languages: each shown text fits its window, measured in the window's font, and round
// pictures stay round. (German texts once ran out of the main menu's questions, the profile
// screen's buttons and the comics' balloons at 640 x 480.)
TEST_F(Screens, EveryScreensTextsFitAtEveryOfferedScreenSizeInBothLanguages)
{
    ASSERT_TRUE(profiles->createProfile("player"));
    ASSERT_TRUE(profiles->setCurrentProfile("player"));
    campaign.loadProfile(profiles->getMapFile());
    guiRoot->setArea(
        CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    struct Case
    {
        const char* what;
        std::function<void(Screens&)> open; // leaves the case's screen on top, faded in
    };
    const auto show = [](GameState* screen)
    {
        return [screen](Screens& s)
        {
            s.stack->changeState(screen);
            s.frame(1.0f);
        };
    };
    const auto overLevel = [](GameState* screen)
    {
        return [screen](Screens& s)
        {
            s.stack->changeState(&s.ingame);
            s.stack->pushState(screen);
            s.frame(1.0f);
        };
    };
    std::vector<Case> cases = {
        {"the intro", show(&intro)},
        {"the profile screen", show(&profile)},
        {"the new profile's name",
         [&](Screens& s)
         {
             show (&profile)(s);
             s.click("ProfileWindow/Select/btnNew");
         }},
        {"the question before deleting a profile",
         [&](Screens& s)
         {
             show (&profile)(s);
             s.click("ProfileWindow/Select/btnDelete");
         }},
        {"the main menu", show(&mainMenu)},
        {"the question before leaving the game",
         [&](Screens& s)
         {
             show (&mainMenu)(s);
             s.releaseKey(OIS::KC_ESCAPE);
         }},
        {"the options", show(&options)},
        {"the load screen", show(&load)},
        {"the save screen", overLevel(&save)},
        {"the mission map", show(&map)},
        {"the mission's question",
         [&](Screens& s)
         {
             show (&map)(s);
             s.click("MissionSelectionWindow/wMap/Sector01/btnLevel01");
         }},
        {"the mission failed screen", overLevel(&failed)},
        {"the mission accomplished screen", overLevel(&accomplished)},
        {"the game's end", show(&gameEnd)},
        {"the demo's end", show(&demoEnd)},
    };
    for (const char* name : {"Comic01", "Comic02", "Comic03", "Comic04", "Comic11"})
        for (size_t page = 0; page < 2; ++page)
            cases.push_back({name, [name, page](Screens& s)
                             {
                                 s.comics.selectComic(name);
                                 s.comic.setOrigin(ComicState::kFromMainMenu);
                                 s.stack->changeState(&s.comic);
                                 s.frame(1.0f);
                                 for (size_t turned = 0; turned < page; ++turned)
                                     if (!s.comics.getCurrentComic().isLastPage())
                                     {
                                         s.click("ComicWindow/btnForward");
                                         s.frame(1.0f);
                                     }
                             }});
    const auto checkEach = [this](const std::vector<Case>& cases)
    {
        for (const auto& [width, height] : TestKit::offeredScreenSizes())
            for (const char* language : {"english", "german"})
            {
                TestKit::setDisplaySize(width, height);
                texts->loadLanguage(language);
                for (const Case& c : cases)
                {
                    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width) + " x " +
                                 std::to_string(height) + ", " + language);
                    c.open(*this);
                    EXPECT_THAT(TestKit::textsThatDoNotFit(*guiRoot), testing::IsEmpty());
                    EXPECT_THAT(TestKit::roundPicturesOutOfShape(*guiRoot), testing::IsEmpty());
                    while (stack->getTop())
                        stack->popState();
                }
            }
    };
    checkEach(cases);

    // A finished campaign asks before it starts over.
    for (const Map::Sector& sector : std::vector<Map::Sector>(campaign.getSectors()))
        for (const Map::Mission& mission : sector.missions)
            campaign.completeMission(mission.name, profiles->getNewestSaveMark());
    ASSERT_TRUE(campaign.isFinishedInProfile());
    checkEach({{"the question before starting the campaign over", [show](Screens& s)
                {
                    show (&s.mainMenu)(s);
                    s.click("MainWindow/btnContinue");
                    s.frame(0.1f); // the loading picture is drawn first
                    s.frame(0.1f);
                    ASSERT_TRUE(s.shown("wDialog"));
                }}});
    TestKit::setDisplaySize(640, 480);
    texts->loadLanguage("english");
}

// A screen handed services that lack what it uses says which one is missing instead of
// reaching through a null pointer.
TEST(ScreenServices, AMissingServiceIsNamed)
{
    Services none;
    EXPECT_EQ(TestKit::errorOf([&] { Screen::localText(none, "Save"); }), "The text manager is not set up");
    EXPECT_EQ(TestKit::errorOf([&] { Screen::playClick(none); }), "The sound catalogue is not set up");
    IntroState intro(none);
    EXPECT_EQ(TestKit::errorOf([&] { none.stack->changeState(&intro); }), "The screen stack is not set up");
}
