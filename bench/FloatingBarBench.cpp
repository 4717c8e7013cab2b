// The floating bars over CE receivers in a frame: 100 bars shown and on screen, the camera
// turning a little every frame so every bar moves. Goal (with the CE powers' update): under
// 1 ms a frame.
#include "HeadlessOgre.h"
#include "energy/FloatingBar.h"

#include "../tests/NullGui.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Tarvek;

namespace
{

void FloatingBarsHundredOnScreen(benchmark::State& state)
{
    TestSupport::HeadlessOgre ogre;
    TestKit::NullGui gui;
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (!images.isDefined("TarvekIngame/FloatingBarBack"))
        images.loadImageset("TarvekIngame.imageset");
    Ogre::SceneNode* root = ogre.sceneManager->getRootSceneNode();
    Ogre::Camera* camera = ogre.sceneManager->createCamera("BarBenchCamera");
    camera->setAspectRatio(4.0f / 3.0f);
    camera->setNearClipDistance(5.0f);
    Ogre::SceneNode* eye = root->createChildSceneNode();
    eye->attachObject(camera);
    {
        FloatingBarManager bars(gui.root);
        // Ten rows of ten receivers 1000 to 2800 ahead, each bar half full.
        for (int i = 0; i < 100; ++i)
        {
            Ogre::SceneNode* node = root->createChildSceneNode(
                Ogre::Vector3(float(i % 10) * 200.0f - 900.0f, 0.0f, -1000.0f - float(i / 10) * 200.0f));
            FloatingBar& bar = bars.create("cec_receiver" + std::to_string(i) + "_bar", "FloatingBarBack",
                                           "FloatingBarBlue", node, {0, 75, 0});
            bar.setProgress(0.5f);
            bar.setVisible(true);
        }
        int frame = 0;
        int onScreen = 0;
        for (auto _ : state)
        {
            eye->setOrientation(
                Ogre::Quaternion(Ogre::Degree(float(frame++ % 20) - 10.0f), Ogre::Vector3::UNIT_Y));
            bars.update(*camera);
        }
        for (int i = 0; i < 100; ++i)
            onScreen += bars.get("cec_receiver" + std::to_string(i) + "_bar").isOnScreen();
        state.counters["on_screen"] = onScreen;
    }
    ogre.sceneManager->destroyAllCameras();
    root->removeAndDestroyAllChildren();
}
BENCHMARK(FloatingBarsHundredOnScreen)->Unit(benchmark::kMicrosecond);

} // namespace
