// The base of every enemy (soldiers, robots, turrets, kamikaze robots): health, the EMP
// paralysis of machines, the shot that timers fire, and what every enemy knows of the player
// each frame. Enemies are game objects owned by the level and made by their blueprints; an
// enemy acts only while the player is within kActiveDistance, farther away it freezes.
#pragma once
#include "world/GameObject.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Tarvek
{

class Player;
class PropertySet;
class SpecialEffect;

// Where the player stands as one enemy sees it this frame.
struct PlayerView
{
    Player* player = nullptr;
    bool alive = false;
    // The player's feet.
    Ogre::Vector3 feet = Ogre::Vector3::ZERO;
    // From the enemy's feet to the player's, flattened: distances compare in the horizontal plane.
    Ogre::Vector3 toPlayer = Ogre::Vector3::ZERO;
    float flatDistanceSq = 0;
    // Within kActiveDistance of the enemy (measured in space, not flat).
    bool near = false;
};

class Enemy : public GameObject
{
public:
    // Beyond this distance from the player an enemy does nothing at all.
    static constexpr float kActiveDistance = 3000.0f;
    // How long one EMP paralyses a machine.
    static constexpr float kMaxEMPTime = 15.0f;

    Enemy(const std::string& name, const ObjectType* type, int maxHealth);

    // "position", "rotation" and, when given, "script": the enemy is made at that pose.
    void initialize(const TiXmlElement& element) override;
    // Counts a machine's paralysis down; when it runs out its effect stops and empEnded runs.
    void update(float dt) override;
    // The bullet's power as damage.
    void onBulletHit(Bullet* bullet) override;
    int getAIType() const override;
    // Loses health; the concrete class plays its death the first time it drops below 1.
    void damage(int amount) override = 0;
    // Fires one shot (called by the enemy's shoot timer); nothing by default.
    virtual void shoot() {}
    // An EMP wave reached the enemy: machines are paralysed for kMaxEMPTime, counted from the
    // first hit (a second hit during the paralysis neither restarts it nor adds an effect).
    virtual void hitByEMP();
    // The paralysis ran out; nothing by default.
    virtual void empEnded() {}

    int getHealth() const { return mHealth; }
    bool isCyber() const { return mIsCyber; }
    float getEMPTime() const { return mEMPTime; }
    const PlayerView& getPlayerView() const { return mPlayerView; }

    // A chance in percent: randomInt(0, 100) below it.
    static bool chance(float percent);
    // The squared distance between two points in the horizontal plane.
    static float flatDistanceSq(const Ogre::Vector3& a, const Ogre::Vector3& b);
    // True when nothing solid of the level lies between the two points, each raised by
    // eyeHeight (positions are real feet positions: raised floors and stairs count).
    bool sees(const Ogre::Vector3& fromFeet, const Ogre::Vector3& toFeet, float eyeHeight) const;
    // True when a walker can go straight from one feet position to the other (nothing at its
    // eyes' or its knees' height between).
    bool canWalk(const Ogre::Vector3& fromFeet, const Ogre::Vector3& toFeet) const;
    // canWalk from the enemy's feet to the player's this frame. The answer is kept until either
    // has moved by kWalkRecheckDistance or kWalkRecheckTime has passed: a walker asks every
    // frame, and the rays behind the answer are a seeking crowd's dearest test.
    bool canWalkToPlayer(const Ogre::Vector3& selfFeet, float dt);
    static constexpr float kWalkRecheckDistance = 30.0f;
    static constexpr float kWalkRecheckTime = 0.2f;

protected:
    // Makes the enemy's body, pieces and mind with its feet at position, facing along the
    // orientation's +X.
    virtual void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) = 0;
    // The orientation of its body, or of its node when it has no body.
    Ogre::Quaternion getOrientation() const;
    // The keys every enemy's save starts with: "position", "rotation", "script", "health".
    PropertySet saveBasics() const;
    // Makes the enemy at a save's "position" and "rotation" and takes back its "script" and
    // "health"; returns the save's keys for the rest.
    PropertySet restoreBasics(const TiXmlElement& element);
    // Refreshes the player view from the enemy's feet; the level's "player" must exist.
    void lookForPlayer(const Ogre::Vector3& selfFeet);
    // Loses `amount` of health unless it is already gone; true for the one hit that first
    // drops it below 1, when the concrete class plays its death.
    bool loseHealth(int amount);
    // Records the kill with the statistics and runs the enemy's script at `position`; every
    // enemy calls it once, when its health first drops below 1.
    void recordDeath(const Ogre::Vector3& position);

    int mHealth;
    bool mIsCyber = false;
    float mEMPTime = 0;
    SpecialEffect* mEMPEffect = nullptr;
    PlayerView mPlayerView;

private:
    struct WalkCheck
    {
        Ogre::Vector3 from = Ogre::Vector3::ZERO;
        Ogre::Vector3 to = Ogre::Vector3::ZERO;
        // Time since it was asked; past kWalkRecheckTime at first, so the first question is asked.
        float age = kWalkRecheckTime;
        bool walkable = false;
    };
    WalkCheck mWalkCheck;
};

} // namespace Tarvek
