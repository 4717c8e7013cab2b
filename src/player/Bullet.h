// Shots in flight. A Bullet is a point flying in a straight line at its type's speed until it
// has covered the type's range; a BulletType is one entry of "/levels/bullets.xml" (how fast,
// how far, how hard it hits, what an impact shows) and draws its bullets. Types are owned by
// the BulletManager and never change after loading; bullets point to theirs without owning it.
#pragma once
#include "core/ISerializable.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <map>
#include <memory>
#include <string>

namespace Tarvek
{

class LevelContext;

class Bullet;
class PropertySet;

class BulletType : public ISerializable
{
public:
    explicit BulletType(std::string name) : mName(std::move(name)) {}
    ~BulletType() override = default;
    BulletType(const BulletType&) = delete;
    BulletType& operator=(const BulletType&) = delete;

    // Types are not saved: no element.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Reads the "bullet" element's "property_set" (and the class's own children).
    void deserialize(const TiXmlElement& element) override = 0;
    // A new, empty type of the same class named `name` (called on the prototypes).
    virtual std::unique_ptr<BulletType> clone(const std::string& name) const = 0;
    // A new bullet at position flying along direction (normalised) at this type's speed, shown.
    virtual std::unique_ptr<Bullet> createBullet(const Ogre::Vector3& position,
                                                 const Ogre::Vector3& direction) = 0;
    // Moves the bullet's visual to where the bullet is.
    virtual void updateBullet(const Bullet& bullet) = 0;
    // Releases the bullet's visual (the bullet is deleted right after).
    virtual void destroyBullet(const Bullet& bullet) = 0;

    // The impact effect for a struck surface material at a point: the material's own effect
    // (after the default one when its entry says so), or the default effect for a material
    // without an entry. Effects turn by `orientation` only when orientCollisionFX is set.
    void playCollisionFX(const LevelContext& level, const std::string& material,
                         const Ogre::Vector3& position, const Ogre::Quaternion& orientation) const;
    // Shows one special effect of the level at a point, unattached; an empty name shows nothing
    // (and asks the level for nothing).
    static void playEffect(const LevelContext& level, const std::string& name, const Ogre::Vector3& position,
                           const Ogre::Quaternion& orientation);

    struct CollisionEffect
    {
        std::string sfx;
        bool useDefault = false;
    };

    const std::string& getName() const { return mName; }
    int getPower() const { return mPower; }
    float getSpeed() const { return mSpeed; }
    float getMaxDistance() const { return mMaxDistance; }
    bool isEnemyBullet() const { return mEnemyBullet; }
    const std::string& getDefaultCollisionFX() const { return mDefaultCollisionFX; }
    bool getOrientCollisionFX() const { return mOrientCollisionFX; }
    const std::map<std::string, CollisionEffect>& getCollisionEffects() const { return mCollisionEffects; }
    bool explodesOnImpact() const { return mExplodesOnImpact; }
    float getExplosionSpeed() const { return mExplosionSpeed; }
    float getExplosionRadius() const { return mExplosionRadius; }
    int getExplosionPower() const { return mExplosionPower; }

protected:
    // The keys every type reads, in their order: "power", "speed", "maxDistance",
    // "enemyBullet"; a speed or range not above 0 or a negative power is refused.
    void readFlight(const PropertySet& properties);
    // "explodesOnImpact" and, only when it is true, "explosionSpeed", "explosionRadius",
    // "explosionPower".
    void readExplosion(const PropertySet& properties);
    // Fills the bullet's flight from a position and a direction.
    void startBullet(Bullet& bullet, const Ogre::Vector3& position, const Ogre::Vector3& direction) const;

    std::string mName;
    int mPower = 0;
    float mSpeed = 0.0f;
    float mMaxDistance = 0.0f;
    bool mEnemyBullet = false;
    std::string mDefaultCollisionFX;
    bool mOrientCollisionFX = false;
    std::map<std::string, CollisionEffect> mCollisionEffects;
    bool mExplodesOnImpact = false;
    float mExplosionSpeed = 0.0f;
    float mExplosionRadius = 0.0f;
    int mExplosionPower = 0;
};

class Bullet : public ISerializable
{
public:
    explicit Bullet(BulletType& type) : mType(&type) {}
    ~Bullet() override = default;

    // "object" with the attribute "bulletType" and a property set of "position" and "velocity".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Reads "position" (into the current position) and "velocity".
    void deserialize(const TiXmlElement& element) override;
    // Flies dt seconds; a bullet that would pass its range dies, placed exactly at the end of
    // its range. The type's visual follows either way.
    virtual void update(float dt);

    BulletType& getType() const { return *mType; }
    const Ogre::Vector3& getStart() const { return mStart; }
    const Ogre::Vector3& getCurrent() const { return mCurrent; }
    const Ogre::Vector3& getPrevious() const { return mPrevious; }
    const Ogre::Vector3& getVelocity() const { return mVelocity; }
    float getTravelled() const { return mTravelled; }
    bool isAlive() const { return mAlive; }
    // The struck point of a hit becomes the bullet's position.
    void setCurrent(const Ogre::Vector3& position) { mCurrent = position; }

private:
    friend class BulletType;

    BulletType* mType;
    Ogre::Vector3 mStart = Ogre::Vector3::ZERO;
    Ogre::Vector3 mCurrent = Ogre::Vector3::ZERO;
    Ogre::Vector3 mPrevious = Ogre::Vector3::ZERO;
    Ogre::Vector3 mVelocity = Ogre::Vector3::ZERO;
    float mTravelled = 0.0f;
    bool mAlive = true;
};

} // namespace Tarvek
