// The two explosive props. A grenade (category "grenade") is what the grenade launcher throws:
// a small body that blows up when its fuse has burnt ("detonationTime" seconds) or its health
// is gone. A land mine ("land_mine") lies still and blows up when the player steps on it, when
// it is shot or when a blast reaches it. Both break as every prop does (Breakable.h), always
// with their blast.
#pragma once
#include "objects/Breakable.h"
#include "player/IThrowable.h"

namespace Tarvek
{

// The breakable object's keys without "explodes" (always), and "detonationTime" and
// "forceMagnitude" (the throw's strength per unit of mass).
class GrenadeType : public PropType
{
public:
    using PropType::PropType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;

    float getDetonationTime() const { return mDetonationTime; }
    float getForceMagnitude() const { return mForceMagnitude; }

private:
    float mDetonationTime = 0.0f;
    float mForceMagnitude = 0.0f;
};

class Grenade : public Prop, public IThrowable
{
public:
    using Prop::Prop;

    // The animation, then the fuse.
    void update(float dt) override;
    // One push along direction: the launch speed is "forceMagnitude" acting for a sixtieth of
    // a second, whatever the frame rate; it tumbles a little about the same axis.
    void throwAlong(const Ogre::Vector3& direction) override;

    float getFuseTime() const { return mFuseTime; }

protected:
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
    // The fuse and the flight: a grenade saved in the air flies on when loaded.
    void saveState(PropertySet& properties) const override;
    void restoreState(const PropertySet& properties) override;
    // Thrown during play, it was never among the level's destructibles.
    bool joinsTotalWhenBroken() const override { return true; }

private:
    float mFuseTime = 0.0f;
};

// "meshName", "ai_type", "size" (of its box), "maxHealth", "explosionSpeed",
// "explosionRadius", "explosionPower", "breakFX", "material".
class LandMineType : public PropType
{
public:
    using PropType::PropType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;
    // Counted, as its blast counts among the destroyed.
    bool isDestructible() const override { return true; }
};

class LandMine : public Prop
{
public:
    using Prop::Prop;

protected:
    // A fixed box the player's capsule can step on.
    Physics::Body* buildBody(const Ogre::Vector3& position, const Ogre::Quaternion& rotation) override;
};

} // namespace Tarvek
