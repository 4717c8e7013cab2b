// A heavy firefight: about 300 player and enemy bullets in flight at once in a room of
// static walls and 40 moving bodies, fired from the middle in every direction. Measures one
// frame of the bullet registry: moving the bullets and testing their hits (no rendering).
// Goal: under 1 ms per frame.
#include "core/LevelContext.h"
#include "physics/World.h"
#include "player/BulletManager.h"
#include "world/NxCustomData.h"
#include "HeadlessOgre.h"
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

// Fills a closed square room with bullets and times how long a bullet manager takes to fire, move
// and test them. The types come from XML text written to a temporary file, which the manager reads
// when it is built, so the file must be complete before then. The room's bodies carry custom data
// with a kind, and every frame adds ten shots before the update and the hit test. Everything built
// on the scene manager lives in an inner block that ends before the scene manager is destroyed.
std::string bulletType(const std::string& name, bool enemy)
{
    // Speed and maxDistance are both 3000, so a bullet that meets nothing flies for one second, or
    // 60 frames. The name goes into the attribute as it is and must hold no quotes or markup.
    return "<bullet name=\"" + name +
           "\" type=\"particle\"><property_set>"
           "<property name=\"particleSystem\" value=\"bench_tracer\"/><property name=\"power\" value=\"5\"/>"
           "<property name=\"speed\" value=\"3000\"/><property name=\"maxDistance\" value=\"3000\"/>"
           "<property name=\"enemyBullet\" value=\"" +
           std::string(enemy ? "true" : "false") +
           "\"/>"
           "<property name=\"orientCollisionFX\" value=\"false\"/><property name=\"defaultCollisionFX\" "
           "value=\"\"/>"
           "<property name=\"explodesOnImpact\" value=\"false\"/></property_set></bullet>";
}

// Carries the kind of every body in the room, the 40 moving ones as well as the walls.
struct Wall : Tarvek::NxCustomData
{
};

void BM_BulletFrame(benchmark::State& state)
{
    TestSupport::HeadlessOgre ogre{TestSupport::HeadlessOgre::Particles::Yes};
    Ogre::MaterialManager::getSingleton()
        .create("Bench/Tracer", "General")
        ->getTechnique(0)
        ->getPass(0)
        ->createTextureUnitState();
    Ogre::ParticleSystem* tracer =
        Ogre::ParticleSystemManager::getSingleton().createTemplate("bench_tracer", "General");
    tracer->setMaterialName("Bench/Tracer");
    tracer->setParticleQuota(1000);
    // A rate of 0 releases no particles, so particle work does not blur the bullet timing.
    tracer->addEmitter("Point")->setEmissionRate(0);
    Ogre::SceneManager* sceneManager = ogre.root->createSceneManager();

    {
        Tarvek::Physics::World world;
        Tarvek::Physics::Scene* scene = world.createScene("Main", sceneManager, "gravity:0 -980 0, floor:no");
        // Four walls 1500 away and 40 bodies (enemies and crates) between.
        std::vector<std::unique_ptr<Wall>> things;
        auto add = [&](const Ogre::Vector3& at, const Ogre::Vector3& size, int kind, const char* params)
        {
            // The actor gets a raw pointer, so each Wall has its own allocation: when the vector
            // grows, only the owning pointers move and the addresses stay valid.
            things.push_back(std::make_unique<Wall>());
            things.back()->kind = kind;
            scene
                ->createActor("thing" + std::to_string(things.size()), Tarvek::Physics::CubeShape(size),
                              Tarvek::Physics::Pose(at), params)
                ->setCustomData(things.back().get());
        };
        for (const Ogre::Vector3& at : {Ogre::Vector3(1500, 150, 0), Ogre::Vector3(-1500, 150, 0)})
            add(at, {20, 300, 3000}, Tarvek::ObjectKind::SolidTerrain, "static: yes");
        for (const Ogre::Vector3& at : {Ogre::Vector3(0, 150, 1500), Ogre::Vector3(0, 150, -1500)})
            add(at, {3000, 300, 20}, Tarvek::ObjectKind::SolidTerrain, "static: yes");
        for (int i = 0; i < 40; ++i)
        {
            // Forty steps of 9 degrees make one full turn while the distance grows from 400 to
            // 1180, a spiral that puts bodies in every direction. Body 10, for example, stands at
            // 90 degrees and 600 away.
            const Ogre::Quaternion turn(Ogre::Degree(9.0f * i), Ogre::Vector3::UNIT_Y);
            add(turn * Ogre::Vector3(400.0f + 20.0f * i, 90, 0), Ogre::Vector3(60, 180, 60),
                i % 2 ? Tarvek::ObjectKind::Enemy : Tarvek::ObjectKind::Player, "kinematic: yes");
        }

        const std::string file =
            (std::filesystem::temp_directory_path() / "zelvane_bench_bullets.xml").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the manager below opens it.
        std::ofstream(file) << "<bullets>" + bulletType("mine", false) + bulletType("theirs", true) +
                                   "</bullets>";
        // The bullets' impacts play no effect and blow nothing up: the level lists no manager.
        const Tarvek::LevelContext level;
        Tarvek::BulletManager bullets(level, *sceneManager, scene, file);
        int shot = 0;
        for (auto _ : state)
        {
            // Ten shots a frame keep about 300 bullets in flight.
            for (int i = 0; i < 10; ++i, ++shot)
            {
                // Each shot turns 7.3 degrees further and the slope cycles through 0 to 0.08. At
                // the steepest, a bullet climbs about 120 on its 1500 to a wall, from 100 to 220.
                const Ogre::Vector3 direction =
                    Ogre::Quaternion(Ogre::Degree(shot * 7.3f), Ogre::Vector3::UNIT_Y) *
                    Ogre::Vector3(1, 0.02f * (shot % 5), 0);
                bullets.fire(shot % 2 ? "mine" : "theirs", {0, 100, 0}, direction.normalisedCopy());
            }
            bullets.update(1.0f / 60);
            bullets.checkHits();
        }
        // Counted once, after the last frame. A run starts with no bullets, so a very short one
        // ends with fewer: after 5 frames at most 50 have been fired.
        state.counters["bullets"] = static_cast<double>(bullets.getBullets().size());
    }
    ogre.root->destroySceneManager(sceneManager);
}

} // namespace

BENCHMARK(BM_BulletFrame)->Unit(benchmark::kMicrosecond);
