/*
 * Runs ProfileManager against real files in a temporary data folder and checks both what it
 * reports and what it leaves on disk. Each fixture test gets its own folder and a manager that has
 * loaded the profile list; a new manager on the same folder stands for a new start of the game, so
 * whatever survives that must have come from the files. Tests usually create a profile, make it
 * current and then save, since saving without a current profile is refused. Failures are provoked
 * by blocking a write or by planting damaged, extreme or crafted files. The last test needs no
 * manager and compares the shipped key bindings with the shipped language files.
 */
#include "core/Error.h"
#include "frontend/OptionsSettings.h"
#include "frontend/ProfileManager.h"
#include "frontend/ProfileTestData.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace Tarvek;
using Testing::makeLevelState;
using Testing::readFile;

namespace
{

// Googletest builds a new fixture for each test, so no profile or save carries over from one test
// to the next.
class ProfileManagerTest : public ::testing::Test
{
protected:
    // The test's name becomes the folder's tag, which together with the process id keeps tests
    // running at the same time apart. The folder also becomes the working directory, and the
    // manager's relative paths such as "./data_DEMO/profiles" depend on that.
    ProfileManagerTest() : folder(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        restart();
    }

    // A fresh manager, as after starting the game again.
    void restart()
    {
        // The old manager is destroyed before the new one exists, so nothing held in memory can
        // pass between them.
        manager.reset();
        manager = std::make_unique<ProfileManager>();
        manager->loadProfileList();
    }

    // Every file below "profiles" with its contents.
    std::map<std::string, std::string> snapshot() const
    {
        // Keys are full path strings and the map sorts them, so two snapshots compare equal
        // whatever order the directory is walked in. Folders get an entry too, which makes a
        // leftover empty folder show up as a difference.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.data("profiles")))
            files[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
        return files;
    }

    // The "save" elements of a saves list as "type:idSave:index" in file order.
    static std::vector<std::string> storedSaves(const fs::path& file)
    {
        // Parses the file itself instead of asking the manager, so a test sees what was written
        // and not what the manager remembers.
        TiXmlDocument doc;
        // EXPECT lets the function go on after a failed load, which is why the loop below checks
        // for a missing root element. Each "save" element must have all three attributes, because
        // Attribute() gives null for an absent one.
        EXPECT_TRUE(doc.LoadFile(file.string().c_str())) << file;
        std::vector<std::string> out;
        for (auto* s = doc.RootElement() ? doc.RootElement()->FirstChildElement("save") : nullptr; s;
             s = s->NextSiblingElement("save"))
            out.push_back(std::string(s->Attribute("type_save")) + ":" + s->Attribute("idSave") + ":" +
                          s->Attribute("index"));
        return out;
    }

    void writeProfilesList(const std::string& body)
    {
        // The temporary stream truncates the old list and closes at the end of the statement, so a
        // restart() right after it reads the complete text. The body goes in as it is and must
        // already be escaped XML.
        std::ofstream(folder.data("profiles/profiles.xml"))
            << "<?xml version=\"1.0\" ?>\n<profiles>" << body << "</profiles>\n";
    }

    // Must stay declared before the manager: members are built in this order and destroyed in
    // reverse, so the manager is gone before the folder is deleted and the old working directory
    // comes back.
    Testing::ProfileDataFolder folder;
    std::unique_ptr<ProfileManager> manager;
};

TEST_F(ProfileManagerTest, CreateSelectAndDeleteProfiles)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    // The name holds path characters and a non-ASCII letter. It must come back unchanged from the
    // list, while the folder is simply "profile1", so a name has no influence on the path.
    ASSERT_TRUE(manager->createProfile("Bäcker ../\\ Ben"));
    EXPECT_EQ(manager->getNames(), (std::vector<std::string>{"Anna", "Bäcker ../\\ Ben"}));
    for (const char* file : {"config_profile.xml", "saves_profile.xml", "map_profile.xml"})
    {
        EXPECT_EQ(readFile(folder.data("profiles/profile0") / file), readFile(folder.data("default") / file));
        EXPECT_TRUE(fs::exists(folder.data("profiles/profile1") / file)) << file;
    }
    // Creating a profile does not choose it; that takes setCurrentProfile().
    EXPECT_FALSE(manager->isStoredCurrent("Anna"));

    ASSERT_TRUE(manager->setCurrentProfile("Bäcker ../\\ Ben"));
    EXPECT_TRUE(manager->isStoredCurrent("Bäcker ../\\ Ben"));
    EXPECT_FALSE(manager->isStoredCurrent("Anna"));
    EXPECT_EQ(manager->getConfigFile(), "./data_DEMO/profiles/profile1/config_profile.xml");
    EXPECT_EQ(manager->getMapFile(), "./data_DEMO/profiles/profile1/map_profile.xml");

    // Started again, the stored choice comes back.
    restart();
    EXPECT_EQ(manager->getNames(), (std::vector<std::string>{"Anna", "Bäcker ../\\ Ben"}));
    // Loading the list does not select anything. The stored choice takes effect when
    // selectStoredCurrentProfile() is called.
    EXPECT_EQ(manager->getCurrentName(), "");
    ASSERT_TRUE(manager->selectStoredCurrentProfile());
    EXPECT_EQ(manager->getCurrentName(), "Bäcker ../\\ Ben");

    // Deletes the profile that is current. Its folder, the current name in memory and the stored
    // choice must all go, and the last of these shows after the restart below, where there is
    // nothing left to select.
    ASSERT_TRUE(manager->deleteProfile("Bäcker ../\\ Ben"));
    EXPECT_FALSE(fs::exists(folder.data("profiles/profile1")));
    EXPECT_TRUE(fs::exists(folder.data("profiles/profile0")));
    EXPECT_EQ(manager->getCurrentName(), "");
    EXPECT_FALSE(manager->deleteProfile("Nobody"));
    restart();
    EXPECT_EQ(manager->getNames(), std::vector<std::string>{"Anna"});
    EXPECT_FALSE(manager->selectStoredCurrentProfile());
}

TEST_F(ProfileManagerTest, NewProfileTakesTheFirstFreeFolder)
{
    // These folders appear after the manager loaded its list and have no entry in it, so the free
    // number has to be found on disk. With 0 and 2 taken, "first" gets profile1 and "second" skips
    // 2 and gets profile3.
    fs::create_directories(folder.data("profiles/profile0"));
    fs::create_directories(folder.data("profiles/profile2"));
    ASSERT_TRUE(manager->createProfile("first"));
    ASSERT_TRUE(manager->createProfile("second"));
    EXPECT_TRUE(fs::exists(folder.data("profiles/profile1/config_profile.xml")));
    EXPECT_TRUE(fs::exists(folder.data("profiles/profile3/config_profile.xml")));
    // A deleted profile's folder is free again.
    ASSERT_TRUE(manager->deleteProfile("first"));
    ASSERT_TRUE(manager->createProfile("third"));
    EXPECT_TRUE(fs::exists(folder.data("profiles/profile1/config_profile.xml")));
}

TEST_F(ProfileManagerTest, ExistingOrEmptyNameChangesNothingOnDisk)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    // Taken after the valid profile exists, so the comparison covers its folder as well as the
    // list.
    const auto before = snapshot();
    EXPECT_FALSE(manager->createProfile("Anna"));
    EXPECT_FALSE(manager->createProfile(""));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(manager->getNames(), std::vector<std::string>{"Anna"});
}

TEST_F(ProfileManagerTest, DefaultBindingsComeWithTheProfile)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    const KeyMapping& mapping = manager->getKeyMapping();
    // Copied into maps so that the order of the bindings in the file does not matter. An action
    // bound twice would keep its first code here, and the repeat would go unnoticed.
    const std::map<std::string, int> keys(mapping.keys.begin(), mapping.keys.end());
    const std::map<std::string, int> buttons(mapping.buttons.begin(), mapping.buttons.end());
    const std::map<std::string, int> expectedKeys = {
        {"MoveForward", 17}, {"MoveBackward", 31}, {"MoveLeft", 30},   {"MoveRight", 32}, {"Activate", 18},
        {"EMP", 2},          {"Heal", 3},          {"Destruction", 4}, {"QuickSave", 63}, {"QuickLoad", 67},
        {"HideMap", 15},     {"Options", 68},      {"Exit", 1}};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(buttons, (std::map<std::string, int>{{"Shoot", 0}, {"AbsorbCE", 1}}));
}

TEST_F(ProfileManagerTest, SlotsIndexesAndNewestFirst)
{
    // Refused because no profile has been chosen yet, so there is no folder to save into.
    EXPECT_FALSE(manager->quickSave(makeLevelState("level01", 0))) << "no profile is current";
    ASSERT_TRUE(manager->createProfile("Anna"));
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    EXPECT_EQ(manager->getNewestSave(), nullptr);
    EXPECT_EQ(manager->getQuickSave(), nullptr);

    // Each save takes the next index, counted from 0. The first quick save gets slot 0 and the
    // first autosave slot 1; the second quick save goes back to slot 0 with index 2; the autosave
    // of level02 gets slot 2 with index 3; the new save gets slot 3 with index 4.
    ASSERT_TRUE(manager->quickSave(makeLevelState("level01", 1)));
    ASSERT_TRUE(manager->autoSave(makeLevelState("level01", 2)));
    ASSERT_TRUE(manager->quickSave(makeLevelState("level01", 3)));
    ASSERT_TRUE(manager->autoSave(makeLevelState("level02", 4)));
    SaveInfo fresh; // a new slot from the save screen
    ASSERT_TRUE(manager->saveGame(makeLevelState("level02", 5), fresh));

    // Two quick saves leave one entry, in its first slot, with the newer index.
    const fs::path index = folder.data("profiles/profile0/saves_profile.xml");
    EXPECT_EQ(storedSaves(index),
              (std::vector<std::string>{"normal:3:4", "autosave:2:3", "quicksave:0:2", "autosave:1:1"}));
    TiXmlElement* quick = manager->getQuickSave();
    ASSERT_NE(quick, nullptr);
    // Marker 3 belongs to the second quick save, so the slot's file was replaced and not just its
    // list entry.
    EXPECT_STREQ(quick->Attribute("marker"), "3");
    ASSERT_NE(manager->getNewestSave(), nullptr);
    EXPECT_EQ(manager->getNewestSave()->type, "normal");
    EXPECT_EQ(manager->getNewestSave()->typeTextId, "TypeSave_Normal");
    EXPECT_EQ(manager->getNewestSave()->levelName, "level02");
    // Eight characters, as in "12/18/26".
    EXPECT_EQ(manager->getNewestSave()->date.size(), 8u);
    EXPECT_EQ(manager->getNewestSave()->time.size(), 8u);

    // Overwriting the oldest autosave's slot makes it a normal save and the newest.
    const SaveInfo oldest = manager->getSaves().back();
    // The entry was copied out of the list first because saving changes that list. Slot 1 is kept,
    // while the index becomes 5, one above the highest so far, and this moves the entry to the
    // front.
    ASSERT_TRUE(manager->saveGame(makeLevelState("level01", 6), oldest));
    EXPECT_EQ(storedSaves(index),
              (std::vector<std::string>{"normal:1:5", "normal:3:4", "autosave:2:3", "quicksave:0:2"}));
    EXPECT_STREQ(manager->loadSavedGame(*manager->getNewestSave())->Attribute("marker"), "6");

    // The list read back from disk is the same, newest first.
    restart();
    ASSERT_TRUE(manager->selectStoredCurrentProfile());
    std::vector<int> order;
    for (const SaveInfo& s : manager->getSaves())
        order.push_back(s.idSave);
    // Slots ordered by falling index: 5, 4, 3 and 2.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));
}

TEST_F(ProfileManagerTest, FailedWritesLeaveThePreviousFilesIntact)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    // Puts the quick save in slot 0, so the next one has to write save0.xml and then the saves
    // list. The two cases below block one of these writes each.
    ASSERT_TRUE(manager->quickSave(makeLevelState("level01", 1)));
    const fs::path profile = folder.data("profiles/profile0");

    // A folder where the temporary file must go makes that write fail, even for root.
    struct Case
    {
        const char* blocked; // the write that fails
        const char* named;   // the file the message names
    };
    for (const Case& c : {Case{"save0.xml", "save0.xml"}, Case{"saves_profile.xml", "saves_profile.xml"}})
    {
        SCOPED_TRACE(c.blocked);
        // Its keys are built from the same folder path as the lookup further down, which must
        // spell the path identically or at() throws.
        const auto before = snapshot();
        const std::vector<SaveInfo> savesBefore = manager->getSaves();
        // The new contents go to a file with ".tmp" added to the name. A folder of that name
        // cannot be opened as a file, whatever rights the user has.
        fs::create_directories(profile / (std::string(c.blocked) + ".tmp"));
        EXPECT_FALSE(manager->quickSave(makeLevelState("level01", 2)));
        EXPECT_NE(manager->getMessage().find(c.named), std::string::npos) << manager->getMessage();
        // Has to go before the next case, or that case would fail at this write instead of its
        // own.
        fs::remove_all(profile / (std::string(c.blocked) + ".tmp"));
        EXPECT_EQ(manager->getSaves().size(), savesBefore.size());
        // An unchanged front index shows that the failed save was not added to, or moved within,
        // the list in memory.
        EXPECT_EQ(manager->getSaves().front().index, savesBefore.front().index);
        // The index is byte-identical and names only complete save files.
        EXPECT_EQ(readFile(profile / "saves_profile.xml"),
                  before.at((profile / "saves_profile.xml").string()));
        // Checks that a quick save still loads, not which of the two states it holds.
        EXPECT_NE(manager->getQuickSave(), nullptr);
    }

    // A profile whose list entry cannot be written leaves no folder behind.
    const auto before = snapshot();
    // Blocks the list of profiles, not the new profile's own files, so createProfile() has to undo
    // any folder it has already made.
    fs::create_directories(folder.data("profiles/profiles.xml.tmp"));
    EXPECT_FALSE(manager->createProfile("Ben"));
    // Removed before the comparison, since the snapshot would otherwise contain this folder.
    fs::remove_all(folder.data("profiles/profiles.xml.tmp"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(manager->getNames(), std::vector<std::string>{"Anna"});
}

TEST_F(ProfileManagerTest, AMappingTheOptionsScreenSkipsIsSkippedInPlayToo)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    const fs::path config = folder.data("profiles/profile0/config_profile.xml");
    std::ofstream(config)
        << "<config><key_mapping>"
           "<mapping action=\"MoveForward\" key_code=\"17\" text_id=\"T\" customizer=\"true\"/>"
           "<mapping action=\"Heal\" key_code=\"3\" customizer=\"true\"/>"
           "<mapping action=\"EMP\" key_code=\"2\" text_id=\"T\"/>"
           "</key_mapping><mouse_mapping/></config>";
    // Picks up the file just written in place of the default bindings. "Heal" lacks a text_id and
    // "EMP" lacks the customizer flag, so "MoveForward" alone remains, and the options screen's
    // reader must come to the same result.
    ASSERT_TRUE(manager->applyKeyMapping());
    EXPECT_EQ(manager->getKeyMapping().keys, (std::vector<std::pair<std::string, int>>{{"MoveForward", 17}}));
    const auto options = OptionsSettings::readKeyBindings(config.string());
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].action, "MoveForward");
}

TEST_F(ProfileManagerTest, UnreadablePlayerFilesAreKeptBeside)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    const fs::path saves = folder.data("profiles/profile0/saves_profile.xml");
    const fs::path config = folder.data("profiles/profile0/config_profile.xml");
    // Cut off in the middle of a tag, as an interrupted write could leave it.
    std::ofstream(saves) << "<saves><save idSave=";
    std::ofstream(config) << "not xml at all";
    // Choosing the profile that is already current reads its files again, which is when the damage
    // is found. Selection still succeeds: the saves list comes up empty and the bindings fall back
    // to the defaults.
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    EXPECT_TRUE(manager->getSaves().empty());
    EXPECT_EQ(readFile(saves.string() + ".broken"), "<saves><save idSave=");
    EXPECT_EQ(readFile(config.string() + ".broken"), "not xml at all");
    // The same 13 actions that DefaultBindingsComeWithTheProfile lists.
    EXPECT_EQ(manager->getKeyMapping().keys.size(), 13u)
        << "the default bindings took the broken file's place";
    EXPECT_NE(manager->getMessage().find("config_profile.xml.broken"), std::string::npos)
        << manager->getMessage();

    const fs::path list = folder.data("profiles/profiles.xml");
    std::ofstream(list) << "<profiles><profile name=\"Anna\" folder=";
    // The list of profiles is read at the start, so this damage needs a new manager to be noticed.
    restart();
    EXPECT_TRUE(manager->getNames().empty());
    EXPECT_EQ(readFile(list.string() + ".broken"), "<profiles><profile name=\"Anna\" folder=");
    EXPECT_EQ(readFile(list), readFile(folder.data("default/profiles.xml")));
    EXPECT_NE(manager->getMessage().find("profiles.xml.broken"), std::string::npos) << manager->getMessage();
    EXPECT_TRUE(fs::exists(folder.data("profiles/profile0"))) << "the profile's folder is untouched";
}

TEST_F(ProfileManagerTest, FolderNamesFromTheListStayInsideProfiles)
{
    // Things a crafted list could reach.
    fs::create_directories(folder.root / "x");
    // These folders exist so that a deletion following a crafted path would have something to
    // remove and be noticed.
    fs::create_directories(folder.data("x/y"));
    fs::create_directories(folder.data("profiles/a/b"));
    fs::create_directories(folder.root / "victim");
    // Seen from "profiles", "../x" is the data folder's "x", "../../victim" lies beside the data
    // folder, and "." and the empty name mean "profiles" itself, where deleting would take every
    // profile. "a/b" stays inside but is not a single folder name.
    for (const char* crafted : {"../x", "/x/y", "a/b", "..", ".", "", "..\\victim", "../../victim"})
    {
        SCOPED_TRACE(crafted);
        // Built as an element and printed, so that TinyXML escapes the values.
        TiXmlElement profile("profile");
        profile.SetAttribute("name", "evil");
        profile.SetAttribute("folder", crafted);
        // Marked as current so that selectStoredCurrentProfile() has an entry to refuse.
        profile.SetAttribute("isCurrent", "true");
        TiXmlPrinter printer;
        profile.Accept(&printer);
        writeProfilesList(printer.CStr());
        restart();
        // Taken after the restart, so anything that loading does to the files is not counted as a
        // change.
        const auto before = snapshot();
        EXPECT_FALSE(manager->deleteProfile("evil"));
        EXPECT_NE(manager->getMessage().find("nothing was deleted"), std::string::npos)
            << manager->getMessage();
        EXPECT_FALSE(manager->selectStoredCurrentProfile());
        EXPECT_EQ(snapshot(), before);
        // The snapshot covers what is below "profiles", so the folders outside it need checks of
        // their own.
        EXPECT_TRUE(fs::exists(folder.root / "x"));
        EXPECT_TRUE(fs::exists(folder.data("x/y")));
        EXPECT_TRUE(fs::exists(folder.data("profiles/a/b")));
        EXPECT_TRUE(fs::exists(folder.root / "victim"));
    }
}

TEST_F(ProfileManagerTest, IdsAndIndexesAtTheEndOfTheRangeStillGiveANewestSaveThatLoads)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    const fs::path profile = folder.data("profiles/profile0");
    // Edited by hand: the largest id and the largest index a number can hold, and an id that
    // does not fit at all (left out).
    std::ofstream(profile / "saves_profile.xml")
        << "<saves>"
           "<save idSave=\"2147483647\" index=\"2147483647\" type_save=\"normal\" level_name=\"l\" "
           "save_file=\"save2147483647.xml\" date=\"\" time=\"\"/>"
           "<save idSave=\"0\" index=\"5\" type_save=\"normal\" level_name=\"l\" save_file=\"save0.xml\" "
           "date=\"\" time=\"\"/>"
           "<save idSave=\"2147483648\" index=\"6\" type_save=\"normal\" level_name=\"l\" "
           "save_file=\"save2147483648.xml\" date=\"\" time=\"\"/>"
           "</saves>";
    std::ofstream(profile / "save2147483647.xml") << "<level name=\"l\" marker=\"big\"/>";
    std::ofstream(profile / "save0.xml") << "<level name=\"l\" marker=\"zero\"/>";
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    // The entry with id 2147483648 is dropped, being one more than a 32-bit int can hold.
    ASSERT_EQ(manager->getSaves().size(), 2u);

    // Counting on from the largest id or index would overflow. The new save takes the free id 1,
    // and the indexes are renumbered from 0 in their old order: 5 becomes 0, 2147483647 becomes 1
    // and the quick save gets 2.
    ASSERT_TRUE(manager->quickSave(makeLevelState("level01", 7)));
    const fs::path index = profile / "saves_profile.xml";
    EXPECT_EQ(storedSaves(index),
              (std::vector<std::string>{"quicksave:1:2", "normal:2147483647:1", "normal:0:0"}));

    // Reading the list back shows that the renumbered order was stored and not just held in
    // memory.
    restart();
    ASSERT_TRUE(manager->selectStoredCurrentProfile());
    ASSERT_NE(manager->getQuickSave(), nullptr);
    EXPECT_STREQ(manager->getQuickSave()->Attribute("marker"), "7");
    EXPECT_EQ(manager->getNewestSave()->type, "quicksave");
}

TEST_F(ProfileManagerTest, LoadingABadSaveNamesTheFile)
{
    ASSERT_TRUE(manager->createProfile("Anna"));
    const fs::path profile = folder.data("profiles/profile0");
    std::ofstream(profile / "saves_profile.xml")
        << "<saves>"
           "<save idSave=\"0\" index=\"0\" type_save=\"normal\" level_name=\"l\" save_file=\"save0.xml\" "
           "date=\"\" time=\"\"/>"
           "<save idSave=\"1\" index=\"1\" type_save=\"normal\" level_name=\"l\" save_file=\"save1.xml\" "
           "date=\"\" time=\"\"/>"
           "<save idSave=\"2\" index=\"2\" type_save=\"normal\" level_name=\"l\" save_file=\"save2.xml\" "
           "date=\"\" time=\"\"/>"
           "<save idSave=\"3\" index=\"3\" type_save=\"normal\" level_name=\"l\" "
           "save_file=\"../../../x.xml\" date=\"\" time=\"\"/>"
           "<save idSave=\"4\" index=\"4\" type_save=\"quicksave\" level_name=\"l\" save_file=\"save4.xml\" "
           "date=\"\" time=\"\"/>"
           "</saves>";
    // save0.xml is missing; save4.xml is fine.
    std::ofstream(profile / "save1.xml") << "<level name=\"l\"><objects>";
    std::ofstream(profile / "save2.xml") << "<config/>";
    std::ofstream(profile / "save4.xml") << "<level name=\"l\" marker=\"4\"/>";
    // The profile is chosen after its files are in place, because that is when the list is read.
    ASSERT_TRUE(manager->setCurrentProfile("Anna"));
    // All five entries are listed, even those whose file is missing, damaged or badly named. A
    // save file is judged when it is loaded.
    ASSERT_EQ(manager->getSaves().size(), 5u);

    struct Case
    {
        int idSave;
        const char* inMessage;
    };
    for (const Case& c :
         {Case{0, "save0.xml\" cannot be loaded: it cannot be opened"},
          Case{1, "save1.xml\" cannot be loaded: it is not valid XML"},
          Case{2, "save2.xml\" cannot be loaded: it has the root element \"config\" instead of \"level\""},
          Case{3, "\"../../../x.xml\", which is not a plain file name"}})
    {
        // The search finds an entry because the list was just checked to hold all five ids, 0 to
        // 4. The two iterators come from separate calls, so getSaves() has to return a reference
        // to one list.
        const auto entry = std::find_if(manager->getSaves().begin(), manager->getSaves().end(),
                                        [&](const SaveInfo& s) { return s.idSave == c.idSave; });
        try
        {
            manager->loadSavedGame(*entry);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "save " << c.idSave << " loaded";
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
    // Entry 4 has the highest index and so comes first. It is also the quick save, and it loads
    // although its neighbours cannot.
    EXPECT_STREQ(manager->loadSavedGame(manager->getSaves().front())->Attribute("marker"), "4");
    EXPECT_STREQ(manager->getQuickSave()->Attribute("marker"), "4");
}

TEST(ProfileTexts, EveryBindingLabelIsInEveryLanguage)
{
    const fs::path data = fs::path(ZELVANE_SOURCE_DIR) / "content" / "data_DEMO";
    TiXmlDocument config;
    ASSERT_TRUE(config.LoadFile((data / "default" / "config_profile.xml").string().c_str()));
    // Starts with texts that the bindings do not mention; the loops below add the label of each
    // key and mouse binding.
    std::set<std::string> ids = {
        "Profile_Load",          "Profile_New", "Profile_Delete", "Profile_MessageNew",
        "Profile_DeleteMessage", "Ok",          "Cancel"};
    for (const char* list : {"key_mapping", "mouse_mapping"})
        for (auto* m = config.RootElement()->FirstChildElement(list)->FirstChildElement("mapping"); m;
             m = m->NextSiblingElement("mapping"))
            ids.insert(m->Attribute("text_id"));
    for (const char* language : {"english.xml", "german.xml"})
    {
        TiXmlDocument texts;
        ASSERT_TRUE(texts.LoadFile((data / "texts" / language).string().c_str())) << language;
        std::set<std::string> present;
        // An element without text does not count as present, so an empty translation is reported
        // as missing.
        for (auto* t = texts.RootElement()->FirstChildElement("text"); t; t = t->NextSiblingElement("text"))
            if (t->GetText())
                present.insert(t->Attribute("id"));
        // EXPECT inside the loop reports each missing text of a language in one run.
        for (const std::string& id : ids)
            EXPECT_TRUE(present.count(id)) << id << " missing in " << language;
    }
}

} // namespace
