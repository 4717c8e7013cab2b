// The physics layer against raw Bullet doing the same work in the same run: one 1/60 s step
// of 200 dynamic boxes and 20 walking characters on a triangle-mesh level, and 1000 filtered
// ray casts. Counters: the per-step (or per-1000-rays) time of each and the ratio layer/raw.
#include "../tests/physics/PhysicsTestKit.h"
#include "physics/Scale.h"
#include "world/FilteredRaycast.h"
#include "world/NxCustomData.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>

using namespace Tarvek;
using namespace Tarvek::Physics;

namespace
{

constexpr int kBodies = 200;
constexpr int kCharacters = 20;
constexpr int kRays = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// The raw scene repeats these numbers by hand: its capsule of radius 20 and height 100, and the 20
// units walk() climbs. Change them together or the two sides stop doing the same work.
const char* const kCapsule = "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 20 100 20";

// A 4000-unit square level with a few walls and steps.
void makeLevelMesh()
{
    std::vector<Ogre::Vector3> level = TestKit::floorTriangles(2000);
    for (int i = 0; i < 8; ++i)
    {
        // Eight blocks start at x = -1600 to 1200, each 200 wide. Odd ones are 15 high, below the
        // characters' step offset of 20, and even ones are 300 high, a real wall.
        const float x = -1600.0f + i * 400.0f;
        const auto wall = TestKit::boxTriangles({x, 0, 600}, {x + 200, i % 2 ? 15.0f : 300.0f, 700});
        level.insert(level.end(), wall.begin(), wall.end());
    }
    TestKit::makeMesh("bench_level.mesh", level);
}

Ogre::Vector3 bodyStart(int i)
{
    // Twenty boxes to a row and ten rows stacked 70 apart, so the 40-unit cubes start clear of
    // each other. Box 47 starts at x = -900 + 7 * 90 = -270, y = 100 + 2 * 70 = 240, z = -900 + 5
    // * 60 = -600.
    return {-900.0f + (i % 20) * 90.0f, 100.0f + (i / 20) * 70.0f, -900.0f + (i % 7) * 60.0f};
}

Ogre::Vector3 characterStart(int i)
{
    // The capsule reaches 70 below its centre (half of 100 plus the radius 20), so a centre at 71
    // starts it one unit above y = 0.
    return {-1500.0f + i * 150.0f, 71.0f, 300.0f};
}

class Walk : public CharacterMovementVectorController
{
public:
    void move(Ogre::Vector3& out, const Ogre::Vector3& direction, const Ogre::Quaternion&,
              const Ogre::Vector3& gravity, float t) override
    {
        // Gravity is used as a constant fall speed and is not accumulated. For t = 1/60 the result
        // is about 16.3 down and 4.2 along the direction, the same amounts RawScene uses.
        out = (gravity + direction.normalisedCopy() * 250.0f) * t;
    }
};

// The layer's scene.
struct LayerScene
{
    LayerScene()
    {
        world = std::make_unique<World>();
        scene = world->createScene("Main", nullptr, "gravity:0 -980 0, floor:no");
        level.kind = ObjectKind::SolidTerrain;
        scene->createActor("level", TriangleMeshShape("bench_level.mesh"), Pose(), "static: yes")
            ->setCustomData(&level);
        crates.kind = ObjectKind::Breakable;
        for (int i = 0; i < kBodies; ++i)
            scene->createActor("crate", CubeShape(40.0f), Pose(bodyStart(i)), "Mass: 10")
                ->setCustomData(&crates);
        people.kind = ObjectKind::Enemy;
        for (int i = 0; i < kCharacters; ++i)
        {
            Character* c = scene->createCharacter("walker", Pose(characterStart(i)), kCapsule);
            c->setMovementVectorController(&walk);
            c->setCustomData(&people);
            characters.push_back(c);
        }
    }
    void step(int frame)
    {
        // Each character turns round every 60 frames and neighbours walk opposite ways: in frames
        // 0 to 59 character 0 gets z = -1 and character 1 gets z = +1. RawScene::step must keep
        // the same rule.
        for (size_t i = 0; i < characters.size(); ++i)
            characters[i]->setRawNextMovementDirection({0, 0, (frame / 60 + i) % 2 ? 1.0f : -1.0f});
        world->simulate(kFrame);
    }
    int rays()
    {
        int hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            // The height follows from i % 100 as well, so there are 100 different rays, each cast
            // ten times. Ray 25 starts at y = 60 + 5 * 10 = 110 and z = -950 + 25 * 19 = -475.
            // RawScene::rays repeats the formula.
            const Ogre::Vector3 origin(-1900.0f, 60.0f + (i % 10) * 10.0f, -950.0f + (i % 100) * 19.0f);
            FilteredRaycast ray(0x1D78, origin, {1, 0, 0.05f}, 4000.0f, RayCastType::All, scene);
            ray.castShape();
            hits += static_cast<int>(ray.getHits().size());
        }
        return hits;
    }
    std::unique_ptr<World> world;
    Scene* scene;
    // Actors get these by address, one record per kind of object, so all the crates share a single
    // one.
    NxCustomData level, crates, people;
    Walk walk;
    std::vector<Character*> characters;
};

// The same work written straight on Bullet: the same shapes and settings, the same sub-steps,
// the same sweeps per character, and an all-hits ray callback filtering the same kind bits.
struct RawScene
{
    struct Walker
    {
        std::unique_ptr<btCollisionObject> object;
        // The walker's working position. The queries in walk() start from it, and the collision
        // object only catches up at the end of that method.
        btVector3 position;
        bool onGround = false;
    };
    // What the user pointer of every raw body points to; Rays reads it to filter hits by kind.
    struct Kind
    {
        int kind;
    };

    // The level shape comes from the given cache and Bullet bodies do not own their shapes, so the
    // cache must outlive this scene.
    explicit RawScene(MeshShapeCache& cache)
    {
        dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
        world->setGravity(btVector3(0, -980, 0));
        world->getSolverInfo().m_splitImpulse = true;
        // Overlaps deeper than 0.5 are pushed apart by the split impulse, which adds no velocity
        // to the bodies; shallower ones are corrected together with the velocity.
        world->getSolverInfo().m_splitImpulsePenetrationThreshold = -0.5f;
        levelBody = std::make_unique<btRigidBody>(0.0f, nullptr, cache.triangleMesh("bench_level.mesh"));
        levelBody->setUserPointer(&levelKind);
        // Group 2, mask 1. Bullet pairs two objects only if each one's mask holds the other's
        // group, so the level meets the boxes (group 1) but not the walkers (group 32), which find
        // the ground through their own sweeps.
        world->addRigidBody(levelBody.get(), 2, 1);
        box.setMargin(kShapeMargin);
        btVector3 inertia;
        box.calculateLocalInertia(10.0f, inertia);
        for (int i = 0; i < kBodies; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, &box, inertia);
            const Ogre::Vector3 p = bodyStart(i);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = kSleepLinearVelocity;
            info.m_angularSleepingThreshold = kSleepAngularVelocity;
            auto body = std::make_unique<btRigidBody>(info);
            // A box that moves more than 10 units in one simulation step is swept as a sphere of
            // radius 16, which fits inside its half size of 20, so that a fast fall does not carry
            // it through the floor.
            body->setCcdMotionThreshold(10.0f);
            body->setCcdSweptSphereRadius(16.0f);
            body->setUserPointer(&crateKind);
            world->addRigidBody(body.get(), 1, 1 | 2 | 32);
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kCharacters; ++i)
        {
            Walker w;
            const Ogre::Vector3 p = characterStart(i);
            w.position = btVector3(p.x, p.y, p.z);
            w.object = std::make_unique<btCollisionObject>();
            w.object->setCollisionShape(&capsule);
            // Kinematic, so the solver never moves the walker; walk() alone sets its transform.
            w.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            w.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), w.position));
            w.object->setUserPointer(&peopleKind);
            world->addCollisionObject(w.object.get(), 32, 1);
            walkers.push_back(std::move(w));
        }
    }
    ~RawScene()
    {
        // The members holding the objects are declared after the world and so die before it.
        // Without these removals the world's destructor would go through pointers to deleted
        // objects.
        for (auto& w : walkers)
            world->removeCollisionObject(w.object.get());
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
        world->removeRigidBody(levelBody.get());
    }

    struct Sweep : btCollisionWorld::ClosestConvexResultCallback
    {
        Sweep(const btVector3& a, const btVector3& b, const btCollisionObject* self)
            : ClosestConvexResultCallback(a, b), self(self)
        {
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            // Replaces Bullet's own group and mask test. The walker itself has to be left out, or
            // its sweep would start in contact with its own capsule.
            return proxy->m_clientObject != self && (proxy->m_collisionFilterGroup & (1 | 2 | 4 | 32));
        }
        const btCollisionObject* self;
    };
    struct Overlap : btCollisionWorld::ContactResultCallback
    {
        explicit Overlap(const btCollisionObject* self) : self(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            return proxy->m_clientObject != self && (proxy->m_collisionFilterGroup & (1 | 2 | 4 | 32));
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            // The contacts are dropped, as the overlap test is made only for its cost.
            return 0;
        }
        const btCollisionObject* self;
    };
    // Returns the part of the motion that is free, from 0 to 1, without moving the walker. A
    // 20-unit motion blocked after 5 units gives 0.25, and one that meets nothing gives 1.
    btScalar sweep(Walker& w, const btVector3& motion)
    {
        Sweep s(w.position, w.position + motion, w.object.get());
        world->convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), w.position),
                               btTransform(btQuaternion::getIdentity(), w.position + motion), s, 0.0f);
        return s.hasHit() ? s.m_closestHitFraction : 1.0f;
    }
    // Overlap test, up, sideways, down and a probe: the queries the layer's character makes.
    void walk(Walker& w, const btVector3& across)
    {
        Overlap overlap(w.object.get());
        world->contactTest(w.object.get(), overlap);
        // Only a walker that stood on something in the previous step may climb, so a falling one
        // skips this sweep. A low ceiling makes the climb shorter than 20.
        const btVector3 up(0, w.onGround ? 20.0f : 0.0f, 0);
        const btScalar climbed = w.onGround ? sweep(w, up) * 20.0f : 0.0f;
        w.position.setY(w.position.y() + climbed);
        // Made from the raised position, so a 15-unit step passes below the capsule. At a wall
        // only the free part of the motion is used; the walker does not slide along it.
        w.position += across * sweep(w, across);
        // Takes back the climb and adds one frame of falling: after a full climb, 20 + 980 / 60,
        // about 36.3 units. Any hit on the way counts as ground for the next step.
        const btVector3 down(0, -(climbed + 980.0f * kFrame), 0);
        const btScalar f = sweep(w, down);
        w.position += down * f;
        w.onGround = f < 1.0f;
        // Nothing reads the result; the ray is there to match the layer's number of queries.
        btCollisionWorld::ClosestRayResultCallback probe(w.position, w.position - btVector3(0, 100, 0));
        world->rayTest(probe.m_rayFromWorld, probe.m_rayToWorld, probe);
        w.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), w.position));
        // Refreshes the broadphase box at once, so the walkers that follow in this step find this
        // one at its new place.
        world->updateSingleAabb(w.object.get());
    }
    void step(int frame)
    {
        for (size_t i = 0; i < walkers.size(); ++i)
            walk(walkers[i], btVector3(0, 0, ((frame / 60 + i) % 2 ? 250.0f : -250.0f) * kFrame));
        // The small subtraction keeps a ratio that rounding left just above a whole number from
        // costing an extra sub-step: 2.00001 gives 2, not 3.
        const int steps = static_cast<int>(std::ceil(kFrame / kMaxSubStep - 1e-4f));
        for (int s = 0; s < steps; ++s)
            world->stepSimulation(kFrame / steps, 0);
    }

    struct Rays : btCollisionWorld::AllHitsRayResultCallback
    {
        Rays(const btVector3& a, const btVector3& b) : AllHitsRayResultCallback(a, b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            auto* kind =
                static_cast<Kind*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            // A body without a Kind is ignored; otherwise one shared bit is enough to let the ray
            // hit it.
            return kind && (kind->kind & 0x1D78) != 0;
        }
    };
    int rays()
    {
        int hits = 0;
        for (int i = 0; i < kRays; ++i)
        {
            const btVector3 origin(-1900.0f, 60.0f + (i % 10) * 10.0f, -950.0f + (i % 100) * 19.0f);
            // Normalised first, so that the ray is 4000 units long in spite of its slight slant.
            const btVector3 to = origin + btVector3(1, 0, 0.05f).normalized() * 4000.0f;
            Rays ray(origin, to);
            world->rayTest(origin, to, ray);
            // Bullet adds an entry for each reported hit, so one triangle mesh can count several
            // times along a ray.
            hits += ray.m_collisionObjects.size();
        }
        return hits;
    }

    // The world keeps plain pointers to the configuration, dispatcher, broadphase and solver, so
    // they stay declared before it and are destroyed after it.
    btDefaultCollisionConfiguration configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // Bullet takes half sizes here, so this equals the layer's 40-unit cube.
    btBoxShape box{btVector3(20, 20, 20)};
    btCapsuleShape capsule{20.0f, 100.0f};
    Kind levelKind{ObjectKind::SolidTerrain}, crateKind{ObjectKind::Breakable}, peopleKind{ObjectKind::Enemy};
    std::unique_ptr<btRigidBody> levelBody;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Walker> walkers;
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Steps both scenes alternately through the same two seconds of falling, landing and walking,
// starting again every 120 frames so the boxes are always in motion.
void PhysicsStepVersusRawBullet(benchmark::State& state)
{
    TestSupport::HeadlessOgre ogre;
    makeLevelMesh();
    double layerTime = 0, rawTime = 0;
    int frames = 0;
    std::unique_ptr<LayerScene> layer;
    std::unique_ptr<RawScene> raw;
    int frame = 0;
    for (auto _ : state)
    {
        // The frame number runs on through a rebuild. As 120 frames are two full turns of the
        // walkers, frame 120 gives the same directions as frame 0.
        if (frame % 120 == 0)
        {
            state.PauseTiming();
            // The raw scene goes first because its level body uses a shape from the layer's cache;
            // the same order is kept after the loop.
            raw.reset();
            layer.reset();
            layer = std::make_unique<LayerScene>();
            raw = std::make_unique<RawScene>(layer->world->getShapeCache());
            state.ResumeTiming();
        }
        // Both scenes step within one iteration, so a slow spell of the machine tends to affect
        // both times and disturbs the ratio less.
        auto t0 = std::chrono::steady_clock::now();
        layer->step(frame);
        auto t1 = std::chrono::steady_clock::now();
        raw->step(frame);
        auto t2 = std::chrono::steady_clock::now();
        layerTime += seconds(t1 - t0);
        rawTime += seconds(t2 - t1);
        ++frames;
        ++frame;
    }
    raw.reset();
    layer.reset();
    state.counters["layer_ms"] = layerTime * 1000.0 / frames;
    state.counters["raw_ms"] = rawTime * 1000.0 / frames;
    state.counters["ratio"] = layerTime / rawTime;
}
// 600 iterations make five rounds of 120 frames.
BENCHMARK(PhysicsStepVersusRawBullet)->Unit(benchmark::kMillisecond)->Iterations(600);

void FilteredRaysVersusRawBullet(benchmark::State& state)
{
    TestSupport::HeadlessOgre ogre;
    makeLevelMesh();
    LayerScene layer;
    // Declared after the layer and so destroyed before it, while the shape cache still exists.
    RawScene raw(layer.world->getShapeCache());
    // 90 frames are 1.5 s; the highest box has 710 units to fall to y = 0, about 1.2 s. Neither
    // scene is stepped again, so every round casts into the same resting positions.
    for (int i = 0; i < 90; ++i) // let the boxes land
    {
        layer.step(i);
        raw.step(i);
    }
    double layerTime = 0, rawTime = 0;
    int rounds = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        // Using the hit count keeps the compiler from dropping the casts.
        benchmark::DoNotOptimize(layer.rays());
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(raw.rays());
        auto t2 = std::chrono::steady_clock::now();
        layerTime += seconds(t1 - t0);
        rawTime += seconds(t2 - t1);
        ++rounds;
    }
    state.counters["layer_ms"] = layerTime * 1000.0 / rounds;
    state.counters["raw_ms"] = rawTime * 1000.0 / rounds;
    state.counters["ratio"] = layerTime / rawTime;
}
BENCHMARK(FilteredRaysVersusRawBullet)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
