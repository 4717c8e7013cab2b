// fxgallery: plays every special effect of "/levels/special_effects.xml" (or those named on
// the command line) in a small lit room and renders it at a few moments, so effects can be
// judged without running a level.
// Usage (from build/game, with a DISPLAY): zelvane_fxgallery <output folder> [effect...]
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "core/LevelContext.h"
#include "effects/CEEffectSystem.h"
#include "effects/DynamicLight.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleFX.h"
#include "effects/PointGravityAffector.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "GalleryWindow.h"

#include <Ogre.h>

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace
{

// A fixed simulated step, so the pictures do not depend on how fast the machine renders.
const float kStep = 1.0f / 60.0f;
// The moments shown (seconds after the effect starts).
const float kMoments[] = {0.03f, 0.12f, 0.3f, 0.6f, 1.0f, 1.8f, 2.8f, 4.0f};

// Holds references only; the managers themselves live in main and must outlast this bundle.
struct Managers
{
    Tarvek::ParticleFXManager& particles;
    Tarvek::SpecialEffectManager& effects;
    Tarvek::CEEffectSystemManager& streams;
};

// Runs as many whole steps as come nearest to the requested time and adds the time really
// simulated to clock. Asking for 0.03 s takes two steps, leaving clock at about 0.033; a request
// of half a step or less does nothing.
void advance(Managers& m, float seconds, float& clock)
{
    while (seconds > kStep * 0.5f)
    {
        m.effects.update(kStep);
        m.particles.update(kStep);
        m.streams.update(kStep);
        // Passing the step makes Ogre's own frame-driven work advance by simulated time instead of
        // measured time. Rendering comes after the three updates, so the frame shows their new
        // state.
        Ogre::Root::getSingleton().renderOneFrame(kStep);
        seconds -= kStep;
        clock += kStep;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: zelvane_fxgallery <output folder> [effect...]\n";
        return 2;
    }
    fs::path output(argv[1]);
    try
    {
        fs::create_directories(output);
        // Ogre's Root creates a log manager only if none exists, so this one has to come first.
        // Being declared before root, it is also destroyed after it and can still take the
        // shutdown messages.
        Ogre::LogManager logs;
        logs.createLog("fxgallery.log", true, false, false);
        Ogre::Root root("plugins.cfg", "", "");
        Ogre::RenderWindow* window = ToolCommon::openGalleryWindow(root, "zelvane effects", 640, 480);
        Ogre::PointGravityAffectorFactory gravity;
        // Ogre looks affector factories up by type name while parsing particle scripts, so this
        // one is registered before the data folders are added.
        Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(&gravity);

        ToolCommon::addDataFolders({"materials", "textures", "meshes", "particles"});

        Ogre::SceneManager* scene = root.createSceneManager();
        scene->setAmbientLight(Ogre::ColourValue(0.18f, 0.19f, 0.22f));
        Ogre::Camera* camera = scene->createCamera("FxCamera");
        camera->setFOVy(Ogre::Degree(50.0f));
        camera->setNearClipDistance(5.0f);
        camera->setFarClipDistance(10000.0f);
        // Must keep the proportions of the window opened above, or the pictures come out
        // stretched.
        camera->setAspectRatio(640.0f / 480.0f);
        Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        cameraNode->setPosition(520, 260, 620);
        cameraNode->lookAt(Ogre::Vector3(0, 90, 0), Ogre::Node::TS_WORLD);
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.05f, 0.06f, 0.08f));

        Ogre::Light* key = scene->createLight("FxKey");
        key->setType(Ogre::Light::LT_DIRECTIONAL);
        key->setDiffuseColour(0.35f, 0.36f, 0.4f);
        Ogre::SceneNode* keyNode = scene->getRootSceneNode()->createChildSceneNode();
        keyNode->attachObject(key);
        keyNode->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.6f).normalisedCopy(), Ogre::Node::TS_WORLD);

        // A floor and a wall behind, so lights and smoke have something to show against.
        Ogre::MeshManager::getSingleton().createPlane("FxFloor", "General",
                                                      Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 2400, 2400, 12,
                                                      12, true, 1, 6, 6, Ogre::Vector3::UNIT_Z);
        Ogre::Entity* floor = scene->createEntity("FxFloor");
        floor->setMaterialName("World/FloorTiles");
        scene->getRootSceneNode()->createChildSceneNode()->attachObject(floor);
        // The last argument is the up direction of the plane and must not be parallel to its
        // normal: the wall faces +Z and takes Y, while the floor faces +Y and takes Z.
        Ogre::MeshManager::getSingleton().createPlane("FxWall", "General",
                                                      Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 2400, 1200, 12,
                                                      6, true, 1, 6, 3, Ogre::Vector3::UNIT_Y);
        Ogre::Entity* wall = scene->createEntity("FxWall");
        wall->setMaterialName("World/Concrete");
        // The wall is 1200 high and placed by its centre, so y = 600 puts its lower edge on the
        // floor.
        scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 600, -400))->attachObject(wall);

        Tarvek::AutoIncrement names;
        Tarvek::SpecialEffectLibrary library(Tarvek::dataPath("/levels/special_effects.xml"));
        Tarvek::DynamicLightLibrary lightLibrary(Tarvek::dataPath("/levels/dyn_lights.xml"));
        Tarvek::LevelContext level{names, library, lightLibrary};
        Tarvek::DynamicLightManager lights(*scene, level);
        Tarvek::ParticleFXManager particles(*scene, names);
        // The callback returns the same point on every call, so the stream pictures do not vary
        // with anything that moves.
        Tarvek::CEEffectSystemManager streams(*scene, names, [] { return Ogre::Vector3(-250, 0, 150); });
        Tarvek::SpecialEffectManager effects(*scene, nullptr, level);
        // The light manager needs the context in its constructor, so the context is made first and
        // receives the two managers afterwards, before any effect is played.
        level.provide(lights);
        level.provide(particles);
        Managers managers{particles, effects, streams};

        // With only the output folder given this range is empty, which selects the whole library.
        std::vector<std::string> chosen(argv + 2, argv + argc);
        if (chosen.empty())
        {
            for (const auto& [name, def] : library.getDefinitions())
                chosen.push_back(name);
            // Not a library entry: the loop below recognises this name and starts a stream instead
            // of looking it up. It can also be given on the command line.
            chosen.push_back("__ce_stream");
        }
        for (const std::string& name : chosen)
        {
            // Stays null for the stream, which later keeps its name from being looked up in the
            // library.
            Tarvek::SpecialEffect* effect = nullptr;
            if (name == "__ce_stream")
                streams.add(Ogre::Vector3(250, 40, -100));
            else
            {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test.
                bool aimed = name.rfind("muzzle_", 0) == 0;
                bool surface = name.rfind("impact_", 0) == 0;
                Ogre::Vector3 at = aimed ? Ogre::Vector3(0, 120, 0) : Ogre::Vector3(0, surface ? 0 : 0, 0);
                // Muzzle flashes point along +X; turn them across the view.
                Ogre::Quaternion turn = aimed ? Ogre::Quaternion(Ogre::Degree(-20), Ogre::Vector3::UNIT_Y)
                                              : Ogre::Quaternion::IDENTITY;
                if (library.find(name).endless || name == "emp" || name == "massive_destruction_effect")
                    at.y += name == "emp" || name == "massive_destruction_effect" ? 100 : 0;
                effect = effects.play(name, at, turn);
            }
            float clock = 0.0f;
            for (size_t i = 0; i < sizeof(kMoments) / sizeof(kMoments[0]); ++i)
            {
                // Measuring from the clock instead of the previous moment keeps rounding from
                // adding up: after 0.03 the clock stands near 0.033, so 0.12 takes five more steps
                // and lands near 0.117. The moments must be in ascending order for this to work.
                advance(managers, kMoments[i] - clock, clock);
                // The number is the index into kMoments, so "emp__3.png" shows the effect at about
                // 0.6 s.
                window->writeContentsToFile((output / (name + "__" + std::to_string(i) + ".png")).string());
            }
            if (effect && library.find(name).endless)
                effects.stop(effect);
            // The pointers are gathered into a separate list first, so the loop does not walk the
            // manager's own container while the streams are being told to stop.
            for (auto* stream :
                 [&]
                 {
                     std::vector<Tarvek::CEEffectSystem*> all;
                     for (auto& s : streams.getSystems())
                         all.push_back(s.get());
                     return all;
                 }())
                stream->stopEmitting();
            effects.clear();
            particles.clear();
            // Lets the stopped streams run out before the next effect, or they would show in its
            // pictures. Each pass is exactly one step, so the wait ends after 10 simulated seconds
            // at the latest, even if streams remain.
            for (int i = 0; i < 600 && !streams.getSystems().empty(); ++i)
                advance(managers, kStep, clock);
        }
        std::cout << "fxgallery: " << chosen.size() << " effects rendered into " << output.string() << "\n";
    }
    catch (const std::exception& e)
    {
        // One failure ends the whole run; pictures already written stay in the folder.
        std::cerr << "fxgallery: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
