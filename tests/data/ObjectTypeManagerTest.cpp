/*
 * Checks how object blueprints get from XML into typed lookups: small documents are written to the
 * test temp folder, loaded through ObjectTypeManager and read back as CrateType. The prototype
 * registered as "crate" is what the blueprint attribute of a type element selects, so registration
 * has to come before loading. One manager serves all the steps of a fixture test, so repeated
 * loads go into the same registry. Failures are judged by their message text, which makes the
 * wording part of the contract. The last two tests do without the fixture and cover the
 * text-to-code tables and the shipped data file.
 */
#include "core/Error.h"
#include "data/ObjectTypeManager.h"
#include "data/PropertySet.h"
#include "ingame/BlueprintClasses.h"
#include "data/Difficulty.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

// A blueprint class standing in for the game's own: one required key per view, a key
// chosen by difficulty and an optional key with a default.
class CrateType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    // Gives back an unloaded blueprint with the member defaults, which load then fills in. The
    // name passed here is what getName returns; "crate", the name of the prototype, comes back
    // from getKind.
    std::unique_ptr<ObjectType> create(const std::string& name) const override
    {
        return std::make_unique<CrateType>(name);
    }
    // Objects are outside this test: the registry only hands out blueprints.
    std::unique_ptr<GameObject> createObject(const std::string&) const override
    {
        // An accidental call shows up as an error rather than as a null object.
        throw GameError("not used");
    }
    // PropertySet::get throws on an absent key, so when several required keys are absent, the one
    // read first here is the one reported.
    void load(const TiXmlElement& element) override
    {
        const PropertySet properties = readProperties(element);
        meshName = properties.get("meshName").asString();
        readAIType(properties);
        readMaterial(properties);
        // The key depends on the difficulty set at load time: "maxHealth_easy" for 0, "maxHealth"
        // for 1 and "maxHealth_hard" for 2. The number is stored, so changing the difficulty later
        // has no effect until the next load.
        maxHealth = properties.get(difficultyKey("maxHealth")).asInt();
        // Asking has first is what makes the key optional, and without it the default of 10 would
        // never be used.
        if (properties.has("mass"))
            mass = properties.get("mass").asReal();
    }

    std::string meshName;
    int maxHealth = 0;
    float mass = 10;
};

std::string writeFile(const std::string& name, const std::string& contents)
{
    const std::string path = ::testing::TempDir() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone loads it. A file of the same name is overwritten.
    std::ofstream(path) << contents;
    return path;
}

// The properties are pasted in as ready-made XML. The kind can be changed so that a test can ask
// for a blueprint class that was never registered.
std::string crate(const std::string& name, const std::string& properties, const char* kind = "crate")
{
    return "<type name=\"" + name + "\" blueprint=\"" + kind + "\"><property_set>" + properties +
           "</property_set></type>";
}

// Nothing is escaped, so names and values must not contain quotes, ampersands or angle brackets.
// The leading std::string is needed because two character pointers cannot be joined with +.
std::string property(const char* name, const char* value)
{
    return std::string("<property name=\"") + name + "\" value=\"" + value + "\"/>";
}

// A crate built from this alone still lacks its health key, so each test adds the one it needs.
const std::string kCommon =
    property("meshName", "crate.mesh") + property("ai_type", "obstacle") + property("material", "wood");

class Blueprints : public ::testing::Test
{
protected:
    // The prototype's name matches the default kind in crate(). GoogleTest builds a new fixture
    // for each test, so every test starts with a new manager.
    Blueprints() { manager.registerPrototype(std::make_unique<CrateType>("crate")); }

    // The cast throws std::bad_cast if the blueprint has another class, which fails the test.
    // Fetch the reference again after a reload, since loading the same name replaces the
    // blueprint.
    const CrateType& blueprint(const std::string& name)
    {
        return dynamic_cast<const CrateType&>(manager.getBlueprint(name));
    }
    // A load that wrongly succeeds returns a marker that matches no expected message, so the
    // comparison fails with readable output. Exceptions other than GameError pass through and fail
    // the test by themselves.
    std::string loadError(const std::string& path)
    {
        try
        {
            manager.loadBlueprints(path);
        }
        catch (const GameError& e)
        {
            return e.what();
        }
        return "(no error)";
    }

    ObjectTypeManager manager;
};

} // namespace

TEST_F(Blueprints, LoadsInDocumentOrderAndALaterNameReplacesTheEarlier)
{
    // Three type elements carry two names, and the unknown element between them has to be passed
    // over. The second "small" leaves out mass on purpose: if it were written over the first, 2.5
    // would remain.
    const std::string path = writeFile(
        "types_replace.xml",
        "<object_types>" + crate("small", kCommon + property("maxHealth", "10") + property("mass", "2.5")) +
            "<comment_me/>" + crate("big", kCommon + property("maxHealth", "50")) +
            crate("small", property("meshName", "small2.mesh") + property("ai_type", "terrain") +
                               property("material", "metal") + property("maxHealth", "15")) +
            "</object_types>");
    manager.loadBlueprints(path);

    EXPECT_EQ(&ObjectTypeManager::getSingleton(), &manager);
    EXPECT_EQ(manager.getBlueprints().size(), 2u);
    const CrateType& small = blueprint("small");
    EXPECT_EQ(small.getName(), "small");
    EXPECT_EQ(small.getKind(), "crate");
    EXPECT_EQ(small.meshName, "small2.mesh");
    EXPECT_EQ(small.getAIType(), ObjectType::AITerrain);
    EXPECT_EQ(small.getMaterial(), "metal");
    EXPECT_EQ(small.maxHealth, 15);
    EXPECT_FLOAT_EQ(small.mass, 10); // the replaced blueprint's mass is gone with it
    EXPECT_EQ(blueprint("big").maxHealth, 50);
    EXPECT_EQ(blueprint("big").getAIType(), ObjectType::AIObstacle);
}

TEST_F(Blueprints, DifficultyChoosesTheKey)
{
    // One file holds all three keys, so the difficulty is the only thing that changes between the
    // passes.
    const std::string all =
        writeFile("types_difficulty.xml",
                  "<object_types>" +
                      crate("c", kCommon + property("maxHealth_easy", "5") + property("maxHealth", "10") +
                                     property("maxHealth_hard", "20")) +
                      "</object_types>");
    const struct
    {
        int difficulty;
        int health;
    } cases[] = {{0, 5}, {1, 10}, {2, 20}};
    for (const auto& c : cases)
    {
        // The difficulty has to be set before the load, because the key is chosen while the
        // blueprint is being read.
        manager.setDifficulty(c.difficulty);
        manager.loadBlueprints(all);
        EXPECT_EQ(blueprint("c").maxHealth, c.health) << "difficulty " << c.difficulty;
    }

    // Only the current difficulty's key is looked at.
    const std::string normalOnly = writeFile(
        "types_normal_only.xml", "<t>" + crate("c", kCommon + property("maxHealth", "10")) + "</t>");
    // The failed load must leave the manager usable, as the same file then loads at Normal. Its
    // root is called "t", so the name of the root element plays no part.
    manager.setDifficulty(Difficulty::Hard);
    EXPECT_THAT(loadError(normalOnly), ::testing::StartsWith("Property \"maxHealth_hard\" doesn't exist"));
    manager.setDifficulty(Difficulty::Normal);
    manager.loadBlueprints(normalOnly);
    EXPECT_EQ(blueprint("c").maxHealth, 10);
}

TEST_F(Blueprints, ErrorsNameTheFileTheBlueprintAndTheProblem)
{
    const struct
    {
        const char* file;
        std::string body;
        std::string message; // followed by " (in <path>, <where>)"
        // The blueprint's name if it has one, otherwise its position counted from 1: in the last
        // case a valid "a" comes first, so the nameless element is number 2.
        const char* where;
    } cases[] = {
        {"types_unknown_kind.xml", crate("gun_a", kCommon, "turret"),
         "\"turret\" type blueprint doesn't exist", "type \"gun_a\""},
        {"types_missing_key.xml",
         crate("c", property("meshName", "m") + property("ai_type", "x") + property("maxHealth", "1")),
         "Property \"material\" doesn't exist", "type \"c\""},
        {"types_bad_value.xml", crate("c", kCommon + property("maxHealth", "lots")),
         "Property \"maxHealth\" has the malformed value \"lots\" (expected an integer)", "type \"c\""},
        {"types_no_set.xml", "<type name=\"c\" blueprint=\"crate\"/>",
         "\"type\" element has no \"property_set\" child", "type \"c\""},
        {"types_no_kind.xml", "<type name=\"c\"/>", "\"type\" element has no \"blueprint\" attribute",
         "type \"c\""},
        {"types_no_name.xml",
         crate("a", kCommon + property("maxHealth", "1")) + "<type blueprint=\"crate\"/>",
         "\"type\" element has no \"name\" attribute", "\"type\" element number 2"},
    };
    for (const auto& c : cases)
    {
        const std::string path = writeFile(c.file, "<object_types>" + c.body + "</object_types>");
        EXPECT_EQ(loadError(path), c.message + " (in " + path + ", " + c.where + ")") << c.file;
    }

    // No place is appended here, as the path is already in the message and no element was reached.
    const std::string missing = ::testing::TempDir() + "/no_such_types.xml";
    EXPECT_EQ(loadError(missing), "\"" + missing + "\" cannot be opened");
}

TEST_F(Blueprints, LookupsOfUnknownNamesThrowTheirMessages)
{
    try
    {
        manager.getBlueprint("ghost");
        // FAIL leaves the test at once, so the checks further down are not run after a lookup that
        // should have thrown.
        FAIL() << "no error";
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "\"ghost\" object type doesn't exist");
    }
    try
    {
        manager.createBlueprint("ghost_kind", "x");
        FAIL() << "no error";
    }
    catch (const GameError& e)
    {
        EXPECT_STREQ(e.what(), "\"ghost_kind\" type blueprint doesn't exist");
    }
    // A known kind yields a blueprint with the requested name, not the prototype's.
    EXPECT_EQ(manager.createBlueprint("crate", "fresh")->getName(), "fresh");
}

TEST(ObjectType, CodesFromTexts)
{
    // The two tables are independent but tried with the same texts. Unknown text gives 4 for the
    // AI type and 0 for the collision type. Matching is exact: "Terrain" gives 4, and the spelling
    // with a double l is the one that gives 3.
    const struct
    {
        const char* text;
        int aiType;
        int colType;
    } cases[] = {{"player", 0, 0},    {"enemy", 1, 0},    {"obstacle", 2, 0}, {"terrain", 3, 0},
                 {"AI", 4, 0},        {"", 4, 0},         {"tree_col", 4, 1}, {"box", 4, 2},
                 {"cyllinder", 4, 3}, {"cylinder", 4, 0}, {"Terrain", 4, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ObjectType::aiTypeFromText(c.text), c.aiType) << '"' << c.text << '"';
        EXPECT_EQ(ObjectType::colTypeFromText(c.text), c.colType) << '"' << c.text << '"';
    }
}

TEST(ShippedBlueprints, TheDemoBlueprintFileLoads)
{
    ObjectTypeManager manager;
    // The classes must be registered before the load, since a kind without a prototype is an
    // error.
    registerBlueprintClasses(manager);
    EXPECT_NO_THROW(manager.loadBlueprints(std::string(ZELVANE_DATA_DIR) + "/levels/object_types.xml"));
}
