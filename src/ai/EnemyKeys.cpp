/*
 * Turns the keys of one blueprint into plain fields, so the running enemies read numbers instead
 * of looking up properties. Both radii are squared while reading, because the later distance tests
 * compare squares and need no square root. The body's size passes through readCapsuleSize, which
 * refuses an impossible capsule with a GameError.
 */
#include "ai/EnemyKeys.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "data/BlueprintKeys.h"

namespace Tarvek
{

Ogre::Vector3 readCapsuleSize(const PropertySet& properties)
{
    const Ogre::Vector3 size = BlueprintKeys::positiveSize(properties, "size");
    // The two round caps alone take up twice the radius. With radius 10, a height of 20 leaves no
    // cylinder between them and is refused like anything lower.
    if (size.y <= 2 * size.x)
        throw GameError("Property \"size\" needs a height above twice the radius, not \"" +
                        properties.get("size").asString() + "\"");
    return size;
}

void WalkerKeys::readWalkerKeys(const PropertySet& properties)
{
    meshName = BlueprintKeys::name(properties, "meshName");
    scale = BlueprintKeys::positiveSize(properties, "scale");
    size = readCapsuleSize(properties);
    mass = properties.get("mass").asReal();
    maxHealth = BlueprintKeys::positiveInt(properties, "maxHealth");
    speed = BlueprintKeys::positive(properties, "speed");
}

void SeekKeys::readSeekKeys(const PropertySet& properties)
{
    const float radius = properties.get("seek_radius").asReal();
    seekRadiusSq = radius * radius;
    seekChance = properties.get("seek_chance").asInt();
    seekTime = BlueprintKeys::positive(properties, "seek_time");
    seekTimeChance = static_cast<float>(properties.get("seek_time_chance").asInt());
    rotationSpeed = BlueprintKeys::positive(properties, "rotation_speed");
}

void BurstKeys::readBurstKeys(const PropertySet& properties)
{
    const float radius = properties.get("shoot_radius").asReal();
    shootRadiusSq = radius * radius;
    shootChance = properties.get("shoot_chance").asInt();
    maxBurst = properties.get("max_burst").asInt();
    reloadTime = properties.get("reload_time").asReal();
}

} // namespace Tarvek
