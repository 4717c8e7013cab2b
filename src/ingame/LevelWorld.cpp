#include "ingame/LevelWorld.h"

#include "core/AnimationCallback.h"
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "effects/CEEffectSystem.h"
#include "effects/DynamicLight.h"
#include "effects/ExplosionManager.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "ingame/BlueprintClasses.h"
#include "physics/World.h"
#include "player/BulletManager.h"
#include "player/PlayerHurtEffect.h"
#include "player/WeaponManager.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"

namespace Tarvek
{

namespace
{
const char* const kPhysicsSceneParams = "gravity:0 -980 0, floor:no";
const float kHurtFlashSeconds = 0.1f;

std::unique_ptr<ObjectTypeManager> loadBlueprints()
{
    auto blueprints = std::make_unique<ObjectTypeManager>();
    registerBlueprintClasses(*blueprints);
    blueprints->loadBlueprints();
    return blueprints;
}
} // namespace

const char* const LevelWorld::kPhysicsScene = "Main";

LevelWorld::SceneOwner::SceneOwner(Physics::World& world, Ogre::SceneManager& sceneManager)
    : world(world), scene(world.createScene(kPhysicsScene, &sceneManager, kPhysicsSceneParams))
{
}

LevelWorld::SceneOwner::~SceneOwner()
{
    world.destroyScene(kPhysicsScene);
}

LevelWorld::StepListenerSetting::StepListenerSetting(Physics::World& world, PhysicsListener& listener)
    : world(world)
{
    world.setStepListener(&listener);
}

LevelWorld::StepListenerSetting::~StepListenerSetting()
{
    world.setStepListener(nullptr);
}

LevelWorld::LevelWorld(Ogre::SceneManager& sceneManager, Physics::World& physicsWorld,
                       const std::string& meshLevel)
    : mScene(physicsWorld, sceneManager), mCallbacks(std::make_unique<AnimationCallbackManager>()),
      mBlueprints(loadBlueprints()),
      mEffectLibrary(std::make_unique<SpecialEffectLibrary>(dataPath("/levels/special_effects.xml"))),
      mEffects(std::make_unique<SpecialEffectManager>(sceneManager, mScene.scene)),
      // The CE streams flow into the player.
      mStreams(std::make_unique<CEEffectSystemManager>(
          sceneManager, [this] { return mLevel->getObject("player")->getPosition(); })),
      mWeapons(std::make_unique<WeaponManager>(sceneManager, mScene.scene)),
      mBullets(std::make_unique<BulletManager>(sceneManager, mScene.scene)),
      mMeshes(std::make_unique<MeshManager>(sceneManager, MeshManager::fileOfLevel(meshLevel))),
      mParticles(std::make_unique<ParticleFXManager>(sceneManager)),
      mLightLibrary(std::make_unique<DynamicLightLibrary>(dataPath("/levels/dyn_lights.xml"))),
      mExplosions(std::make_unique<ExplosionManager>()), mAutoNames(std::make_unique<AutoIncrement>()),
      mHurtEffect(std::make_unique<PlayerHurtEffect>(kHurtFlashSeconds)),
      mLevel(std::make_unique<Level>(sceneManager, *mScene.scene)),
      mPhysicsListener(std::make_unique<PhysicsListener>(*mLevel)),
      mStepListener(physicsWorld, *mPhysicsListener)
{
    mBullets->requireBulletTypesOf(*mWeapons);
    mExplosions->setTargets(&mLevel->getExplosionTargets());
}

LevelWorld::~LevelWorld()
{
    mExplosions->setTargets(nullptr);
    // Effects hang on the objects' scene nodes (a muzzle flash on the shooting point): they go
    // before the objects, which go before the managers they use.
    clearEffects();
}

void LevelWorld::clearEffects()
{
    mEffects->clear();
    mParticles->clear();
    mBullets->clear();
}

void LevelWorld::update(float dt)
{
    if (!mLevel->update(dt))
        return;
    mCallbacks->update();
    mBullets->update(dt);
    mEffects->update(dt);
    mParticles->update(dt);
    mStreams->update(dt);
    mBullets->checkHits();
    mExplosions->update(dt);
    mHurtEffect->update(dt);
}

void LevelWorld::loadQuickSave(const TiXmlElement& save)
{
    clearEffects();
    mLevel->loadQuickSave(save);
}

} // namespace Tarvek
