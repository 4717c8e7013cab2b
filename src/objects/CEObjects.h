// The CE objects of a level. Three receivers the player pours CE into, each with a fill bar
// over it: a bomb (category "ce_bomb") that blows up when full, a chest ("ce_chest", a
// movable box) that bursts open when full, both running their script where they stood and
// leaving the level; and a receiver ("ce_receiver", fixed) that runs its script 200 units
// along +X of itself when full and stays, full. And the absorber ("ce_absorber"), a fixed
// hazard that drains the player's health while he stands within its reach.
//
// Every CE object blueprint has "meshName", "animationName" (empty: none), "ai_type" and
// "material". Bombs and chests add "col_type" ("box" or "cyllinder") with "size", "breakFX"
// and "maxCE"; bombs "explosionSpeed", "explosionRadius", "explosionPower"; chests "mass".
// Receivers have "maxCE" and "collision_mesh" (empty: the mesh); absorbers "absorbRadius",
// "absrobSpeed" (health per second), "collision_mesh" and "special_effect".
#pragma once
#include "data/ObjectType.h"
#include "energy/ICEReceiver.h"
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

class FloatingBar;
class SpecialEffect;

// Whole units of CE passing between the player and an object: amount joins remainder and the
// whole part leaves it. The call that fills a receiver counts what is left rounded up, so
// filling one costs the player what it holds even when fractions were lost (a save keeps no
// remainder).
int takeWholeUnits(float& remainder, float amount, bool justFilled);
// Adds amount to current, no further than max; returns the part added.
float addUpTo(float& current, float amount, float max);

class CEObjectType : public ObjectType
{
public:
    using ObjectType::ObjectType;

    const std::string& getMeshName() const { return mMeshName; }
    const std::string& getAnimationName() const { return mAnimationName; }
    int getMaxCE() const { return mMaxCE; }
    int getColType() const { return mColType; }
    const Ogre::Vector3& getSize() const { return mSize; }
    const std::string& getBreakFX() const { return mBreakFX; }
    const std::string& getCollisionMesh() const { return mCollisionMesh; }

protected:
    // "meshName", "animationName", "ai_type".
    void readLook(const PropertySet& properties);
    // "col_type", "size", "breakFX", "maxCE".
    void readShapedReceiver(const PropertySet& properties);
    // "collision_mesh" (empty: the mesh).
    void readCollisionMesh(const PropertySet& properties);

    std::string mMeshName, mAnimationName, mBreakFX, mCollisionMesh;
    int mMaxCE = 0;
    int mColType = 0;
    Ogre::Vector3 mSize = Ogre::Vector3::ZERO;
};

// The part bombs, chests and receivers share: the CE received, the bar, the animation.
class CEReceiverObject : public GameObject, public ICEReceiver
{
public:
    // Bars are named barPrefix + name + "_bar" and float at barOffset above the object.
    CEReceiverObject(const std::string& name, const CEObjectType* type, const char* barPrefix,
                     const Ogre::Vector3& barOffset);
    // Takes its bar with it.
    ~CEReceiverObject() override;

    // "position", "rotation", "script", "currentCE".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Placed from "position" and "rotation" with the saved "currentCE"; the bar stays hidden
    // until CE arrives.
    void deserialize(const TiXmlElement& element) override;
    // Placed empty at "position" and "rotation".
    void initialize(const TiXmlElement& element) override;
    // Plays the animation, if any.
    void update(float dt) override;
    int getAIType() const override { return mType->getAIType(); }

    // Takes up to what it lacks; the call that fills it runs its full action.
    int receiveCE(float amount) override;
    bool isFull() const override { return mCurrentCE >= static_cast<float>(ceType().getMaxCE()); }

    float getCurrentCE() const { return mCurrentCE; }
    // Null once the object is full.
    FloatingBar* getBar() const { return mBar; }
    Ogre::AnimationState* getAnimationState() const { return mAnimation; }

protected:
    virtual Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) = 0;
    // What the object does when the call that fills it has been counted.
    virtual void onFull() = 0;
    void removeBar();
    const CEObjectType& ceType() const { return static_cast<const CEObjectType&>(*mType); }

private:
    void place(const TiXmlElement& element);

    std::string mBarName;
    Ogre::Vector3 mBarOffset;
    float mCurrentCE = 0.0f;
    float mRemainder = 0.0f;
    FloatingBar* mBar = nullptr;
    Ogre::AnimationState* mAnimation = nullptr;
};

class CEBombType : public CEObjectType
{
public:
    using CEObjectType::CEObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    // Its blast counts among the destroyed.
    bool isDestructible() const override { return true; }
    const ExplosionParams& getExplosion() const { return mExplosion; }

private:
    ExplosionParams mExplosion;
};

class CEBomb : public CEReceiverObject
{
public:
    CEBomb(const std::string& name, const CEBombType* type);

protected:
    // A fixed box or sixteen-sided prism.
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
    // The blast, its script, a camera shake, "breakFX", gone, one more destructible destroyed.
    void onFull() override;
};

class CEChestType : public CEObjectType
{
public:
    using CEObjectType::CEObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    float getMass() const { return mMass; }

private:
    float mMass = 0.0f;
};

class CEChest : public CEReceiverObject
{
public:
    CEChest(const std::string& name, const CEChestType* type);

protected:
    // A movable box or eight-sided prism, asleep until something pushes it.
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
    // Its script where it stands, "breakFX", gone.
    void onFull() override;
};

class CEReceiverType : public CEObjectType
{
public:
    using CEObjectType::CEObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
};

class CEReceiver : public CEReceiverObject
{
public:
    CEReceiver(const std::string& name, const CEReceiverType* type);
    // Receivers never move.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;

protected:
    // A fixed triangle mesh.
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
    // Its script, 200 units along the world's +X from it.
    void onFull() override;
};

class CEAbsorberType : public CEObjectType
{
public:
    using CEObjectType::CEObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;

    // Squared when read, as distances are compared squared.
    float getAbsorbRadiusSquared() const { return mAbsorbRadiusSquared; }
    float getAbsorbSpeed() const { return mAbsorbSpeed; }
    const std::string& getSpecialEffect() const { return mSpecialEffect; }

private:
    float mAbsorbRadiusSquared = 0.0f;
    float mAbsorbSpeed = 0.0f;
    std::string mSpecialEffect;
};

class CEAbsorber : public GameObject
{
public:
    CEAbsorber(const std::string& name, const CEAbsorberType* type);
    // Its standing effect stops with it.
    ~CEAbsorber() override;

    // "position", "rotation", "script".
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement& element) override;
    void initialize(const TiXmlElement& element) override;
    // Absorbers never move: "Cannot move static object (CEAbsorber)".
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // The animation, then the drain of a player within reach.
    void update(float dt) override;
    int getAIType() const override { return mType->getAIType(); }

    Ogre::AnimationState* getAnimationState() const { return mAnimation; }
    SpecialEffect* getEffect() const { return mEffect; }

private:
    const CEAbsorberType& absorberType() const { return static_cast<const CEAbsorberType&>(*mType); }

    Ogre::AnimationState* mAnimation = nullptr;
    SpecialEffect* mEffect = nullptr;
    float mRemainder = 0.0f;
};

} // namespace Tarvek
