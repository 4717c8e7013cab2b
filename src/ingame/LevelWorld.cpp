/*
 * Builds, runs, loads, saves and tears down the world of one level. The constructor makes the
 * managers one after another and lists them in a shared context, through which later ones can
 * reach earlier ones. One of three loads then fills the level and the powers and ends in a common
 * routine for triggers, tables, statistics, navigation and scripts. Each frame passes through the
 * parts in a fixed order, and saving gathers their XML under the level's element.
 */
#include "ingame/LevelWorld.h"

#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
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
#include "energy/CEPowers.h"
#include "frontend/Map.h"
#include "core/Error.h"
#include "ingame/BlueprintClasses.h"
#include "ingame/CircularMap.h"
#include "ingame/LevelPowerTargets.h"
#include "physics/World.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "script/ScriptTable.h"
#include "script/Trigger.h"
#include "player/BulletManager.h"
#include "player/PlayerHurtEffect.h"
#include "player/WeaponManager.h"
#include "world/GameCamera.h"
#include "world/Level.h"
#include "world/PhysicsListener.h"

#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kPhysicsSceneParams = "gravity:0 -980 0, floor:no";
const float kHurtFlashSeconds = 0.1f;

// Whether what the player learnt or picked up in `level` (powers, CE, weapons) is kept: only
// from a mission of the campaign that is done (a level it does not list never is).
bool isLevelFinished(const std::string& level)
{
    return Map::getSingleton().isMissionComplete(level);
}

// A new manager, listed in the level's context before the next one is made (which may use it).
template <class T> std::unique_ptr<T> listed(LevelContext& context, std::unique_ptr<T> manager)
{
    context.provide(*manager);
    return manager;
}

std::unique_ptr<ObjectTypeManager> loadBlueprints(LevelContext& context, int difficulty)
{
    auto blueprints = listed(context, std::make_unique<ObjectTypeManager>(difficulty));
    registerBlueprintClasses(*blueprints);
    blueprints->loadBlueprints();
    return blueprints;
}

// The services of the whole run that the level's parts reach, listed first. Game owns them;
// the in-game state makes the world while they live.
LevelContext& withServicesOfTheRun(LevelContext& context, Ogre::SceneManager& sceneManager)
{
    context.provide(sceneManager);
    context.provide(SoundManager::getSingleton());
    context.provide(SoundLibrary::getSingleton());
    context.provide(GameCamera::getSingleton());
    return context;
}
} // namespace

const char* const LevelWorld::kPhysicsScene = "Main";

// As a member with its own destructor, the scene is removed again even when the constructor of a
// later member throws.
LevelWorld::SceneOwner::SceneOwner(LevelContext& context, Physics::World& world,
                                   Ogre::SceneManager& sceneManager)
    : world(world), scene(world.createScene(kPhysicsScene, &sceneManager, kPhysicsSceneParams))
{
    context.provide(*scene);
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
    // The physics world is only borrowed, so it must not keep a pointer to a listener that goes
    // away with the level world.
    world.setStepListener(nullptr);
}

// Members are built in the order the class declares them, so a manager must be declared after
// those its constructor takes or looks up in the context. The scene comes with the services of the
// run, which are provided while its arguments are made. The function given to the CE streams reads
// mLevel only when called, because the level is made later; it needs a loaded level that has an
// object "player".
LevelWorld::LevelWorld(Ogre::SceneManager& sceneManager, Physics::World& physicsWorld,
                       const std::string& meshLevel, GameScriptHooks& scriptHooks, int difficulty)
    : mScene(withServicesOfTheRun(mContext, sceneManager), physicsWorld, sceneManager),
      mAutoNames(listed(mContext, std::make_unique<AutoIncrement>())),
      mVars(listed(mContext, std::make_unique<ScriptVars>())),
      mFlags(listed(mContext, std::make_unique<ScriptFlags>())),
      mScripts(listed(mContext, std::make_unique<GameScript>(scriptHooks, mContext))),
      mPowerTargets(std::make_unique<LevelPowerTargets>(mContext)),
      mPowers(listed(mContext, std::make_unique<CEPowers>(*mPowerTargets))),
      mTriggers(listed(mContext, std::make_unique<TriggerManager>(*mScene.scene, *mScripts))),
      mObjectives(listed(mContext, std::make_unique<LevelObjectiveManager>())),
      mStatistics(listed(mContext, std::make_unique<Statistics>())),
      mCallbacks(listed(mContext, std::make_unique<AnimationCallbackManager>())),
      mBlueprints(loadBlueprints(mContext, difficulty)),
      mEffectLibrary(
          listed(mContext, std::make_unique<SpecialEffectLibrary>(dataPath("/levels/special_effects.xml")))),
      mEffects(
          listed(mContext, std::make_unique<SpecialEffectManager>(sceneManager, mScene.scene, mContext))),
      // The CE streams flow into the player.
      mStreams(listed(mContext, std::make_unique<CEEffectSystemManager>(
                                    sceneManager, *mAutoNames,
                                    [this] { return mLevel->getObject("player")->getPosition(); }))),
      mWeapons(listed(mContext, std::make_unique<WeaponManager>(mContext, sceneManager, mScene.scene))),
      mBullets(listed(mContext, std::make_unique<BulletManager>(mContext, sceneManager, mScene.scene))),
      mMeshes(
          listed(mContext, std::make_unique<MeshManager>(sceneManager, MeshManager::fileOfLevel(meshLevel)))),
      mParticles(listed(mContext, std::make_unique<ParticleFXManager>(sceneManager, *mAutoNames))),
      mLightLibrary(
          listed(mContext, std::make_unique<DynamicLightLibrary>(dataPath("/levels/dyn_lights.xml")))),
      mExplosions(listed(mContext, std::make_unique<ExplosionManager>())),
      mHurtEffect(listed(mContext, std::make_unique<PlayerHurtEffect>(kHurtFlashSeconds))),
      mSight(std::make_unique<LevelSight>(mContext)),
      mNavGraph(listed(mContext, std::make_unique<NavGraph>(*mSight))),
      mLevel(std::make_unique<Level>(mContext, sceneManager, *mScene.scene)),
      mPhysicsListener(std::make_unique<PhysicsListener>(*mLevel)),
      mStepListener(physicsWorld, *mPhysicsListener)
{
    mBullets->requireBulletTypesOf(*mWeapons);
    // The explosions are made before the level, so they get its registry only now.
    mExplosions->setTargets(&mLevel->getRegistry());
    mLevel->setFinishedTest(isLevelFinished);
}

LevelWorld::~LevelWorld()
{
    // The registry belongs to the level, so the explosions drop their pointer to it while it still
    // exists.
    mExplosions->setTargets(nullptr);
    // Effects hang on the objects' scene nodes (a muzzle flash on the shooting point): they go
    // before the objects, which go before the managers they use.
    clearEffects();
}

void LevelWorld::clearEffects()
{
    // Explosions in flight would damage the restored level and hold objects that are gone.
    mExplosions->clear();
    mEffects->clear();
    mParticles->clear();
    mBullets->clear();
}

void LevelWorld::update(float dt)
{
    // When the level refuses the frame, nothing below moves and the mission time stands still as
    // well.
    if (!mLevel->beginFrame())
        return;
    // The powers' waves reach the objects in the frame they spread.
    mPowers->update(dt);
    mLevel->updateObjects(dt);
    mStatistics->addTime(dt);
    mCallbacks->update();
    mBullets->update(dt);
    mEffects->update(dt);
    mParticles->update(dt);
    mStreams->update(dt);
    // Hits are checked once the objects and the bullets have had their update for this frame.
    mBullets->checkHits();
    mExplosions->update(dt);
    mHurtEffect->update(dt);
}

// Loads into a world that is already running, which is why the effects are cleared first;
// restore() leaves that step out.
void LevelWorld::loadQuickSave(const TiXmlElement& save)
{
    clearEffects();
    // The campaign goes before the level, whose test for finished levels reads the campaign's
    // progress.
    Map::getSingleton().restoreFromSave(save);
    mLevel->loadQuickSave(save);
    mPowers->deserialize(save);
    loadScriptedParts(&save);
}

// Without a map record the powers start afresh; with one, the finished test decides what is kept
// from it.
void LevelWorld::loadNew(const std::string& name, const TiXmlElement* mapSave)
{
    mLevel->loadNew(name, mapSave);
    if (mapSave)
        mPowers->loadFromProfile(*mapSave, isLevelFinished);
    else
        mPowers->reset();
    loadScriptedParts(nullptr);
}

void LevelWorld::restore(const TiXmlElement& save)
{
    Map::getSingleton().restoreFromSave(save);
    mLevel->deserialize(save);
    mPowers->deserialize(save);
    loadScriptedParts(&save);
}

// Expects the level to be loaded, since it takes the folder and the enemy count from it. The
// managers are reused by a quick load, so their old contents are cleared before anything is read.
// A null save means a new level; a save that lacks the element of a part gets that part's fresh
// start instead.
void LevelWorld::loadScriptedParts(const TiXmlElement* save)
{
    const std::string& folder = mLevel->getFolder();
    mScripts->setLevelFolder(folder);
    mTriggers->clear();
    mObjectives->clear();
    mVars->clear();
    mFlags->clear();
    const TiXmlElement* savedTriggers = save ? save->FirstChildElement("triggers") : nullptr;
    if (savedTriggers)
        mTriggers->deserialize(*savedTriggers);
    else
        mTriggers->loadFile(folder + "/triggers.xml");

    if (const TiXmlElement* statistics = save ? save->FirstChildElement("statistics") : nullptr)
        mStatistics->deserialize(*statistics);
    else
    {
        // The totals behind the percentages are counted from the objects that are in the level
        // now.
        mStatistics->reset();
        mStatistics->setNumEnemies(static_cast<int>(mLevel->getRegistry().getEnemies().size()));
        mStatistics->setNumDestructibles(mLevel->getNumDestructibles());
    }
    mNavGraph->load(folder);
    // Made at the first load and kept; a later load into the same world only renews its points.
    if (!mMinimap)
        mMinimap = std::make_unique<CircularMap>(folder);
    if (const TiXmlElement* points = save ? save->FirstChildElement("minimap_points") : nullptr)
        mMinimap->deserialize(*points);
    else
        mMinimap->resetPoints();

    // The script runs for saved games too, and the saved variables, flags and objectives are read
    // after it so that they win. If it sets a variable to 0 and the save holds 3, the level goes
    // on with 3; the other way round the progress would be lost.
    mScripts->runFile(folder + "/scripts/init.lua");
    if (!save)
        return;
    if (const TiXmlElement* vars = save->FirstChildElement("script_vars"))
        mVars->deserialize(*vars);
    if (const TiXmlElement* flags = save->FirstChildElement("script_flags"))
        mFlags->deserialize(*flags);
    if (const TiXmlElement* objectives = save->FirstChildElement("objectives"))
        mObjectives->deserialize(*objectives);
}

CircularMap& LevelWorld::getMinimap() const
{
    if (!mMinimap)
        throw GameError("The minimap is made when a level loads; none has loaded");
    return *mMinimap;
}

// Adds the parts to the element the level has written. TinyXML inserts copies, so the temporary
// elements may go at the end of each statement.
std::unique_ptr<TiXmlElement> LevelWorld::serialize() const
{
    std::unique_ptr<TiXmlElement> level = mLevel->serialize();
    // The saved order of the parts: triggers first; statistics, variables and flags before the
    // minimap points and meshes; the objectives just before the objects.
    const auto insertBefore = [&level](const char* const* names, const TiXmlElement& part)
    {
        // The first name in the list that the level has as a child decides the place; with none of
        // them present the part goes to the end.
        for (; *names; ++names)
            if (TiXmlElement* next = level->FirstChildElement(*names))
            {
                level->InsertBeforeChild(next, part);
                return;
            }
        level->InsertEndChild(part);
    };
    const char* const middle[] = {"minimap_points", "meshes", "objects", nullptr};
    const char* const last[] = {"objects", nullptr};
    if (TiXmlNode* firstChild = level->FirstChild())
        level->InsertBeforeChild(firstChild, *mTriggers->serialize());
    else
        level->InsertEndChild(*mTriggers->serialize());
    // Must come before the campaign is inserted, which looks for this element to find its own
    // place.
    insertBefore(middle, *mStatistics->serialize());
    // The campaign's progress travels in every save, just before the statistics; the powers
    // just before the campaign.
    TiXmlNode* map =
        level->InsertBeforeChild(level->FirstChildElement("statistics"), *Map::getSingleton().serialize());
    // Only a container to collect the powers: its children are copied straight into the level
    // element, where deserialize() gets them from. Each goes directly before the campaign, so they
    // keep their order.
    TiXmlElement powers("powers");
    mPowers->serializeInto(powers);
    for (const TiXmlElement* power = powers.FirstChildElement(); power; power = power->NextSiblingElement())
        level->InsertBeforeChild(map, *power);
    // Each insertion lands directly before the same neighbour, so the order of the calls is the
    // order in the file. For a level that wrote only meshes and objects this gives triggers,
    // powers, campaign, statistics, variables, flags, minimap points, meshes, objectives, objects.
    insertBefore(middle, *mVars->serialize());
    insertBefore(middle, *mFlags->serialize());
    insertBefore(last, *mObjectives->serialize());
    // Starting at the second name skips "minimap_points" itself and puts the points before the
    // meshes, or before the objects when there are no meshes.
    if (mMinimap)
        insertBefore(middle + 1, *mMinimap->serialize());
    return level;
}

} // namespace Tarvek
