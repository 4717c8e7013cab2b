/*
 * Finds the objects a CE wave reaches and applies the wave to them one at a time. Both steps rate
 * a target with the same health function, so a destruction wave picks what still has health and
 * then deals exactly that much damage. Healing and effects go to the level's player and effect
 * manager, which are looked up in the context at each call.
 */
#include "ingame/LevelPowerTargets.h"
#include "ai/Enemy.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "effects/SpecialEffectManager.h"
#include "objects/Breakable.h"
#include "objects/Structure.h"
#include "player/Player.h"
#include "world/Level.h"

namespace Tarvek
{

namespace
{
// What a wave can still do something to: the living, the standing.
int remainingHealth(GameObject& object)
{
    if (auto* enemy = dynamic_cast<Enemy*>(&object))
        return enemy->getHealth();
    // A structure that cannot break or is already broken counts as 0, which keeps it out of a
    // destruction wave.
    if (auto* structure = dynamic_cast<Structure*>(&object))
        return structure->isBreakable() && !structure->isBroken() ? structure->getHealth() : 0;
    if (auto* prop = dynamic_cast<Prop*>(&object))
        return prop->getHealth();
    return 0;
}

void collect(const ObjectRegistry::ObjectMap& objects, const Ogre::Vector3& centre, float radiusSq,
             bool livingOnly, std::vector<GameObject*>& out)
{
    for (const auto& entry : objects)
    {
        GameObject& object = *entry.second;
        // Squares are compared to spare the root: with a radius of 500 the limit is 250000, and an
        // object exactly on the edge stays out.
        if (object.getPosition().squaredDistance(centre) >= radiusSq)
            continue;
        if (livingOnly && remainingHealth(object) < 1)
            continue;
        out.push_back(&object);
    }
}
} // namespace

void LevelPowerTargets::findTargets(WaveKind kind, const Ogre::Vector3& centre, float radius,
                                    std::vector<GameObject*>& out)
{
    const ObjectRegistry& registry = mLevel.get<Level>().getRegistry();
    const float radiusSq = radius * radius;
    if (kind == WaveKind::EMP)
    {
        // An EMP wave takes enemies only, without asking for their health.
        collect(registry.getEnemies(), centre, radiusSq, false, out);
        return;
    }
    collect(registry.getEnemies(), centre, radiusSq, true, out);
    collect(registry.getStructures(), centre, radiusSq, true, out);
    collect(registry.getEnemyGenerators(), centre, radiusSq, true, out);
    collect(registry.getBreakables(), centre, radiusSq, true, out);
}

void LevelPowerTargets::strike(WaveKind kind, GameObject& target)
{
    if (kind == WaveKind::EMP)
    {
        if (auto* enemy = dynamic_cast<Enemy*>(&target))
            enemy->hitByEMP();
        return;
    }
    // As much damage as it has health left: whatever it is, it breaks.
    const int health = remainingHealth(target);
    // Asked again at the strike, since the target may have broken after it was found.
    if (health > 0)
        target.damage(health);
}

void LevelPowerTargets::healPlayer(int percent)
{
    auto* player = dynamic_cast<Player*>(mLevel.get<Level>().getObject("player"));
    if (!player)
        throw GameError("A heal needs the level's player");
    player->addHealthPercent(percent);
}

void LevelPowerTargets::playEffect(const std::string& name, const Ogre::Vector3& position)
{
    mLevel.get<SpecialEffectManager>().play(name, position);
}

} // namespace Tarvek
