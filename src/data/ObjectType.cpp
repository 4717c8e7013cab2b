/*
 * Holds the conversions and property readers that blueprint classes share while loading. Text
 * matches are exact and case-sensitive, so "Enemy" gives AINone.
 */
#include "data/ObjectType.h"
#include "data/PropertySet.h"

namespace Tarvek
{

int ObjectType::aiTypeFromText(const std::string& text)
{
    if (text == "player")
        return AIPlayer;
    if (text == "enemy")
        return AIEnemy;
    if (text == "obstacle")
        return AIObstacle;
    if (text == "terrain")
        return AITerrain;
    return AINone;
}

int ObjectType::colTypeFromText(const std::string& text)
{
    if (text == "tree_col")
        return 1;
    if (text == "box")
        return 2;
    if (text == "cyllinder")
        return 3;
    return 0;
}

std::string ObjectType::difficultyKey(const std::string& key) const
{
    // With the key "health", easy gives "health_easy", hard "health_hard", and normal or any other
    // number plain "health".
    switch (mDifficulty)
    {
    case Difficulty::Easy:
        return key + "_easy";
    case Difficulty::Hard:
        return key + "_hard";
    default:
        return key;
    }
}

PropertySet ObjectType::readProperties(const TiXmlElement& element)
{
    return PropertySet::fromChildOf(element);
}

void ObjectType::readAIType(const PropertySet& properties)
{
    // A missing "ai_type" throws from get(), but an unknown text is accepted as AINone.
    mAIType = aiTypeFromText(properties.get("ai_type").asString());
}

void ObjectType::readMaterial(const PropertySet& properties)
{
    mMaterial = properties.get("material").asString();
}

} // namespace Tarvek
