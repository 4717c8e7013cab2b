// What the parts of one running level use: the per-level managers and the few services of the
// whole run a level reaches (sound, camera, physics, the bars over CE receivers). The level's
// owner (LevelWorld) lists each manager here as it makes it and hands the context to every
// object as the object joins the level; enemies' states reach it through their enemy, script
// functions through the script host, managers through their constructor. Asking for a manager
// the level has not listed throws, naming its class.
#pragma once
#include "core/Singleton.h"
#include <string>
#include <tuple>

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

namespace Physics
{
class Scene;
}

class AnimationCallbackManager;
class AutoIncrement;
class BulletManager;
class CEEffectSystemManager;
class CEPowers;
class DynamicLightLibrary;
class DynamicLightManager;
class ExplosionManager;
class FloatingBarManager;
class GameCamera;
class GameScript;
class Level;
class LevelObjectiveManager;
class MeshManager;
class NavGraph;
class ObjectTypeManager;
class ParticleFXManager;
class PlayerHurtEffect;
class ScriptFlags;
class ScriptVars;
class SoundLibrary;
class SoundManager;
class SpecialEffectLibrary;
class SpecialEffectManager;
class Statistics;
class TriggerManager;
class WeaponManager;

class LevelContext
{
public:
    LevelContext() = default;
    // A context listing exactly `managers`: a part of a level made on its own (tests, tools).
    template <class... T> explicit LevelContext(T&... managers) { (provide(managers), ...); }
    LevelContext(const LevelContext&) = delete;
    LevelContext& operator=(const LevelContext&) = delete;

    // The level's T; throws a GameError naming T when the level has none.
    template <class T> T& get() const
    {
        T* manager = std::get<T*>(mManagers);
        if (!manager)
            throw GameError("This level has no " + nameOf<T>() +
                            " (used before it was made or after it went)");
        return *manager;
    }
    // Whether the level has a T (for the few parts that do without one).
    template <class T> bool has() const { return std::get<T*>(mManagers) != nullptr; }

    // Lists `manager` as the level's T until it is withdrawn or the context is cleared.
    template <class T> void provide(T& manager) { std::get<T*>(mManagers) = &manager; }
    template <class T> void withdraw() { std::get<T*>(mManagers) = nullptr; }
    // Forgets every manager: the owner clears it once the level's objects are gone, before
    // the managers go.
    void clear() { mManagers = Managers{}; }

private:
    // The class's name, for a class the caller may know by name only (a pointer's type is
    // complete).
    template <class T> static std::string nameOf()
    {
        std::string name = className<T*>();
        if (!name.empty() && name.back() == '*')
            name.pop_back();
        return name;
    }

    using Managers =
        std::tuple<Level*, ObjectTypeManager*, GameScript*, ScriptVars*, ScriptFlags*, TriggerManager*,
                   LevelObjectiveManager*, Statistics*, CEPowers*, AnimationCallbackManager*,
                   SpecialEffectLibrary*, SpecialEffectManager*, CEEffectSystemManager*, WeaponManager*,
                   BulletManager*, MeshManager*, ParticleFXManager*, DynamicLightLibrary*,
                   DynamicLightManager*, ExplosionManager*, AutoIncrement*, PlayerHurtEffect*, NavGraph*,
                   Physics::Scene*, Ogre::SceneManager*, SoundManager*, SoundLibrary*, GameCamera*,
                   FloatingBarManager*>;
    Managers mManagers{};
};

} // namespace Tarvek
