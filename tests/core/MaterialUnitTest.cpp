/*
 * Checks the lookup of a texture unit by pass and unit number in a material's first technique.
 * findTextureUnit answers null for whatever is absent, while requireTextureUnit throws an error
 * that names the material and its use.
 */
#include "core/Error.h"
#include "core/MaterialUnit.h"
#include "support/HeadlessOgre.h"

#include <gtest/gtest.h>

using namespace Tarvek;

// A material script with a misspelt "technique" or a missing pass leaves the material
// short of what the code drives; Ogre's own accessors assert on the missing index.
TEST(MaterialUnit, FindsOnlyUnitsTheMaterialHas)
{
    TestSupport::HeadlessOgre ogre;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr empty = materials.create("test/no_technique", Ogre::RGN_DEFAULT);
    // A new material starts with a technique and a pass from Ogre's defaults, so the bare one has
    // to be made by removing them.
    empty->removeAllTechniques();
    Ogre::MaterialPtr onePass = materials.create("test/one_pass", Ogre::RGN_DEFAULT);
    Ogre::TextureUnitState* unit = onePass->getTechnique(0)->getPass(0)->createTextureUnitState();

    struct Case
    {
        Ogre::MaterialPtr material;
        unsigned short pass, unit;
        Ogre::TextureUnitState* expected;
    } cases[] = {
        {Ogre::MaterialPtr(), 0, 0, nullptr},
        {empty, 0, 0, nullptr},
        {onePass, 0, 0, unit},
        {onePass, 0, 1, nullptr},
        {onePass, 1, 0, nullptr},
    };
    // With one pass holding one unit, index 1 is the first one past the end for both, which
    // catches a bound that is off by one.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, findTextureUnit(c.material, c.pass, c.unit))
            << "pass " << c.pass << " unit " << c.unit;

    try
    {
        // The pass and unit numbers differ, so the message would show it if they were swapped.
        requireTextureUnit(empty, 1, 0, "the minimap's picture");
        FAIL() << "a material without techniques was accepted";
    }
    catch (const GameError& error)
    {
        EXPECT_STREQ(
            "The material \"test/no_technique\" (the minimap's picture) needs texture unit 0 in pass 1 of "
            "its first technique",
            error.what());
    }
    EXPECT_EQ(unit, &requireTextureUnit(onePass, 0, 0, "a fade"));
}
