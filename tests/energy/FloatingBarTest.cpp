// Floating bars on the GUI's null renderer: the two pictures with their names and sizes, the
// front shrinking toward the centre, hidden until shown and while behind the camera, placed over
// their point, gone with their bar; and the manager's lookups.
#include "ErrorOf.h"
#include "HeadlessOgre.h"
#include "NullGui.h"
#include "energy/FloatingBar.h"
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

struct FloatingBarTest : testing::Test
{
    TestSupport::HeadlessOgre ogre;
    TestKit::NullGui gui;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::SceneNode* target = nullptr;

    FloatingBarTest()
    {
        CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
        if (!images.isDefined("TarvekIngame/FloatingBarBack"))
            images.loadImageset("TarvekIngame.imageset");
        camera = ogre.sceneManager->createCamera("BarCamera");
        camera->setAspectRatio(4.0f / 3.0f);
        camera->setNearClipDistance(5.0f);
        cameraNode = ogre.sceneManager->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        // At the origin looking along -Z; the target 500 ahead.
        target = ogre.sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, -500));
    }
    ~FloatingBarTest() override
    {
        ogre.sceneManager->destroyAllCameras();
        ogre.sceneManager->getRootSceneNode()->removeAndDestroyAllChildren();
    }

    static float relative(const CEGUI::UDim& dim) { return dim.d_scale; }
};

} // namespace

TEST_F(FloatingBarTest, TwoPicturesOnTheSheetTheFrontShrinkingTowardItsCentre)
{
    FloatingBarManager bars(gui.root);
    FloatingBar& bar = bars.create("cec_bomb_bar", "FloatingBarBack", "FloatingBarBlue", target, {0, 75, 0});
    ASSERT_TRUE(gui.root->isChild("cec_bomb_barBack"));
    CEGUI::Window& back = *gui.root->getChild("cec_bomb_barBack");
    ASSERT_TRUE(back.isChild("cec_bomb_bar"));
    CEGUI::Window& front = *back.getChild("cec_bomb_bar");
    EXPECT_EQ(back.getType(), "TarvekLook/StaticImage");
    EXPECT_EQ(back.getProperty("Image"), "TarvekIngame/FloatingBarBack");
    EXPECT_EQ(front.getProperty("Image"), "TarvekIngame/FloatingBarBlue");
    EXPECT_FLOAT_EQ(relative(back.getSize().d_width), FloatingBar::kWidth);
    EXPECT_FLOAT_EQ(relative(back.getSize().d_height), FloatingBar::kHeight);
    EXPECT_FALSE(back.isVisible());

    const struct
    {
        float progress, width, x;
    } cases[] = {
        {0.5f, 0.5f, 0.25f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {1.5f, 1.0f, 0.0f}, {0.2f, 0.2f, 0.4f}};
    for (const auto& c : cases)
    {
        bar.setProgress(c.progress);
        EXPECT_FLOAT_EQ(relative(front.getSize().d_width), c.width) << c.progress;
        EXPECT_FLOAT_EQ(relative(front.getSize().d_height), 1.0f) << c.progress;
        EXPECT_FLOAT_EQ(relative(front.getPosition().d_x), c.x) << c.progress;
    }

    bars.remove("cec_bomb_bar");
    EXPECT_FALSE(gui.root->isChild("cec_bomb_barBack"));
    EXPECT_FALSE(bars.exists("cec_bomb_bar"));
}

TEST_F(FloatingBarTest, ShownBarsStandOverTheirPointAndHideBehindTheCamera)
{
    FloatingBarManager bars(gui.root);
    FloatingBar& bar = bars.create("cer_box_bar", "FloatingBarBack", "FloatingBarBlue", target, {0, 0, 0});
    CEGUI::Window& back = *gui.root->getChild("cer_box_barBack");
    // Not shown yet: the frame leaves it hidden.
    bars.update(*camera);
    EXPECT_FALSE(back.isVisible());

    bar.setVisible(true);
    bars.update(*camera);
    EXPECT_TRUE(back.isVisible());
    EXPECT_TRUE(bar.isOnScreen());
    // Straight ahead: centred on the screen.
    EXPECT_NEAR(relative(back.getPosition().d_x), 0.5f - FloatingBar::kWidth * 0.5f, 1e-4f);
    EXPECT_NEAR(relative(back.getPosition().d_y), 0.5f - FloatingBar::kHeight * 0.5f, 1e-4f);

    // Up and to the right of the view's centre: the bar moves up and right on the screen.
    target->setPosition(100, 100, -500);
    bars.update(*camera);
    EXPECT_GT(relative(back.getPosition().d_x), 0.5f);
    EXPECT_LT(relative(back.getPosition().d_y), 0.5f - FloatingBar::kHeight);

    // Behind the camera the point would mirror onto the screen: hidden instead.
    target->setPosition(0, 0, 500);
    bars.update(*camera);
    EXPECT_FALSE(back.isVisible());
    EXPECT_TRUE(bar.isVisible());
    target->setPosition(0, 0, -500);
    bars.update(*camera);
    EXPECT_TRUE(back.isVisible());

    bar.setVisible(false);
    EXPECT_FALSE(back.isVisible());
    bars.clear();
    EXPECT_EQ(bars.size(), 0u);
    EXPECT_FALSE(gui.root->isChild("cer_box_barBack"));
}

TEST_F(FloatingBarTest, LookupsNameWhatIsMissingAndBarsWithoutASheetKeepTheirState)
{
    FloatingBarManager bars(nullptr);
    EXPECT_EQ(TestKit::errorOf([&] { bars.get("cec_x_bar"); }), "\"cec_x_bar\" doesn't exist");
    FloatingBar& bar = bars.create("cec_x_bar", "FloatingBarBack", "FloatingBarBlue", target, {0, 75, 0});
    EXPECT_EQ(&bars.get("cec_x_bar"), &bar);
    EXPECT_NE(TestKit::errorOf([&] { bars.create("cec_x_bar", "a", "b", target, {0, 0, 0}); }), "no error");
    bar.setProgress(0.75f);
    bar.setVisible(true);
    bars.update(*camera);
    EXPECT_FLOAT_EQ(bar.getProgress(), 0.75f);
    EXPECT_TRUE(bar.isOnScreen());
    EXPECT_EQ(gui.root->getChildCount(), 0u);
    bars.remove("no_such_bar");
    EXPECT_EQ(bars.size(), 1u);
}
