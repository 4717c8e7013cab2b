// A practice target: a static plate on a post that counts the player's bullets striking it.
// Blueprint category "target" (TargetType: "meshName", "size" of its box, standing on its
// origin, "ai_type", "material"); each object keeps its count of hits, saved as "hits".
#pragma once
#include "data/ObjectType.h"
#include "world/GameObject.h"
#include <OgreVector.h>

namespace Tarvek
{

class TargetType : public ObjectType
{
public:
    using ObjectType::ObjectType;

    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    // "meshName", "size" (every side above 0), "ai_type", "material".
    void load(const TiXmlElement& element) override;

    const std::string& getMeshName() const { return mMeshName; }
    const Ogre::Vector3& getSize() const { return mSize; }

private:
    std::string mMeshName;
    Ogre::Vector3 mSize = Ogre::Vector3::ZERO;
};

class ShootingTarget : public GameObject
{
public:
    ShootingTarget(const std::string& name, const TargetType* type);

    // "position", "rotation" and "hits".
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement& element) override;
    // "position" and "rotation"; no hits yet.
    void initialize(const TiXmlElement& element) override;
    // A static target cannot be moved.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // Counts the hit and writes the count to the game's log.
    void onBulletHit(Bullet* bullet) override;
    int getAIType() const override { return mType->getAIType(); }

    int getHits() const { return mHits; }

private:
    // The body in the level's physics scene "Main", of kind Breakable so player shots strike it.
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& rotation);

    int mHits = 0;
};

} // namespace Tarvek
