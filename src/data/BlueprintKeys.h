// Checked readers of the blueprint keys the level's objects share: a value that would only fail
// in play (no mesh, a size, speed or health of zero or below, an unknown body shape) is refused
// when the blueprint file loads, with the key in the message (the loader adds file and blueprint).
#pragma once
#include <OgreVector.h>
#include <string>

namespace Tarvek
{

class PropertySet;

namespace BlueprintKeys
{

// The text of `key`, which must not be empty.
std::string name(const PropertySet& properties, const std::string& key);
// A real or whole number above 0.
float positive(const PropertySet& properties, const std::string& key);
int positiveInt(const PropertySet& properties, const std::string& key);
// A vector whose three parts are above 0.
Ogre::Vector3 positiveSize(const PropertySet& properties, const std::string& key);
// A whole number not below 0.
int notNegativeInt(const PropertySet& properties, const std::string& key);
// "col_type" as a body shape: 2 ("box") or 3 ("cyllinder"); any other text is refused.
int bodyShape(const PropertySet& properties);

} // namespace BlueprintKeys

// What a blast of an object does: its ring's growth, final radius and damage.
struct ExplosionParams
{
    float speed = 0.0f;
    float radius = 0.0f;
    int power = 0;

    // "explosionSpeed", "explosionRadius" (above 0) and "explosionPower" (not below 0).
    static ExplosionParams read(const PropertySet& properties);
};

} // namespace Tarvek
