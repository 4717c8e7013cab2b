#include "player/Weapon.h"
#include "core/LevelContext.h"
#include "core/AutoIncrement.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "player/BulletManager.h"
#include "player/IThrowable.h"
#include "player/IWeaponOwner.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "world/Level.h"
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

Weapon::Weapon(const std::string& name, WeaponType& type, Ogre::SceneManager& sceneManager,
               const LevelContext& level)
    : mName(name), mType(&type), mSceneManager(&sceneManager), mLevel(level),
      mBulletCount(type.getInitialBulletCount())
{
    try
    {
        mEntity = sceneManager.createEntity("weapon_" + name, type.getMeshName());
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Weapon \"" + name + "\" can't show the mesh \"" + type.getMeshName() +
                        "\": " + e.getDescription());
    }
}

Weapon::~Weapon()
{
    // Destroying an entity takes it off the bone or node it hangs on.
    mSceneManager->destroyEntity(mEntity);
}

int Weapon::getIndex() const
{
    return mType->getIndex();
}

const std::string& Weapon::getShootAnimation() const
{
    return mType->getShootAnimation();
}

const std::string& Weapon::getRestAnimation() const
{
    return mType->getRestAnimation();
}

std::unique_ptr<TiXmlElement> Weapon::serialize() const
{
    PropertySet properties;
    properties.add("type", mType->getName());
    properties.add("bulletCount", mBulletCount);
    auto element = std::make_unique<TiXmlElement>("weapon");
    element->SetAttribute("name", mName);
    element->SetAttribute("pickUpInLevel", mPickUpInLevel);
    element->LinkEndChild(properties.serialize().release());
    return element;
}

void Weapon::deserialize(const TiXmlElement& element)
{
    const int count = PropertySet::fromChildOf(element).get("bulletCount").asInt();
    // A saved count outside the type's limits (an edited save) is brought back within them.
    mBulletCount = std::max(0, std::min(count, mType->getMaxBulletCount()));
}

void Weapon::addBullets(int count)
{
    mBulletCount = std::min(mBulletCount + count, mType->getMaxBulletCount());
}

// The grenade leaves the muzzle raised a little above the aim, so that it flies in an arc
// towards the aim point; straight up stays straight up.
void Weapon::throwGrenade(const Ogre::Vector3& origin, const Ogre::Vector3& direction)
{
    const std::string name = "__auto_name_bullet__" + std::to_string(mLevel.get<AutoIncrement>().next());
    GameObject& grenade =
        mLevel.get<Level>().spawnObject(GrenadeBlueprint, name, origin, Ogre::Quaternion::IDENTITY, "");
    auto* throwable = dynamic_cast<IThrowable*>(&grenade);
    if (!throwable)
        throw GameError("Blueprint \"" + std::string(GrenadeBlueprint) + "\" of weapon \"" + mName +
                        "\" is not a grenade");
    Ogre::Vector3 side = direction.crossProduct(Ogre::Vector3::UNIT_Y);
    if (side.squaredLength() < 1e-6f)
    {
        throwable->throwAlong(direction);
        return;
    }
    side.normalise();
    const Ogre::Quaternion raise(Ogre::Radian(kGrenadeRaise), side);
    throwable->throwAlong((raise * direction).normalisedCopy());
}

// A shot uses a bullet and leaves the holder's shooting node along the holder's facing, unless
// the aim ray (camera through the cursor) finds something: then it flies towards the nearest
// thing found. One bullet goes straight; several spread randomly by up to "bulletAngle" each.
// The muzzle effect plays on the shooting node. An empty weapon makes the holder change to one
// with bullets; endless ammunition stays endless.
void Weapon::shoot()
{
    if (mBulletCount <= 0 || !mOwner)
        return;
    --mBulletCount;

    Ogre::SceneNode* shootingNode = mOwner->getShootingNode();
    const Ogre::Vector3 origin = shootingNode->_getDerivedPosition();
    Ogre::Vector3 direction = mOwner->getOrientation() * Ogre::Vector3::UNIT_X;
    Ogre::Vector3 aimPoint;
    if (mLevel.get<WeaponManager>().findAimPoint(aimPoint))
    {
        const Ogre::Vector3 toAim = aimPoint - origin;
        if (toAim.squaredLength() > 1e-6f)
            direction = toAim.normalisedCopy();
    }

    BulletManager* bullets = &mLevel.get<BulletManager>();
    const int count = mType->getNumBullets();
    if (mType->getBulletName() == WeaponType::GrenadeBullet)
        throwGrenade(origin, direction);
    else if (count == 1)
        bullets->fire(mType->getBulletName(), origin, direction);
    else
    {
        const Ogre::Radian spread(mType->getBulletAngle());
        for (int i = 0; i < count; ++i)
            bullets->fire(mType->getBulletName(), origin, direction.randomDeviant(spread));
    }

    if (!mType->getShootEffect().empty())
        mLevel.get<SpecialEffectManager>().play(mType->getShootEffect(), Ogre::Vector3::ZERO,
                                                Ogre::Quaternion::IDENTITY, shootingNode);

    if (mBulletCount == 0)
        mOwner->nextWeapon();
    else if (mBulletCount > EndlessBullets - 2)
        mBulletCount = EndlessBullets;
}

} // namespace Tarvek
