// A headless world for the weapon and bullet tests: Ogre with particle templates, a physics
// scene "Main", special effects made only of sounds (so the tests can see which effects an
// impact played), an explosion manager, all listed in a level context the managers under test
// are given, and targets that count the bullets that hit them.
#pragma once
#include "TestFiles.h"
#include "core/LevelContext.h"
#include "data/ObjectType.h"
#include "effects/EffectsScene.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "physics/PhysicsTestKit.h"
#include "player/Bullet.h"
#include "world/GameObject.h"
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{

// A blueprint that only carries an impact material.
class MaterialType : public Tarvek::ObjectType
{
public:
    explicit MaterialType(const std::string& material) : ObjectType("target_type") { mMaterial = material; }
    std::unique_ptr<ObjectType> create(const std::string&) const override { return nullptr; }
    std::unique_ptr<Tarvek::GameObject> createObject(const std::string&) const override { return nullptr; }
    void load(const TiXmlElement&) override {}
};

// A box of 100 units of some object kind that records every bullet hit.
class Target : public Tarvek::GameObject
{
public:
    Target(const std::string& name, Tarvek::ObjectType* type) : GameObject(name, type) {}
    std::unique_ptr<TiXmlElement> serialize() const override { return nullptr; }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 2; }
    void onBulletHit(Tarvek::Bullet* bullet) override { powers.push_back(bullet->getType().getPower()); }
    void place(Tarvek::Physics::Scene& scene, const Ogre::Vector3& at, int objectKind)
    {
        setActor(scene.createActor(mName, Tarvek::Physics::CubeShape(100.0f), Tarvek::Physics::Pose(at),
                                   "kinematic: yes"));
        kind = objectKind;
    }
    std::vector<int> powers;
};

// The names of the effects the manager runs, in order; clears it.
inline std::vector<std::string> takeEffectNames(Tarvek::SpecialEffectManager& manager)
{
    std::vector<std::string> names;
    for (const auto& effect : manager.getRunning())
        names.push_back(effect->getDefinition().name);
    manager.clear();
    return names;
}

class ShotScene
{
public:
    // Effects every test data file may name.
    static constexpr const char* EffectNames[] = {"hit_default", "hit_metal", "hit_flesh", "muzzle"};

    ShotScene()
    {
        EffectsScene::makeTemplate("test_tracer", 0.0f, 0.5f, 0.0f);
        Tarvek::TestKit::makeMesh("test_gun.mesh", Tarvek::TestKit::boxTriangles({0, 0, 0}, {30, 5, 5}));
        Tarvek::TestKit::makeMesh("test_rocket.mesh", Tarvek::TestKit::boxTriangles({0, -2, -2}, {20, 2, 2}));
        Tarvek::TestKit::makeMesh("test_wall.mesh",
                                  Tarvek::TestKit::boxTriangles({500, -200, -200}, {520, 200, 200}));
        std::string effects;
        for (const char* name : EffectNames)
            effects += std::string("<special_effect name=\"") + name +
                       "\" lifeTime=\"0\"><item type=\"sound\"><property_set>"
                       "<property name=\"startTime\" value=\"0\"/><property name=\"lifeTime\" value=\"0.1\"/>"
                       "<property name=\"soundName\" value=\"none\"/></property_set></item></special_effect>";
        TestFiles::writeAll(dir.path / "effects.xml", "<special_effects>" + effects + "</special_effects>");
        library = std::make_unique<Tarvek::SpecialEffectLibrary>((dir.path / "effects.xml").string());
        effectManager = std::make_unique<Tarvek::SpecialEffectManager>(ogre.scene(), nullptr, context);
        effectManager->setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
        physicsScene = world.createScene("Main", &ogre.scene(), "gravity:0 -980 0, floor:no");
        context.provide(*library);
        context.provide(*effectManager);
        context.provide(explosions);
        context.provide(*physicsScene);
    }
    ~ShotScene()
    {
        effectManager.reset();
        library.reset();
    }

    // Writes a data file into the test folder and returns its path.
    std::string write(const std::string& name, const std::string& text)
    {
        TestFiles::writeAll(dir.path / name, text);
        return (dir.path / name).string();
    }

    // The names of the effects played so far, in order; forgets them.
    std::vector<std::string> takeEffects() { return takeEffectNames(*effectManager); }

    TestFiles::TempDir dir{"zelvane_shots"};
    EffectsScene ogre;
    // What the weapons and bullets under test reach of a level: the effects, the explosions,
    // the physics scene.
    Tarvek::LevelContext& context = ogre.context;
    Tarvek::Physics::World world;
    Tarvek::Physics::Scene* physicsScene = nullptr;
    std::unique_ptr<Tarvek::SpecialEffectLibrary> library;
    std::unique_ptr<Tarvek::SpecialEffectManager> effectManager;
    Tarvek::ExplosionManager explosions;
};

} // namespace TestSupport
