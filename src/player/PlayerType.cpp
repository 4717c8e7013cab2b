/*
 * Fills a player blueprint from its property set and builds players from it. create makes a blank
 * type of the same class, load gives it its values, and createObject hands the type itself to the
 * new Player. A blank type has zero health and size, so load has to come before createObject for a
 * usable player.
 */
#include "player/PlayerType.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "player/Player.h"

namespace Tarvek
{

std::unique_ptr<ObjectType> PlayerType::create(const std::string& name) const
{
    return std::make_unique<PlayerType>(name);
}

std::unique_ptr<GameObject> PlayerType::createObject(const std::string& name) const
{
    return std::make_unique<Player>(name, this);
}

void PlayerType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    meshName = properties.get("meshName").asString();
    // The key depends on the current difficulty; the blueprint's other health keys are not looked
    // at.
    maxHealth = properties.get(difficultyKey("maxHealth")).asInt();
    mass = properties.get("mass").asReal();
    // Radius 40 and height 180 leave a straight part of 180 - 2 * 40 = 100. A height of exactly 80
    // would leave none and is refused too. The z value is not checked.
    size = properties.get("size").asVector3();
    // The capsule's straight part is the height less both half spheres.
    if (size.x <= 0 || size.y <= 2 * size.x)
        throw GameError(
            "Property \"size\" needs a radius above 0 and a height above twice the radius, not \"" +
            properties.get("size").asString() + "\"");
    speed = properties.get("speed").asReal();
    // The array's size sets the keys: "cameraPos0" to "cameraPos2", each with its
    // "cameraTargetPos".
    for (size_t i = 0; i < cameraSlots.size(); ++i)
    {
        const std::string n = std::to_string(i);
        cameraSlots[i].position = properties.get("cameraPos" + n).asVector3();
        cameraSlots[i].target = properties.get("cameraTargetPos" + n).asVector3();
    }
    readAIType(properties);
    cyberEnergySpeed = properties.get("cyberEnergySpeed").asReal();
    maxCE = properties.get("maxCE").asInt();
    readMaterial(properties);
    // Names only: whether the mesh has these animations is not checked here.
    animRunBackward = properties.get("animRunBackward").asString();
    animRunForward = properties.get("animRunForward").asString();
    animRunLeft = properties.get("animRunLeft").asString();
    animRunRight = properties.get("animRunRight").asString();
    animRest = properties.get("animRest").asString();
    animDie = properties.get("animDie").asString();
    animRestTop = properties.get("animRestTop").asString();
    animRunTop = properties.get("animRunTop").asString();
    animPistolRest = properties.get("animPistolRest").asString();
}

} // namespace Tarvek
