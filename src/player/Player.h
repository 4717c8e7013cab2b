// The character the user steers: the level object "player", made from a PlayerType.
//
// It owns its physics character (a capsule moved by its NxCharacterMovementController),
// the animated mesh with separate lower-body (legs) and upper-body (arms) animations, the
// third-person camera rig, the spotlight that travels with it (as the level's
// "player_light.xml" describes it), the shooting-point node, the character hit report, its
// input (PlayerInput) and its weapons (WeaponInventory). The level updates it every frame
// and runs postStep after each physics step. It saves itself with the level and is restored
// either from a saved game (deserialize) or from the level's object list (initialize).
//
// The player faces and shoots along its local +X axis; its right side is +Z.
#pragma once
#include "player/IWeaponOwner.h"
#include "player/PlayerCE.h"
#include "player/PlayerInput.h"
#include "player/WeaponInventory.h"
#include "script/Trigger.h"
#include "world/GameObject.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class AnimationState;
class Bone;
class Entity;
class Light;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

namespace Physics
{
class Character;
}

class CameraClearance;
class NxCharacterMovementController;
class PlayerCamera;
class PlayerCollisionReport;
class PlayerType;
class Weapon;
class WeaponManager;

class Player : public GameObject, public IWeaponOwner, public TriggerListener
{
public:
    Player(const std::string& name, const PlayerType* type);
    ~Player() override;

    // The "object" element: name, type, the property set and the carried weapons.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // From a saved game: control, pose, health, CE and weapons as they were.
    void deserialize(const TiXmlElement& element) override;
    // From the level's object list: a fresh start at the given pose (full health, no CE).
    void initialize(const TiXmlElement& element) override;
    // Places the capsule so that the feet stand at position.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    void update(float dt) override;
    // The capsule's centre.
    Ogre::Vector3 getPosition() const override;
    void onBulletHit(Bullet* bullet) override;
    int getAIType() const override;

    // Builds the physics character, the mesh, the camera rig, the shooting node and the light.
    void create(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);

    // The movement keys held and the actions and mouse moves the in-game state passes on.
    PlayerInput& getInput() { return mInput; }

    // Turns the facing by angle radians about its own up axis (positive: to the left).
    void turn(float angle);

    // While the trigger is held, the held weapon fires "shootingRate" times a second (at the
    // physics step after the shot is due). An empty weapon gives way to an earlier one first.
    void startShooting();
    void stopShooting();
    bool isShooting() const { return mShooting; }

    // The carried weapons (see WeaponInventory); a selected weapon hangs on the right hand.
    WeaponInventory& getWeapons() { return mWeapons; }
    void selectWeapon(int index) { mWeapons.select(index); }
    void nextWeapon() override { mWeapons.next(); }
    void previousWeapon() { mWeapons.previous(); }
    Weapon& addWeapon(const std::string& name) { return mWeapons.add(name); }
    bool hasWeapon(const std::string& name) const { return mWeapons.has(name); }
    void addAmmo(const std::string& name, int count) { mWeapons.addAmmo(name, count); }
    Weapon* getCurrentWeapon() const { return mWeapons.getCurrent(); }
    int getCurrentIndex() const { return mWeapons.getCurrentIndex(); }
    const std::vector<Weapon*>& getWeaponSlots() const { return mWeapons.getSlots(); }

    // Loses health (nothing at the end of the level); below 1 the player dies.
    void hurt(int damage);
    // Explosions hurt the player by their power.
    void damage(int power) override { hurt(power); }
    // Heals by a percentage of the maximum health, never above it.
    void addHealthPercent(int percent);

    // Triggers: the one entered last and not left is the player's; entering runs its enter
    // script, activate() its action script.
    void enterTrigger(Trigger& trigger) override;
    void leaveTrigger(Trigger& trigger) override;
    void activate();
    const Trigger* getCurrentTrigger() const { return mCurrentTrigger; }

    // Allows absorbing and giving CE from now on (once set, it stays), recording the level.
    void enableCE(bool flag);
    // What became of a power the player called up.
    enum class PowerUse
    {
        Used,
        // Not learnt, still charging, or its wave still runs: only the refusal sound.
        Unavailable,
        // Costs more CE than the player holds: the refusal sound and the notice.
        NotEnoughCE
    };
    // Uses the known power `name` ("emp", "heal", "destruction") at the player's feet; its
    // CE is taken only when the power goes off.
    PowerUse usePower(const std::string& name);
    // Shows the not-enough-CE notice (the in-game state's HUD).
    void setNotEnoughCENotice(std::function<void()> notice) { mNotEnoughCE = std::move(notice); }

    // "AbsorbCE" pressed and released: drawing from or giving into what the aim rests on.
    void startCE() { mEnergy.start(); }
    void stopCE() { mEnergy.stop(); }
    // The CE the player holds and its exchange with the level (see PlayerCE).
    PlayerCE& getEnergy() { return mEnergy; }
    const PlayerCE& getEnergy() const { return mEnergy; }

    // After each physics step: animation, shooting point, a due shot, the audio listener.
    void postStep() override;

    Ogre::SceneNode* getShootingNode() const override { return mShootingNode; }
    Ogre::Quaternion getOrientation() const override;
    // Where the feet stand (the player node's world position), as saved games keep it.
    Ogre::Vector3 getFeetPosition() const;

    int getHealth() const { return mHealth; }
    int getMaxHealth() const;
    int getCE() const { return mEnergy.get(); }
    int getMaxCE() const;
    bool isAlive() const { return mAlive; }
    // Only the in-game state's retry brings the player back (a quick load follows).
    void setAlive(bool alive) { mAlive = alive; }
    // The in-game state passes actions only while this and isAlive are true.
    bool acceptsControl() const { return mAcceptsControl; }
    void setAcceptsControl(bool accepts) { mAcceptsControl = accepts; }
    bool isEndOfLevel() const { return mEndOfLevel; }
    void setEndOfLevel(bool end) { mEndOfLevel = end; }
    bool isCEEnabled() const { return mEnergy.isEnabled(); }
    const std::string& getCEEnabledInLevel() const { return mEnergy.getEnabledInLevel(); }

    const PlayerType& getPlayerType() const { return *mPlayerType; }
    PlayerCamera* getCamera() const { return mCamera.get(); }
    Physics::Character* getCharacter() const { return mCharacter; }
    Ogre::Entity* getEntity() const { return mEntity; }
    Ogre::SceneNode* getPlayerNode() const { return mPlayerNode; }
    Ogre::Light* getLight() const { return mLight; }
    Ogre::AnimationState* getLowerAnimation() const { return mLowerAnimation; }
    Ogre::AnimationState* getUpperAnimation() const { return mUpperAnimation; }
    Ogre::AnimationState* getDieAnimation() const { return mDieAnimation; }

    // The lower-body animation a movement intent shows: sideways runs first, then the
    // x axis overrides them; the rest animation when standing.
    static const std::string& lowerAnimationFor(const PlayerType& type, const Ogre::Vector3& intent);

private:
    void createLight();
    // Brings the nodes under the character's node up to date with its last move.
    void updateNodes() const;
    // The registry's weapons with their shoot callbacks, the slots and the pistol.
    void createWeapons();
    // Lets go of the registry's weapons (they belong to it) and their callbacks.
    void releaseWeapons();
    // Hangs the weapon taken in hand on the right hand instead of the previous one.
    void holdWeapon(Weapon* previous, Weapon* selected);
    // The upper body's animation at rest: the held weapon's, or the plain one.
    const std::string& upperRestAnimation(bool standing) const;
    void destroyVisuals();
    // Disables the playing animation of a body half and enables `name` looping in its place.
    void switchAnimation(Ogre::AnimationState*& playing, const std::string& name);

    const PlayerType* mPlayerType;
    Ogre::SceneManager* mSceneManager = nullptr;
    int mHealth;
    Ogre::Entity* mEntity = nullptr;
    Ogre::Bone* mHandBone = nullptr;
    Physics::Character* mCharacter = nullptr;
    Ogre::SceneNode* mCharacterNode = nullptr;
    Ogre::SceneNode* mPlayerNode = nullptr;
    std::unique_ptr<NxCharacterMovementController> mMovementController;
    PlayerInput mInput{*this};
    PlayerCE mEnergy;
    std::unique_ptr<PlayerCamera> mCamera;
    std::unique_ptr<CameraClearance> mCameraClearance;
    Ogre::AnimationState* mLowerAnimation = nullptr;
    Ogre::AnimationState* mUpperAnimation = nullptr;
    Ogre::AnimationState* mDieAnimation = nullptr;
    bool mShooting = false;
    Trigger* mCurrentTrigger = nullptr;
    Ogre::SceneNode* mShootingNode = nullptr;
    bool mAlive = true;
    Ogre::Light* mLight = nullptr;
    Ogre::SceneNode* mLightNode = nullptr;
    bool mFireNow = false;
    WeaponInventory mWeapons;
    std::unique_ptr<PlayerCollisionReport> mCollisionReport;
    bool mEndOfLevel = false;
    bool mAcceptsControl = true;
    std::function<void()> mNotEnoughCE;
};

} // namespace Tarvek
