// Loose props with health: the shared part of breakable objects, grenades and land mines
// (PropType, Prop), and the breakable object itself (category "breakable_object", a crate or
// a barrel that can be pushed around).
//
// A prop stands on its position (its box or eight-sided prism body raised by half its height),
// takes bullet and blast damage, and when its health is gone: its blast (if it has one), its
// level script at its place, its "breakFX", removal after the physics step, one more
// destructible destroyed. It saves "health", "position", "rotation" and "script", and a
// restored prop keeps the health it had.
#pragma once
#include "data/ObjectType.h"
#include "data/BlueprintKeys.h"
#include "world/GameObject.h"

namespace Ogre
{
class AnimationState;
}

namespace Tarvek
{

namespace Physics
{
class Body;
}

class PropType : public ObjectType
{
public:
    using ObjectType::ObjectType;

    const std::string& getMeshName() const { return mMeshName; }
    const std::string& getAnimationName() const { return mAnimationName; }
    int getColType() const { return mColType; }
    const Ogre::Vector3& getSize() const { return mSize; }
    float getMass() const { return mMass; }
    int getMaxHealth() const { return mMaxHealth; }
    bool explodes() const { return mExplodes; }
    const ExplosionParams& getExplosion() const { return mExplosion; }
    const std::string& getBreakFX() const { return mBreakFX; }

protected:
    // "meshName" and "ai_type"; with a body of its own also "animationName", "col_type",
    // "size" and "mass"; then "maxHealth".
    void readBody(const PropertySet& properties, bool shapedBody);

    std::string mMeshName;
    std::string mAnimationName;
    int mColType = 2;
    Ogre::Vector3 mSize = Ogre::Vector3::ZERO;
    float mMass = 0.0f;
    int mMaxHealth = 0;
    bool mExplodes = false;
    ExplosionParams mExplosion;
    std::string mBreakFX;
};

class Prop : public GameObject
{
public:
    Prop(const std::string& name, const PropType* type);

    std::unique_ptr<TiXmlElement> serialize() const override;
    // Placed at "position" and "rotation" with the saved "health".
    void deserialize(const TiXmlElement& element) override;
    // Placed at "position" and "rotation" with full health.
    void initialize(const TiXmlElement& element) override;
    // Plays the looping animation, if any.
    void update(float dt) override;
    void onBulletHit(Bullet* bullet) override;
    // Only while it stands: loses health and breaks when none is left.
    void damage(int amount) override;
    int getAIType() const override { return mType->getAIType(); }

    int getHealth() const { return mHealth; }
    Ogre::AnimationState* getAnimationState() const { return mAnimation; }

protected:
    // The body at the pose, of the class's kind.
    virtual Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) = 0;
    // What a class saves and restores beside the shared keys.
    virtual void saveState(PropertySet&) const {}
    virtual void restoreState(const PropertySet&) {}
    // True when the level did not count it among its destructibles.
    virtual bool joinsTotalWhenBroken() const { return false; }
    // A box or prism of `sides` standing on position, showing the mesh.
    Physics::Body* createShapedBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                                    int sides, const std::string& actorParams);
    const PropType& propType() const { return static_cast<const PropType&>(*mType); }

private:
    void place(const TiXmlElement& element);
    void breakApart();

    int mHealth;
    Ogre::AnimationState* mAnimation = nullptr;
};

// "meshName", "animationName", "ai_type", "col_type", "size", "mass", "maxHealth",
// "explodes" (then "explosionSpeed", "explosionRadius", "explosionPower"), "breakFX",
// "material".
class BreakableObjectType : public PropType
{
public:
    using PropType::PropType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    bool isDestructible() const override { return true; }
};

class BreakableObject : public Prop
{
public:
    using Prop::Prop;

protected:
    // A dynamic body that starts asleep and slows down soon after a push.
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
};

} // namespace Tarvek
