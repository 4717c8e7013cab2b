/*
 * Reads single blueprint keys from a PropertySet and rejects values that parse but break a rule.
 * Each reader converts the text first, so a missing or malformed key throws from PropertySet or
 * PropertyValue; the range test comes second and throws through the shared refuse().
 * ExplosionParams::read builds on these readers.
 */
#include "data/BlueprintKeys.h"
#include "core/Error.h"
#include "data/ObjectType.h"
#include "data/PropertySet.h"

namespace Tarvek
{

namespace BlueprintKeys
{

namespace
{
// Fetches the key again to quote the text as written in the file, not the converted number. It
// never returns, so the readers can go straight on to their return.
[[noreturn]] void refuse(const PropertySet& properties, const std::string& key, const char* rule)
{
    throw GameError("Property \"" + key + "\" " + rule + ", not \"" + properties.get(key).asString() + "\"");
}
} // namespace

std::string name(const PropertySet& properties, const std::string& key)
{
    std::string text = properties.get(key).asString();
    if (text.empty())
        throw GameError("Property \"" + key + "\" must name something, it is empty");
    return text;
}

float positive(const PropertySet& properties, const std::string& key)
{
    const float value = properties.get(key).asReal();
    // Negated rather than written as value <= 0, because a NaN compares false both ways and would
    // pass that test.
    if (!(value > 0.0f))
        refuse(properties, key, "must be above 0");
    return value;
}

int positiveInt(const PropertySet& properties, const std::string& key)
{
    const int value = properties.get(key).asInt();
    if (value <= 0)
        refuse(properties, key, "must be above 0");
    return value;
}

Ogre::Vector3 positiveSize(const PropertySet& properties, const std::string& key)
{
    const Ogre::Vector3 size = properties.get(key).asVector3();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        refuse(properties, key, "must be above 0 in every direction");
    return size;
}

int notNegativeInt(const PropertySet& properties, const std::string& key)
{
    const int value = properties.get(key).asInt();
    if (value < 0)
        refuse(properties, key, "must not be below 0");
    return value;
}

int bodyShape(const PropertySet& properties)
{
    const int shape = ObjectType::colTypeFromText(properties.get("col_type").asString());
    // "tree_col" converts to 1 and unknown text to 0, so both are refused here.
    if (shape != 2 && shape != 3)
        refuse(properties, "col_type", "must be \"box\" or \"cyllinder\"");
    return shape;
}

} // namespace BlueprintKeys

ExplosionParams ExplosionParams::read(const PropertySet& properties)
{
    ExplosionParams params;
    params.speed = BlueprintKeys::positive(properties, "explosionSpeed");
    params.radius = BlueprintKeys::positive(properties, "explosionRadius");
    params.power = BlueprintKeys::notNegativeInt(properties, "explosionPower");
    return params;
}

} // namespace Tarvek
