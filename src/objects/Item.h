// Pick-up items: a spinning mesh over an invisible pick-up volume that the player takes by
// walking into it. Four blueprint categories: "item_ammo" (AmmoItemType: "weaponName",
// "amount"), "item_weapon" (WeaponItemType: "weaponName"), "item_health" (HealthItemType: the
// difficulty's "healthAmount", a percent of the player's maximum health) and "item_script"
// (ScriptedItemType: the item's own "script" runs where it lay). Every item blueprint also has
// "meshName", "triggerRadius" (the side of the pick-up cube, raised by half of it),
// "triggerHeight" (kept), "ai_type" and "material".
//
// Items belong to the level's registry like every object; a taken item is queued for removal
// and deleted after the physics step, and takes no second pick-up report meanwhile.
#pragma once
#include "data/ObjectType.h"
#include "physics/Trigger.h"
#include "world/GameObject.h"

namespace Ogre
{
class Entity;
}

namespace Tarvek
{

class Player;

class ItemType : public ObjectType
{
public:
    using ObjectType::ObjectType;

    // The keys of every item, then the category's own.
    void load(const TiXmlElement& element) override;

    const std::string& getMeshName() const { return mMeshName; }
    float getTriggerRadius() const { return mTriggerRadius; }
    float getTriggerHeight() const { return mTriggerHeight; }

protected:
    // "meshName", "triggerRadius", "triggerHeight", "ai_type", "material".
    virtual void loadItemProperties(const PropertySet& properties);
    // The category's own keys.
    virtual void loadOwnProperties(const PropertySet&) {}

private:
    std::string mMeshName;
    float mTriggerRadius = 0.0f;
    float mTriggerHeight = 0.0f;
};

class Item : public GameObject, public Physics::TriggerCallback
{
public:
    Item(const std::string& name, const ItemType* type);
    ~Item() override;

    // "position", "rotation" (its spin now) and "script".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Both place the item from "position" and "rotation"; "script" is optional.
    void deserialize(const TiXmlElement& element) override;
    void initialize(const TiXmlElement& element) override;
    // Items never move.
    void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
    // Half a turn a second, clockwise seen from above.
    void update(float dt) override;
    // Where it lies: its scene node (it has no body).
    Ogre::Vector3 getPosition() const override;
    int getAIType() const override { return mType->getAIType(); }

    // The player walked into the volume: the item's effect, unless it was taken already.
    void onCharacterEnter(Physics::Trigger* trigger, Physics::Character* character) override;

    bool isPicked() const { return mPicked; }
    Physics::Trigger* getTrigger() const { return mTrigger; }
    Ogre::Entity* getEntity() const { return mEntity; }

protected:
    // The item's effect on the player; it calls taken() when the item goes.
    virtual void pickUp(Player& player) = 0;
    // Refuses, when the item is placed, data its pick-up could not use.
    virtual void checkData() const {}
    // Marks the item taken, plays the pick-up sound (2D) and queues its removal.
    void taken(const char* sound);

    const ItemType& itemType() const { return static_cast<const ItemType&>(*mType); }

private:
    void place(const TiXmlElement& element);

    Ogre::Entity* mEntity = nullptr;
    Physics::Trigger* mTrigger = nullptr;
    bool mPicked = false;
};

// Ammunition for one weapon: taken only while the player carries that weapon and it is not full.
class AmmoItemType : public ItemType
{
public:
    using ItemType::ItemType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    const std::string& getWeaponName() const { return mWeaponName; }
    int getAmount() const { return mAmount; }

protected:
    void loadOwnProperties(const PropertySet& properties) override;

private:
    std::string mWeaponName;
    int mAmount = 0;
};

class AmmoItem : public Item
{
public:
    using Item::Item;

protected:
    void pickUp(Player& player) override;
    // The weapon must be one of the weapon registry's.
    void checkData() const override;
};

// A weapon: a new one goes into its slot and is taken in hand; one of a carried kind adds its
// first ammunition.
class WeaponItemType : public ItemType
{
public:
    using ItemType::ItemType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    const std::string& getWeaponName() const { return mWeaponName; }

protected:
    void loadOwnProperties(const PropertySet& properties) override;

private:
    std::string mWeaponName;
};

class WeaponItem : public Item
{
public:
    using Item::Item;

protected:
    void pickUp(Player& player) override;
    // The weapon must be one of the weapon registry's.
    void checkData() const override;
};

// Health: taken only below full health; heals a percent of the maximum, never above it.
class HealthItemType : public ItemType
{
public:
    using ItemType::ItemType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    int getHealthAmount() const { return mHealthAmount; }

protected:
    // Only the key of the difficulty current when the file is read.
    void loadOwnProperties(const PropertySet& properties) override;

private:
    int mHealthAmount = 0;
};

class HealthItem : public Item
{
public:
    using Item::Item;

protected:
    void pickUp(Player& player) override;
};

// An item whose effect is its level script (a key card, a document), run where it lay.
class ScriptedItemType : public ItemType
{
public:
    using ItemType::ItemType;
    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
};

class ScriptedItem : public Item
{
public:
    using Item::Item;
    // As every item, and the "script" it runs is required.
    void initialize(const TiXmlElement& element) override;

protected:
    void pickUp(Player& player) override;
};

} // namespace Tarvek
