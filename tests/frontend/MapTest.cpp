// The campaign's rules without a window: sectors in order, done and locked missions, the
// progress saved and restored, the difficulty and a finished campaign kept in the profile.
#include "frontend/Map.h"

#include "ErrorOf.h"
#include "XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Tarvek;
using testing::HasSubstr;

namespace
{

namespace fs = std::filesystem;

// Builds all the identifiers from the name, so expected values can be worked out in the tests:
// mission "d" has the folder "d", the button "btn_d" and the briefing "Brief_d".
std::string missionXml(const std::string& name)
{
    return "<level name=\"" + name + "\" folder=\"" + name + "\" GUI_id=\"btn_" + name +
           "\" text_id_fantasy_name=\"Name_" + name + "\" text_id_details=\"Details_" + name +
           "\" text_id_resume_details=\"Brief_" + name + "\" text_id_secondary_details=\"\" />";
}

// Three sectors: s1 with a and b, s2 with c, s3 with d and e.
const std::string kCampaign = "<sectors>"
                              "<sector name=\"s1\" GUI_id=\"S1\" comic_name=\"Comic1\">" +
                              missionXml("a") + missionXml("b") +
                              "</sector>"
                              "<sector name=\"s2\" GUI_id=\"S2\" comic_name=\"\">" +
                              missionXml("c") +
                              "</sector>"
                              "<sector name=\"s3\" GUI_id=\"S3\">" +
                              missionXml("d") + missionXml("e") + "</sector></sectors>";

// A scratch directory named after the process, so test processes running side by side do not meet.
// Two of these alive in one process would share the path, and the first one destroyed would delete
// the other's files.
struct Folder
{
    fs::path root = fs::temp_directory_path() / ("zelvane_map_" + std::to_string(::getpid()));
    Folder()
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Folder() { fs::remove_all(root); }
    std::string write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is handed out.
        std::ofstream(root / name) << text;
        return (root / name).string();
    }
    // A file that cannot be opened gives an empty string, not an error.
    std::string read(const std::string& name) const
    {
        std::ifstream in(root / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The test framework builds a new fixture for each test, so each starts with an empty folder and
// an untouched campaign.
struct Campaign : testing::Test
{
    // Declared before map, whose initialiser writes map.xml into this folder. It is also destroyed
    // after map.
    Folder folder;
    std::unique_ptr<Map> map = std::make_unique<Map>(folder.write("map.xml", kCampaign), "/data/levels");

    // "s1:C[a=A b=D] s2:A[c=L] ..." : sector and mission states in file order.
    std::string states() const
    {
        // Indexed by the number behind each state, so the letters must stay in the order of Map's
        // enumerators. A state added there needs a letter here, or the lookup runs past the array.
        const char* sectorLetter[] = {"A", "C", "D"};
        const char* missionLetter[] = {"L", "A", "D"};
        std::string out;
        for (const Map::Sector& sector : map->getSectors())
        {
            out += (out.empty() ? "" : " ") + sector.name + ":" + sectorLetter[int(sector.state)] + "[";
            // The space is left out before the mission named like the sector's first one, which
            // works because mission names do not repeat.
            for (const Map::Mission& mission : sector.missions)
                out += (mission.name == sector.missions.front().name ? "" : " ") + mission.name + "=" +
                       missionLetter[int(mission.state)];
            out += "]";
        }
        return out;
    }

    // The campaign of another run (there is one at a time).
    Map& reopen()
    {
        // Without this reset the new Map would be built while the old one still exists, as the
        // assignment drops the old one only afterwards. References from an earlier reopen() are
        // dead from here on.
        map.reset();
        map = std::make_unique<Map>(folder.write("map.xml", kCampaign), "/data/levels");
        return *map;
    }

    // The parsed document ends with this function, so nothing may point into it afterwards. The
    // assertion leaves only this helper when the text does not parse; the calling test goes on.
    void restore(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        ASSERT_TRUE(doc.RootElement()) << xml;
        map->deserialize(*doc.RootElement());
    }
};

} // namespace

TEST_F(Campaign, ReadsSectorsAndMissionsInFileOrderAndStartsAtTheFirstSector)
{
    // Only the current sector's missions are open. The later sectors show A for themselves, but
    // their missions are still locked.
    EXPECT_EQ(states(), "s1:C[a=A b=A] s2:A[c=L] s3:A[d=L e=L]");
    const Map::Mission* d = map->findMission("d");
    ASSERT_TRUE(d);
    // The mission's folder is joined to the levels folder given to the constructor.
    EXPECT_EQ(d->folder, "/data/levels/d");
    EXPECT_EQ(d->guiId, "btn_d");
    EXPECT_EQ(d->briefingId, "Brief_d");
    EXPECT_EQ(map->getSectors()[0].comicName, "Comic1");
    // s3 has no comic_name attribute at all, while s2 has an empty one; the missing attribute
    // reads as an empty name.
    EXPECT_EQ(map->getSectors()[2].comicName, "");
    EXPECT_EQ(map->getDifficulty(), Map::kNormal);
    EXPECT_FALSE(map->isCampaignFinished());
}

TEST_F(Campaign, RestoresProgressFromTheSavedElement)
{
    struct Case
    {
        const char* what;
        std::string saved;
        std::string states;
        bool finished;
    };
    // The element holds just the current sector and the missions done in it; the rest follows from
    // the file order. With "s3" and "e" saved, s1 and s2 come back done, d is open and e is done.
    const std::vector<Case> cases = {
        {"the first sector, nothing done", "<map><current_sector name=\"s1\"/></map>",
         "s1:C[a=A b=A] s2:A[c=L] s3:A[d=L e=L]", false},
        {"a later sector with a done mission",
         "<map><current_sector name=\"s3\"><complete_level name=\"e\"/></current_sector></map>",
         "s1:D[a=D b=D] s2:D[c=D] s3:C[d=A e=D]", false},
        {"done names of other sectors are ignored",
         "<map><current_sector name=\"s2\"><complete_level name=\"a\"/></current_sector></map>",
         "s1:D[a=D b=D] s2:C[c=A] s3:A[d=L e=L]", false},
        {"no current sector: the campaign is finished", "<map/>", "s1:D[a=D b=D] s2:D[c=D] s3:D[d=D e=D]",
         true},
        // A save of another campaign must not lock every mission.
        {"an unknown sector starts the campaign again",
         "<map><current_sector name=\"elsewhere\"><complete_level name=\"a\"/></current_sector></map>",
         "s1:C[a=A b=A] s2:A[c=L] s3:A[d=L e=L]", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Everything is done at this point, so a case passes only if the second restore also sets
        // missions back to open or locked.
        restore("<map/>"); // from a finished campaign each time
        restore(c.saved);
        EXPECT_EQ(states(), c.states);
        EXPECT_EQ(map->isCampaignFinished(), c.finished);
    }
}

TEST_F(Campaign, CompletingMissionsMovesThroughTheSectorsToTheEnd)
{
    struct Step
    {
        const char* complete;
        std::string states;
        std::string saved;
    };
    // The steps run on one map and build on each other. After "b", completing "a" finishes s1, so
    // s2 becomes current and its mission c opens. A name the campaign does not have changes
    // nothing.
    const std::vector<Step> steps = {
        {"b", "s1:C[a=A b=D] s2:A[c=L] s3:A[d=L e=L]",
         "<map><current_sector name=\"s1\"><complete_level name=\"b\" /></current_sector></map>"},
        {"unknown", "s1:C[a=A b=D] s2:A[c=L] s3:A[d=L e=L]",
         "<map><current_sector name=\"s1\"><complete_level name=\"b\" /></current_sector></map>"},
        {"a", "s1:D[a=D b=D] s2:C[c=A] s3:A[d=L e=L]", "<map><current_sector name=\"s2\" /></map>"},
        {"c", "s1:D[a=D b=D] s2:D[c=D] s3:C[d=A e=A]", "<map><current_sector name=\"s3\" /></map>"},
        {"d", "s1:D[a=D b=D] s2:D[c=D] s3:C[d=D e=A]",
         "<map><current_sector name=\"s3\"><complete_level name=\"d\" /></current_sector></map>"},
        {"e", "s1:D[a=D b=D] s2:D[c=D] s3:D[d=D e=D]", "<map />"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.complete);
        map->completeMission(step.complete);
        EXPECT_EQ(states(), step.states);
        // The list of done missions starts afresh with each sector: once s2 is current, a and b
        // are no longer written. A finished campaign is written as a bare map element, the same
        // form that reads back as finished.
        EXPECT_EQ(TestKit::xmlText(*map->serialize()), step.saved);
        EXPECT_EQ(map->isCampaignFinished(), step.saved == "<map />");
    }
    // c is not named in the final saved text; it counts as done because its sector is.
    EXPECT_TRUE(map->isMissionComplete("c"));
    EXPECT_FALSE(map->isMissionComplete("unknown"));
}

TEST_F(Campaign, SavedProgressComesBackInAnotherRun)
{
    map->completeMission("a");
    map->completeMission("b");
    map->completeMission("d"); // locked yet: done all the same, and kept in its sector
    const std::unique_ptr<TiXmlElement> saved = map->serialize();
    // Another element stands before the progress, so restoreFromSave has to find its own among the
    // children. InsertEndChild stores a copy, which leaves the saved element intact for the
    // comparisons below.
    TiXmlElement save("level");
    save.InsertEndChild(TiXmlElement("triggers"));
    save.InsertEndChild(*saved);

    // The old Map is gone after this call, but the saved element has its own owner and can still
    // be compared.
    Map& other = reopen();
    other.restoreFromSave(save);
    EXPECT_EQ(TestKit::xmlText(*other.serialize()), TestKit::xmlText(*saved));
    // b was finished with s1, while c belongs to the sector that became current and is still to be
    // played.
    EXPECT_TRUE(other.isMissionComplete("b"));
    EXPECT_FALSE(other.isMissionComplete("c"));

    // A save without the element leaves the progress alone.
    other.restoreFromSave(TiXmlElement("level"));
    EXPECT_EQ(TestKit::xmlText(*other.serialize()), TestKit::xmlText(*saved));
}

TEST_F(Campaign, DisplayNamesOfMissions)
{
    EXPECT_EQ(map->getDisplayNameId("c"), "Name_c");
    // An unknown mission is an error here, unlike in completeMission, which ignores it, and
    // isMissionComplete, which answers false.
    EXPECT_EQ(TestKit::errorOf([this] { map->getDisplayNameId("level99"); }), "level99 doesn't exist");
}

TEST_F(Campaign, ProfileGivesProgressAndDifficultyAndKeepsTheChosenOne)
{
    // The difficulty is stored as a number: 2 reads as kHard here, and 0 reads as kEasy in the
    // finished campaign's test.
    const std::string file = folder.write(
        "map_profile.xml", "<map><current_sector name=\"s2\"/><current_difficulty value=\"2\"/></map>");
    map->loadProfile(file);
    EXPECT_EQ(map->getMessage(), "");
    EXPECT_EQ(map->getDifficulty(), Map::kHard);
    EXPECT_EQ(states(), "s1:D[a=D b=D] s2:C[c=A] s3:A[d=L e=L]");

    // The progress of play does not change the profile's file; the difficulty does.
    map->completeMission("c");
    // Play has reached s3 in memory by now, so this write would show it if the difficulty were
    // saved along with the current progress.
    ASSERT_TRUE(map->setDifficulty(Map::kEasy));
    EXPECT_EQ(map->getDifficulty(), Map::kEasy);
    Map& again = reopen();
    again.loadProfile(file);
    EXPECT_EQ(again.getDifficulty(), Map::kEasy);
    // Still s2, as the file had it, and not the s3 reached in play.
    EXPECT_EQ(TestKit::xmlText(*again.serialize()), "<map><current_sector name=\"s2\" /></map>");
}

// Without an autosave after the last mission, Continue would open that mission again.
TEST_F(Campaign, AFinishedCampaignIsKeptInTheProfile)
{
    const std::string file = folder.write(
        "map_profile.xml", "<map><current_sector name=\"s3\"/><current_difficulty value=\"0\"/></map>");
    map->loadProfile(file);
    map->completeMission("d");
    // The second argument is the newest save at the moment of the finish. It is kept with the
    // finish, and isSaveAfterFinish compares later saves against it.
    map->completeMission("e", "save3.xml 12:00");
    ASSERT_TRUE(map->isCampaignFinished());

    // Nothing but completeMission ran since the profile was loaded, so the finish found below was
    // written to the file by that call.
    Map& again = reopen();
    again.loadProfile(file);
    EXPECT_TRUE(again.isCampaignFinished());
    EXPECT_TRUE(again.isFinishedInProfile());
    EXPECT_EQ(again.getDifficulty(), Map::kEasy);
    // The newest save of the finish is not newer than it; any other save is; none is not.
    EXPECT_FALSE(again.isSaveAfterFinish("save3.xml 12:00"));
    EXPECT_TRUE(again.isSaveAfterFinish("save3.xml 12:05"));
    EXPECT_FALSE(again.isSaveAfterFinish(""));

    // A finished profile starts over at the first sector, in memory and on disk.
    ASSERT_TRUE(again.restartCampaign());
    // states() reads the fixture's map, which is the same object that again refers to.
    EXPECT_EQ(states(), "s1:C[a=A b=A] s2:A[c=L] s3:A[d=L e=L]");
    // Ends the life of the object behind again, so only restarted may be used below.
    Map& restarted = reopen();
    restarted.loadProfile(file);
    EXPECT_FALSE(restarted.isCampaignFinished());
    EXPECT_FALSE(restarted.isFinishedInProfile());
    // Starting over clears the progress and the finish but keeps the chosen difficulty.
    EXPECT_EQ(restarted.getDifficulty(), Map::kEasy);
    EXPECT_EQ(TestKit::xmlText(*restarted.serialize()), "<map><current_sector name=\"s1\" /></map>");
}

TEST_F(Campaign, AnUnreadableProfileFileIsKeptAsideAndANewCampaignStarts)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"malformed", "<map><current_sector", "is not valid XML"},
        {"another root", "<campaign/>", "has the root element \"campaign\""},
        {"missing", nullptr, "cannot be opened"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Empties the folder so that a ".broken" file from the case before cannot decide this one.
        // The campaign file goes too, which does no harm: the living map has read it, and reopen()
        // writes it again.
        fs::remove_all(folder.root);
        fs::create_directories(folder.root);
        const std::string file = (folder.root / "map_profile.xml").string();
        if (c.text)
            folder.write("map_profile.xml", c.text);
        // Marks the campaign as finished first, so the fresh start checked below has to come from
        // loadProfile.
        restore("<map/>");
        map->loadProfile(file);
        EXPECT_THAT(map->getMessage(), HasSubstr(file));
        EXPECT_THAT(map->getMessage(), HasSubstr(c.problem));
        EXPECT_EQ(states(), "s1:C[a=A b=A] s2:A[c=L] s3:A[d=L e=L]");
        // From the second case on, the map comes from the previous round with kHard loaded, so
        // loadProfile must also put the difficulty back.
        EXPECT_EQ(map->getDifficulty(), Map::kNormal);
        // Only a file that was there can be set aside; for the missing profile no ".broken" file
        // may appear.
        EXPECT_EQ(fs::exists(file + ".broken"), c.text != nullptr);
        if (c.text)
        {
            EXPECT_EQ(folder.read("map_profile.xml.broken"), c.text);
        }
        // Choosing a difficulty writes a good file again.
        ASSERT_TRUE(map->setDifficulty(Map::kHard));
        // A new Map that loads without a message proves the rewritten file is readable, also where
        // there was no file before.
        Map& again = reopen();
        again.loadProfile(file);
        EXPECT_EQ(again.getMessage(), "");
        EXPECT_EQ(again.getDifficulty(), Map::kHard);
    }
}

// Uses its own Folder instead of the Campaign fixture, which would already hold a Map while the
// cases try to build theirs.
TEST(CampaignFile, ABrokenCampaignIsRefusedNamingTheFileAndThePlace)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"malformed", "<sectors><sector", "is not valid XML"},
        {"another root", "<campaign/>", "has the root element \"campaign\""},
        {"no sector", "<sectors/>", "has no \"sector\" element"},
        {"a sector without missions", "<sectors><sector name=\"s1\" GUI_id=\"S1\"/></sectors>",
         "The sector has no \"level\" element (in "},
        {"a missing attribute",
         "<sectors><sector name=\"s1\" GUI_id=\"S1\"><level name=\"a\" folder=\"a\"/></sector></sectors>",
         "element has no \"text_id_fantasy_name\" attribute"},
        {"a mission twice",
         "<sectors><sector name=\"s1\" GUI_id=\"S1\">" + missionXml("a") + missionXml("a") +
             "</sector></sectors>",
         "The mission is listed twice (in "},
        {"a folder leaving the levels",
         "<sectors><sector name=\"s1\" GUI_id=\"S1\">"
         "<level name=\"a\" folder=\"../a\" GUI_id=\"b\" text_id_fantasy_name=\"n\" text_id_details=\"d\" "
         "text_id_resume_details=\"r\"/></sector></sectors>",
         "leaves its folder"},
    };
    Folder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same map.xml, so the path looked for in the error stays the
        // same while the text changes.
        const std::string file = folder.write("map.xml", c.text);
        // The Map lives only inside the lambda, so one that was built against expectation is gone
        // before the next case, and its empty error text fails the checks.
        const std::string error = TestKit::errorOf([&] { Map map(file, "/levels"); });
        EXPECT_THAT(error, HasSubstr(file));
        EXPECT_THAT(error, HasSubstr(c.problem));
    }
}
