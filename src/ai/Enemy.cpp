/*
 * Keeps the health, EMP paralysis and view of the player that concrete enemies build on. A
 * bullet's power goes to the concrete class's damage, where loseHealth tells the killing hit from
 * later ones and recordDeath then counts the kill. An EMP hit sets a countdown that update runs
 * down before calling empEnded. lookForPlayer must run before canWalkToPlayer in a frame, since
 * the walk test reads the feet position stored there.
 */
#include "ai/Enemy.h"
#include "core/LevelContext.h"
#include "ai/NavGraph.h"
#include "core/Random.h"
#include "data/ObjectType.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "objects/ObjectActions.h"
#include "physics/Actor.h"
#include "player/Bullet.h"
#include "player/Player.h"
#include "script/GameScript.h"
#include "script/Objectives.h"
#include "world/Level.h"
#include <OgreSceneNode.h>

namespace Tarvek
{

namespace
{
const std::string kPlayerName = "player";
} // namespace

Enemy::Enemy(const std::string& name, const ObjectType* type, int maxHealth)
    : GameObject(name, type), mHealth(maxHealth)
{
}

void Enemy::update(float dt)
{
    if (!mIsCyber || mEMPTime <= 0)
        return;
    mEMPTime -= dt;
    if (mEMPTime > 0)
        return;
    // Cut to exactly 0 because hitByEMP starts a new paralysis only at 0: a remainder such as
    // -0.01 would leave the machine immune to later hits. Set before empEnded, which then sees no
    // time left.
    mEMPTime = 0;
    // Only while it still runs: an effect that ended on its own is gone.
    ObjectActions::stopEffect(*this, mEMPEffect);
    empEnded();
}

void Enemy::onBulletHit(Bullet* bullet)
{
    damage(bullet->getType().getPower());
}

int Enemy::getAIType() const
{
    return mType->getAIType();
}

void Enemy::hitByEMP()
{
    if (!mIsCyber)
        return;
    if (mEMPTime == 0)
        mEMPTime = kMaxEMPTime;
    if (!mEMPEffect)
        mEMPEffect = context().get<SpecialEffectManager>().play("enemy_emp", getPosition());
}

void Enemy::initialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    if (properties.has("script"))
        mScript = properties.get("script").asString();
}

Ogre::Quaternion Enemy::getOrientation() const
{
    if (mActor)
        return mActor->getGlobalOrientation();
    return mSceneNode ? mSceneNode->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY;
}

PropertySet Enemy::saveBasics() const
{
    PropertySet properties;
    properties.add("position", getPosition());
    properties.add("rotation", getOrientation());
    properties.add("script", mScript);
    properties.add("health", mHealth);
    return properties;
}

PropertySet Enemy::restoreBasics(const TiXmlElement& element)
{
    PropertySet properties = PropertySet::fromChildOf(element);
    create(properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
    mScript = properties.get("script").asString();
    // create has already run with the constructor's health, so a class that must come back dead or
    // wrecked acts on this value after restoreBasics returns.
    mHealth = properties.get("health").asInt();
    return properties;
}

bool Enemy::chance(float percent)
{
    return static_cast<float>(randomInt(0, 100)) < percent;
}

float Enemy::flatDistanceSq(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool Enemy::sees(const Ogre::Vector3& fromFeet, const Ogre::Vector3& toFeet, float eyeHeight) const
{
    const Ogre::Vector3 eyes(0, eyeHeight, 0);
    return !context().get<Level>().getSight().isObstructed(fromFeet + eyes, toFeet + eyes);
}

bool Enemy::canWalk(const Ogre::Vector3& fromFeet, const Ogre::Vector3& toFeet) const
{
    return NavGraph::isWalkable(context().get<NavGraph>().getSight(), fromFeet, toFeet, false);
}

bool Enemy::canWalkToPlayer(const Ogre::Vector3& selfFeet, float dt)
{
    WalkCheck& check = mWalkCheck;
    const Ogre::Vector3& player = mPlayerView.feet;
    check.age += dt;
    constexpr float kRecheckSq = kWalkRecheckDistance * kWalkRecheckDistance;
    // Both distances run from the positions of the last real test, not the last frame, so slow
    // drift adds up. The 30-unit limit is compared squared, as 900.
    if (check.age >= kWalkRecheckTime || check.from.squaredDistance(selfFeet) > kRecheckSq ||
        check.to.squaredDistance(player) > kRecheckSq)
    {
        check = {selfFeet, player, 0.0f, canWalk(selfFeet, player)};
    }
    return check.walkable;
}

void Enemy::lookForPlayer(const Ogre::Vector3& selfFeet)
{
    PlayerView& view = mPlayerView;
    if (!view.player)
        view.player = &dynamic_cast<Player&>(*context().get<Level>().getObject(kPlayerName));
    view.alive = view.player->isAlive();
    view.feet = view.player->getFeetPosition();
    view.toPlayer = view.feet - selfFeet;
    // Measured before the height is dropped: a player 2900 away and 1000 higher gives 9,410,000,
    // above 9,000,000, so is not near, though flatDistanceSq is 8,410,000.
    view.near = view.toPlayer.squaredLength() < kActiveDistance * kActiveDistance;
    view.toPlayer.y = 0;
    view.flatDistanceSq = view.toPlayer.squaredLength();
}

bool Enemy::loseHealth(int amount)
{
    // With 10 health, two hits of 15 give true (health -5) and then false, so the death is handled
    // once.
    if (mHealth <= 0)
        return false;
    mHealth -= amount;
    return mHealth < 1;
}

void Enemy::recordDeath(const Ogre::Vector3& position)
{
    context().get<Statistics>().enemyKilled();
    if (!mScript.empty())
        context().get<GameScript>().runLevelScriptAt(mScript, position);
}

} // namespace Tarvek
