#include "objects/ObjectActions.h"
#include "core/Error.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectManager.h"
#include "objects/BlueprintKeys.h"
#include "physics/World.h"
#include "player/Player.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "world/Level.h"

namespace Tarvek
{

namespace ObjectActions
{

Physics::Scene& levelScene(const std::string& who)
{
    Physics::Scene* scene = Physics::World::getSingleton().getScene("Main");
    if (!scene)
        throw GameError("Object \"" + who + "\" needs the physics scene \"Main\"");
    return *scene;
}

SpecialEffect* playEffect(const std::string& name, const Ogre::Vector3& position,
                          const Ogre::Quaternion& orientation)
{
    if (name.empty())
        return nullptr;
    return SpecialEffectManager::getSingleton().play(name, position, orientation);
}

void stopEffect(SpecialEffect*& effect)
{
    if (!effect)
        return;
    try
    {
        SpecialEffectManager& manager = SpecialEffectManager::getSingleton();
        for (const auto& running : manager.getRunning())
            if (running.get() == effect)
            {
                manager.stop(effect);
                break;
            }
    }
    catch (const GameError&)
    {
        // No manager: its effects went with it.
    }
    effect = nullptr;
}

void explode(const Ogre::Vector3& position, const ExplosionParams& params)
{
    ExplosionManager::getSingleton().createExplosion(position, params.speed, params.radius, params.power);
}

void runScriptAt(const std::string& script, const Ogre::Vector3& position)
{
    if (!script.empty())
        GameScript::getSingleton().runLevelScriptAt(script, position);
}

void countDestroyed(bool joinsTotal)
{
    Statistics& statistics = Statistics::getSingleton();
    if (joinsTotal)
        statistics.destructiblesJoined(1);
    statistics.destructibleDestroyed();
}

Player* findPlayer()
{
    Level& level = Level::getSingleton();
    return level.hasObject("player") ? dynamic_cast<Player*>(level.getObject("player")) : nullptr;
}

} // namespace ObjectActions

} // namespace Tarvek
