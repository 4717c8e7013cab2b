// Dynamic lights: the definitions file, instances and their colour key frames.
#include "ErrorOf.h"
#include "TestFiles.h"
#include "core/Error.h"
#include "HeadlessOgre.h"
#include "core/LevelContext.h"
#include "effects/DynamicLight.h"
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// Each light exercises a different part of the format. "flash" has every block and keys at 0, 1
// and 3, "beam" has no colours, and "sun" has neither colours nor a direction, so the defaults
// show. "weird" has an unknown type, which the library accepts on loading and createLight refuses
// later.
const char* const kLights = R"(<dyn_lights>
  <light name="flash" type="omni" castShadows="true">
    <colours diffuse="1 0.8 0.5 1" specular="0.5 0.5 0.5 1"/>
    <attenuation range="900" constant="1" linear="0.002" quadratic="0.00001"/>
    <animation start_time="0" life_time="1">
      <key_frame time="0" diffuse="1 1 1 1"/>
      <key_frame time="1" diffuse="1 0 0 1"/>
      <key_frame time="3" diffuse="0 0 0 1"/>
    </animation>
  </light>
  <light name="beam" type="spot" castShadows="no">
    <direction value="0 -2 0"/>
    <spotlight_range inner_angle="20" outer_angle="40" falloff="2"/>
  </light>
  <light name="sun" type="directional" castShadows="false"/>
  <light name="weird" type="laser" castShadows="false"/>
</dyn_lights>)";

class DynamicLightTest : public ::testing::Test
{
protected:
    // The file must exist before the library reads it, and the library must be in the context
    // before a light is made. The manager member is already built when this body runs, so it
    // cannot need the definitions until createLight is called.
    DynamicLightTest()
    {
        TestFiles::writeAll(dir.path / "dyn_lights.xml", kLights);
        library = std::make_unique<DynamicLightLibrary>((dir.path / "dyn_lights.xml").string());
        context.provide(*library);
    }
    TestFiles::TempDir dir{"zelvane_lights"};
    TestSupport::HeadlessOgre ogre;
    std::unique_ptr<DynamicLightLibrary> library;
    // The level's definitions, as the manager finds them.
    LevelContext context;
    // Declared last and therefore destroyed first, while the scene manager and the context passed
    // to it still exist.
    DynamicLightManager manager{*ogre.sceneManager, context};
};

TEST_F(DynamicLightTest, DefinitionsBecomeHiddenOgreLights)
{
    const DynamicLightDef& flash = library->getDefinition("flash");
    EXPECT_TRUE(flash.castShadows);
    EXPECT_EQ(flash.diffuse, Ogre::ColourValue(1, 0.8f, 0.5f, 1));
    ASSERT_TRUE(flash.animation);
    EXPECT_EQ(flash.animation->keyFrames.size(), 3u);
    // A light without a colours element is white.
    EXPECT_EQ(library->getDefinition("sun").diffuse, Ogre::ColourValue::White);

    Ogre::Light* omni = manager.createLight("flash", "SFXLight_1").getLight();
    EXPECT_EQ(omni->getType(), Ogre::Light::LT_POINT);
    // New lights start hidden, so whoever creates one has to show it.
    EXPECT_FALSE(omni->isVisible());
    EXPECT_TRUE(omni->getCastShadows());
    EXPECT_EQ(omni->getAttenuationRange(), 900.0f);
    EXPECT_EQ(omni->getAttenuationQuadric(), 0.00001f);
    Ogre::Light* spot = manager.createLight("beam", "SFXLight_2").getLight();
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    // The file gives the angle in degrees. The tolerance absorbs the rounding of the conversion to
    // radians.
    EXPECT_NEAR(spot->getSpotlightOuterAngle().valueRadians(), Ogre::Degree(40).valueRadians(), 1e-5f);
    EXPECT_EQ(spot->getSpotlightFalloff(), 2.0f);
    // The file says "0 -2 0", so a direction is brought to length 1 on the way to Ogre.
    EXPECT_EQ(spot->getDirection(), Ogre::Vector3::NEGATIVE_UNIT_Y);
    Ogre::Light* sun = manager.createLight("sun", "SFXLight_3").getLight();
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(sun->getDirection(), Ogre::Vector3::NEGATIVE_UNIT_Z); // none given: the node's -Z

    // Destroying a light removes it from the Ogre scene as well as from the manager's own list,
    // leaving two of three.
    manager.destroyLight("SFXLight_2");
    EXPECT_FALSE(ogre.sceneManager->hasLight("SFXLight_2"));
    EXPECT_EQ(manager.getLights().size(), 2u);
}

TEST_F(DynamicLightTest, NameAndTypeErrors)
{
    // This light is the one the first case below collides with.
    manager.createLight("flash", "one");
    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { manager.createLight("flash", "one"); }, "\"one\" dynamic light do exist"},
        {[&] { manager.createLight("nothing", "two"); }, "\"nothing\" dynamic light doesn't exist"},
        {[&] { manager.getLight("ghost"); }, "\"ghost\" dynamic light doesn't exist"},
        {[&] { manager.destroyLight("ghost"); }, "\"ghost\" dynamic light doesn't exist"},
        {[&] { manager.createLight("weird", "three"); }, "\"laser\" type doesn't exist"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        }
        catch (const GameError& e)
        {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A refused light leaves nothing behind, neither in the scene nor in the list, where only
    // "one" remains.
    EXPECT_FALSE(ogre.sceneManager->hasLight("three"));
    EXPECT_EQ(manager.getLights().size(), 1u);

    // Without definitions (no level running) a light is refused, not made from nothing.
    context.withdraw<DynamicLightLibrary>();
    // The context was given a reference, so the library is withdrawn first and destroyed
    // afterwards.
    library.reset();
    EXPECT_EQ(TestKit::errorOf([&] { manager.createLight("flash", "four"); }),
              "This level has no Tarvek::DynamicLightLibrary (used before it was made or after it went)");
}

TEST_F(DynamicLightTest, KeyFramesInterpolateAndHoldTheLastColour)
{
    DynamicLight& light = manager.createLight("flash", "animated");
    struct Step
    {
        float dt;
        Ogre::ColourValue expected;
    };
    // The steps add up on one light, so each row depends on those before it. After 0.25 and 0.5
    // the time is 0.75, and green is 1 - 0.75 = 0.25. The third step reaches 1.25 but still shows
    // the key at 1. The fourth reaches 2.25, which is (2.25 - 1) / (3 - 1) = 0.625 of the way to
    // black, so red is 0.375.
    const Step steps[] = {
        {0.25f, Ogre::ColourValue(1, 0.75f, 0.75f, 1)}, // a quarter of the way from white to red
        {0.5f, Ogre::ColourValue(1, 0.25f, 0.25f, 1)},
        {0.5f, Ogre::ColourValue(1, 0, 0, 1)},      // past the key at 1: capped, next pair from now on
        {1.0f, Ogre::ColourValue(0.375f, 0, 0, 1)}, // 2.25: between red at 1 and black at 3
        {2.0f, Ogre::ColourValue(0, 0, 0, 1)},
        {5.0f, Ogre::ColourValue(0, 0, 0, 1)}, // after the last key the colour stays
    };
    for (const Step& s : steps)
    {
        light.update(s.dt);
        const Ogre::ColourValue c = light.getLight()->getDiffuseColour();
        EXPECT_NEAR(c.r, s.expected.r, 1e-4f) << light.getTime();
        EXPECT_NEAR(c.g, s.expected.g, 1e-4f) << light.getTime();
        EXPECT_NEAR(c.b, s.expected.b, 1e-4f) << light.getTime();
    }
    // setTime only moves animated lights.
    DynamicLight& still = manager.createLight("beam", "still");
    still.setTime(5.0f);
    // Without an animation, update does not advance the time either.
    still.update(1.0f);
    EXPECT_EQ(still.getTime(), 0.0f);
}

TEST(DynamicLightLibraryTest, FileErrorsNameTheFileAndLight)
{
    TestFiles::TempDir dir("zelvane_lights_bad");
    struct Case
    {
        std::string content;
        // Each fragment must occur somewhere in the message; the wording around them is free.
        std::vector<std::string> mentions;
    };
    // The cases are a key frame earlier than the one before it, a colour that is not numeric, a
    // missing castShadows attribute and XML that breaks off. In the first three the message must
    // also name the light.
    const Case cases[] = {
        {R"(<l><light name="back" type="omni" castShadows="no"><animation start_time="0" life_time="1">
             <key_frame time="1" diffuse="1 1 1 1"/><key_frame time="0.5" diffuse="1 1 1 1"/></animation></light></l>)",
         {"AnimationDynamicLight key frame error", "\"back\"", "bad.xml"}},
        {R"(<l><light name="pale" type="omni" castShadows="no"><colours diffuse="white" specular="1 1 1 1"/></light></l>)",
         {"diffuse", "\"pale\""}},
        {R"(<l><light name="vague" type="omni"/></l>)", {"castShadows", "\"vague\""}},
        {"<l><light", {"bad.xml"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        TestFiles::writeAll(dir.path / "bad.xml", c.content);
        try
        {
            // The constructor does the loading, so a bad file never yields a library object.
            DynamicLightLibrary library((dir.path / "bad.xml").string());
            ADD_FAILURE();
        }
        catch (const GameError& e)
        {
            for (const std::string& part : c.mentions)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

} // namespace
