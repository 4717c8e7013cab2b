// The world of one running level: the physics scene "Main", the per-level managers and the
// Level, created in dependency order and destroyed in reverse (the level and its objects
// first, the physics scene last), each listed in the level's context as it is made; runs the
// level's frame (the CE powers, the objects, then the other managers in a fixed order). Owned
// by the in-game state from entering a level to leaving it.
#pragma once
#include "core/LevelContext.h"
#include "data/Difficulty.h"
#include <memory>
#include <string>

class TiXmlElement;

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

namespace Physics
{
class Scene;
class World;
} // namespace Physics

class AnimationCallbackManager;
class CEPowers;
class LevelPowerTargets;
class GameScript;
class GameScriptHooks;
class LevelObjectiveManager;
class LevelSight;
class NavGraph;
class ScriptFlags;
class ScriptVars;
class Statistics;
class TriggerManager;
class AutoIncrement;
class CircularMap;
class BulletManager;
class CEEffectSystemManager;
class DynamicLightLibrary;
class ExplosionManager;
class FloatingBarManager;
class Level;
class MeshManager;
class ObjectTypeManager;
class ParticleFXManager;
class PhysicsListener;
class PlayerHurtEffect;
class SpecialEffectLibrary;
class SpecialEffectManager;
class WeaponManager;

class LevelWorld
{
public:
    // The name of the physics scene of every level.
    static const char* const kPhysicsScene;

    // Creates the physics scene in physicsWorld, the managers of a level and an empty Level;
    // meshLevel names the level whose mesh list is read; level scripts reach the game above
    // the level through scriptHooks; the blueprints are read, and the level saved, at
    // `difficulty` (Difficulty.h).
    LevelWorld(Ogre::SceneManager& sceneManager, Physics::World& physicsWorld, const std::string& meshLevel,
               GameScriptHooks& scriptHooks, int difficulty = Difficulty::Normal);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // What the level's parts reach: every manager below, the physics scene and the services of
    // the run it was made with.
    const LevelContext& getContext() const { return mContext; }
    // The bars over CE receivers, which the screen showing the level makes on its sheet after
    // the world; they must be given before the level loads and outlive the world.
    void useFloatingBars(FloatingBarManager& bars) { mContext.provide(bars); }

    Level& getLevel() const { return *mLevel; }
    NavGraph& getNavGraph() const { return *mNavGraph; }
    CEPowers& getPowers() const { return *mPowers; }
    LevelObjectiveManager& getObjectives() const { return *mObjectives; }
    ScriptVars& getVars() const { return *mVars; }
    Statistics& getStatistics() const { return *mStatistics; }
    // The level's minimap, from its first load on.
    CircularMap& getMinimap() const;

    // A fresh start of the mission `name` (mapSave: the mission map's record, may be null):
    // the level's files, the powers the player brings, its triggers, navigation graph and
    // statistics, then its start script.
    void loadNew(const std::string& name, const TiXmlElement* mapSave);
    // Loads a saved "level" element into the new, empty world.
    void restore(const TiXmlElement& save);
    // The saved-game element "level": the level's own parts with the triggers, statistics,
    // script variables and flags and objectives in their places.
    std::unique_ptr<TiXmlElement> serialize() const;
    Physics::Scene& getPhysicsScene() const { return *mScene.scene; }

    // One frame of a running level: the CE powers, every object, then the animation
    // callbacks, the bullets' flight, the special effects, the particles, the CE streams, the bullets' hit
    // tests, the explosions and the player's hurt flash. Nothing while the level stands still.
    void update(float dt);
    // Replaces the running mission by a quick save of it. Effects and shots of the mission left
    // behind must not play on in the restored one: they go first.
    void loadQuickSave(const TiXmlElement& save);

private:
    // The explosions, special effects, particles and shots in flight of the running mission.
    void clearEffects();
    // What follows the level's own loading: the triggers, the graph, the statistics and the
    // start script; with a save, the triggers, statistics, variables, flags and objectives it
    // holds (restored after the start script made the level's variables and objectives).
    void loadScriptedParts(const TiXmlElement* save);

    // Destroys the scene it created when the world goes, after every body in it.
    struct SceneOwner
    {
        // Lists the scene in `context`.
        SceneOwner(LevelContext& context, Physics::World& world, Ogre::SceneManager& sceneManager);
        ~SceneOwner();
        Physics::World& world;
        Physics::Scene* scene;
    };
    // Sets the physics world's step listener for as long as it lives.
    struct StepListenerSetting
    {
        StepListenerSetting(Physics::World& world, PhysicsListener& listener);
        ~StepListenerSetting();
        Physics::World& world;
    };

    // Forgets every manager once the level's objects, the managers' users, are gone.
    struct ContextClearing
    {
        ~ContextClearing() { context.clear(); }
        LevelContext& context;
    };

    // Declared first: every member below is listed in it.
    LevelContext mContext;
    SceneOwner mScene;
    std::unique_ptr<AutoIncrement> mAutoNames;
    std::unique_ptr<ScriptVars> mVars;
    std::unique_ptr<ScriptFlags> mFlags;
    std::unique_ptr<GameScript> mScripts;
    std::unique_ptr<LevelPowerTargets> mPowerTargets;
    std::unique_ptr<CEPowers> mPowers;
    std::unique_ptr<TriggerManager> mTriggers;
    std::unique_ptr<LevelObjectiveManager> mObjectives;
    std::unique_ptr<Statistics> mStatistics;
    std::unique_ptr<AnimationCallbackManager> mCallbacks;
    std::unique_ptr<ObjectTypeManager> mBlueprints;
    std::unique_ptr<SpecialEffectLibrary> mEffectLibrary;
    std::unique_ptr<SpecialEffectManager> mEffects;
    std::unique_ptr<CEEffectSystemManager> mStreams;
    std::unique_ptr<WeaponManager> mWeapons;
    std::unique_ptr<BulletManager> mBullets;
    std::unique_ptr<MeshManager> mMeshes;
    std::unique_ptr<ParticleFXManager> mParticles;
    std::unique_ptr<DynamicLightLibrary> mLightLibrary;
    std::unique_ptr<ExplosionManager> mExplosions;
    std::unique_ptr<PlayerHurtEffect> mHurtEffect;
    // The level's sight tests, as the navigation graph asks them, and the graph: the
    // enemies' planners use both until the level's objects are gone.
    std::unique_ptr<LevelSight> mSight;
    std::unique_ptr<NavGraph> mNavGraph;
    // Made by the first load, when the level's folder is known.
    std::unique_ptr<CircularMap> mMinimap;
    ContextClearing mClearing{mContext};
    std::unique_ptr<Level> mLevel;
    std::unique_ptr<PhysicsListener> mPhysicsListener;
    StepListenerSetting mStepListener;
};

} // namespace Tarvek
