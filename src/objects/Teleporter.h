// Teleporter pads (category "teleporter"): CE receivers the player switches on by filling
// them; a script pairs two pads (bindTeleporters), and CE poured into one also fills its
// partner. Once a pad is on, the player stepping onto it loses control for a second, with the
// pad's effect at both pads, and then stands on the partner, facing as before. The partner
// does not send him back until he has stepped off it. Only the player sets a pad off; a pad
// without a partner takes CE but sends no one anywhere.
//
// Blueprint keys: "meshName" (the pad switched off; also its triangle-mesh body),
// "activatedMeshName" (switched on), "ai_type", "maxCE", "triggerSize" (the stepping volume
// standing on the pad), "teleportEffect".
#pragma once
#include "data/ObjectType.h"
#include "energy/ICEReceiver.h"
#include "physics/Trigger.h"
#include "world/GameObject.h"

namespace Ogre
{
class Entity;
}

namespace Tarvek
{

class Level;

class FloatingBar;

class TeleporterType : public ObjectType
{
public:
    using ObjectType::ObjectType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;

    const std::string& getMeshName() const { return mMeshName; }
    const std::string& getActivatedMeshName() const { return mActivatedMeshName; }
    int getMaxCE() const { return mMaxCE; }
    const Ogre::Vector3& getTriggerSize() const { return mTriggerSize; }
    const std::string& getTeleportEffect() const { return mTeleportEffect; }

private:
    std::string mMeshName, mActivatedMeshName, mTeleportEffect;
    int mMaxCE = 0;
    Ogre::Vector3 mTriggerSize = Ogre::Vector3::ZERO;
};

class Teleporter : public GameObject, public ICEReceiver, public Physics::TriggerCallback
{
public:
    // How long the player waits without control before he arrives, in seconds.
    static constexpr float kTeleportSeconds = 1.0f;

    Teleporter(const std::string& name, const TeleporterType* type);
    // Its entities, its volume and its bar go with it; a partner forgets it.
    ~Teleporter() override;

    // "position", "rotation", "currentCE", "script", "teleportTimer", "triggerEnabled",
    // "partner".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // The saved state; a pad saved on shows its switched-on mesh, a teleport under way goes on
    // counting down, and the partner is found again once both pads are back.
    void deserialize(const TiXmlElement& element) override;
    // Off, empty, unarmed, at "position" and "rotation".
    void initialize(const TiXmlElement& element) override;
    // Pads never move.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // The countdown of a teleport, then the player's arrival at the partner.
    void update(float dt) override;
    // A saved partner is looked up once the level's objects all exist.
    void postStep() override;
    int getAIType() const override { return mType->getAIType(); }

    // Takes CE once a frame up to what it lacks and passes the same amount to its partner;
    // the call that fills it switches it on.
    int receiveCE(float amount) override;
    bool isFull() const override;

    // The player entered or left the stepping volume.
    void onCharacterEnter(Physics::Trigger* trigger, Physics::Character* character) override;
    void onCharacterLeave(Physics::Trigger* trigger, Physics::Character* character) override;

    // The running level's pad `name`; anything else is an error naming it.
    static Teleporter& find(const Level& level, const std::string& name);
    // Both pads point at each other (a pad paired before lets its old partner go).
    static void bind(Teleporter& first, Teleporter& second);
    // Starts the countdown when the pad is armed: its script, both pads disarmed, the effect
    // at both, the sound, no control for the player.
    void startTeleport();

    float getCurrentCE() const { return mCurrentCE; }
    Teleporter* getPartner() const { return mPartner; }
    bool isTriggerEnabled() const { return mTriggerEnabled; }
    float getTeleportTimer() const { return mTeleportTimer; }
    FloatingBar* getBar() const { return mBar; }
    // The entity shown now: the switched-off pad or the switched-on one.
    Ogre::Entity* getShownEntity() const;
    Physics::Trigger* getTrigger() const { return mTrigger; }

private:
    const TeleporterType& teleporterType() const { return static_cast<const TeleporterType&>(*mType); }
    void build(const Ogre::Vector3& position, const Ogre::Quaternion& rotation);
    void switchOn();
    void removeBar();
    static bool isPlayer(Physics::Character* character);

    Ogre::Entity* mEntity = nullptr;
    Ogre::Entity* mActivatedEntity = nullptr;
    Physics::Trigger* mTrigger = nullptr;
    FloatingBar* mBar = nullptr;
    Teleporter* mPartner = nullptr;
    std::string mSavedPartner;
    float mCurrentCE = 0.0f;
    float mRemainder = 0.0f;
    bool mReceivedThisFrame = false;
    bool mTriggerEnabled = false;
    float mTeleportTimer = 0.0f;
};

} // namespace Tarvek
