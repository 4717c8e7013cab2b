// The shipped effect data: both files load, every name they use exists, the effects the
// game plays by fixed name are there, and every particle material has the texture unit the
// code resets.
#include "EffectsScene.h"
#include "effects/DynamicLight.h"
#include "effects/SpecialEffectLibrary.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace Tarvek;
namespace fs = std::filesystem;

namespace
{

const fs::path kData = ZELVANE_DATA_DIR;

// The text of every material block of the shipped scripts, by name (read as text: a
// headless Ogre cannot parse texture units).
std::map<std::string, std::string> materialBlocks()
{
    std::map<std::string, std::string> blocks;
    for (const auto& entry : fs::directory_iterator(kData / "materials"))
    {
        if (entry.path().extension() != ".material")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        // A header counts only right after a line break, so indented text or a mention in the
        // middle of a line is not taken for one.
        size_t at = 0;
        while ((at = all.find("\nmaterial ", at)) != std::string::npos)
        {
            // Ten is the length of the search text: the line break, the eight letters of the
            // keyword and the space.
            const size_t nameStart = at + 10;
            const size_t nameEnd = all.find_first_of(" \t\r\n", nameStart);
            const size_t next = all.find("\nmaterial ", nameEnd);
            // For the last block next is npos, and the count is then so large that substr stops at
            // the end of the text. A name that occurs twice keeps the block read later.
            blocks[all.substr(nameStart, nameEnd - nameStart)] = all.substr(nameEnd, next - nameEnd);
            // Going on from the end of the name leaves the line break of the next header ahead,
            // where the search needs it.
            at = nameEnd;
        }
    }
    return blocks;
}

// Technique 0, pass 0 has texture unit 0: the first texture unit comes before any second
// pass or technique.
bool hasTextureUnitZero(const std::string& block)
{
    // This is a plain text search, not a parser, so the words count wherever they occur in the
    // block.
    const size_t unit = block.find("texture_unit");
    const size_t firstPass = block.find("pass");
    if (unit == std::string::npos || firstPass == std::string::npos || firstPass > unit)
        return false;
    // Adding 4 steps over the word just found. A second technique brings its own pass, so this one
    // search covers both: in "pass { } pass { texture_unit" the second pass comes before the unit,
    // and the result is false.
    const size_t secondPass = block.find("pass", firstPass + 4);
    return secondPass == std::string::npos || unit < secondPass;
}

// The shipped particle scripts, and the meshes whose animations the effects file is checked
// against as it loads.
struct EffectsData
{
    EffectsData()
    {
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        resources.addResourceLocation((kData / "particles").string(), "FileSystem", "EffectsData");
        resources.addResourceLocation((kData / "meshes").string(), "FileSystem", "EffectsData");
        // Both locations have to be added before this call, because it parses the scripts found
        // there and so creates the particle templates.
        resources.initialiseResourceGroup("EffectsData");
    }
};

class EffectsContentTest : public ::testing::Test
{
protected:
    // Members are built in the order of declaration, and that order matters. The scene must come
    // first because the data struct uses Ogre's resource singleton, and the data must precede the
    // effects library, which checks its file against the meshes while loading.
    TestSupport::EffectsScene world{false};
    EffectsData data;
    SpecialEffectLibrary effects{(kData / "levels/special_effects.xml").string()};
    DynamicLightLibrary lights{(kData / "levels/dyn_lights.xml").string()};
    std::map<std::string, std::string> materials = materialBlocks();
};

TEST_F(EffectsContentTest, EveryNameAnEffectUsesExists)
{
    for (const auto& [name, effect] : effects.getDefinitions())
    {
        SCOPED_TRACE(name);
        // Items must be listed by ascending start time. Starting from 0 also rules out a negative
        // time for the first one.
        float lastStart = 0.0f;
        for (const SFXItemDef& item : effect->items)
        {
            EXPECT_GE(item.startTime, lastStart);
            lastStart = item.startTime;
            if (item.type == "particle_system")
            {
                EXPECT_NE(
                    Ogre::ParticleSystemManager::getSingleton().getTemplate(item.particleSystemTemplate),
                    nullptr)
                    << item.particleSystemTemplate;
            }
            else if (item.type == "light")
            {
                // A missing definition makes getDefinition throw, so the lookup itself is the
                // check.
                EXPECT_NO_THROW(lights.getDefinition(item.lightName));
            }
            else if (item.type == "mesh" || item.type == "physics_mesh")
            {
                EXPECT_TRUE(fs::exists(kData / "meshes" / item.meshName)) << item.meshName;
            }
            // A separate test, not another branch, because a physics mesh needs its mesh file and
            // its material.
            if (item.type == "physics_mesh")
            {
                EXPECT_EQ(materials.count(item.materialName), 1u) << item.materialName;
            }
        }
    }
}

TEST_F(EffectsContentTest, EffectsPlayedByFixedNames)
{
    struct Case
    {
        std::string name;
        bool stoppedByCode; // must be endless, built from endless particle pieces
    };
    const Case cases[] = {{"player_use_ce", true},
                          {"enemy_emp", true},
                          {"massive_destruction_effect", false},
                          {"emp", false},
                          {"heal", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // ASSERT ends the test here, so find is never asked for an effect that is absent.
        ASSERT_TRUE(effects.has(c.name));
        const SpecialEffectDef& def = effects.find(c.name);
        // The flag is checked both ways: effects stopped by code must be endless, and the others
        // must end by themselves.
        EXPECT_EQ(def.endless, c.stoppedByCode);
        if (c.stoppedByCode)
            for (const SFXItemDef& item : def.items)
            {
                EXPECT_EQ(item.type, "particle_system");
                EXPECT_TRUE(item.endless);
            }
    }
    Ogre::ParticleSystem* stream =
        Ogre::ParticleSystemManager::getSingleton().getTemplate("absorbe_cyber_energy");
    ASSERT_NE(stream, nullptr);
    // Emitter 0 is read next, so the test stops here if the template has none.
    ASSERT_GT(stream->getNumEmitters(), 0);
    EXPECT_GT(stream->getEmitter(0)->getParticleVelocity(), 0.0f);
}

TEST_F(EffectsContentTest, EveryParticleMaterialHasTextureUnitZero)
{
    auto templates = Ogre::ParticleSystemManager::getSingleton().getTemplateIterator();
    // Counts the templates really examined. Without the final check, an empty list or one where
    // everything is skipped would pass unnoticed.
    int checked = 0;
    while (templates.hasMoreElements())
    {
        Ogre::ParticleSystem* system = templates.getNext();
        // Templates with this material are left out and do not add to the count.
        if (system->getMaterialName() == "Test/Particle")
            continue;
        SCOPED_TRACE(system->getName());
        auto material = materials.find(system->getMaterialName());
        // Ends the test before the iterator is dereferenced if no shipped script defines the
        // material.
        ASSERT_NE(material, materials.end()) << system->getMaterialName();
        EXPECT_TRUE(hasTextureUnitZero(material->second));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
