/*
 * Reads the blueprints of pick-up items, places the items in the level and applies their effect
 * when the player enters their volume. place() builds the entity, its node and the trigger, for
 * new and saved items alike, and the destructor takes them down. The trigger reports to
 * onCharacterEnter(), which lets only the player through to the category's pickUp(). There an item
 * that is accepted calls taken() first and then gives its effect, while a refused one returns
 * early and stays for another try.
 */
#include "objects/Item.h"
#include "core/LevelContext.h"
#include "audio/SoundManager.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "physics/Scene.h"
#include "player/Player.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "world/Level.h"
#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kWeaponSound = "pickup_weapon_01";
const char* const kItemSound = "item_pickup_01";
} // namespace

// ---------------------------------------------------------------------------------------
// Blueprints

void ItemType::load(const TiXmlElement& element)
{
    const PropertySet properties = readProperties(element);
    loadItemProperties(properties);
    // Categories override this hook and not load(), so the shared keys are read for every item.
    // ScriptedItemType leaves it empty, because its script comes from the placed object and not
    // from the blueprint.
    loadOwnProperties(properties);
}

void ItemType::loadItemProperties(const PropertySet& properties)
{
    mMeshName = BlueprintKeys::name(properties, "meshName");
    mTriggerRadius = BlueprintKeys::positive(properties, "triggerRadius");
    mTriggerHeight = properties.get("triggerHeight").asReal();
    readAIType(properties);
    readMaterial(properties);
}

std::unique_ptr<ObjectType> AmmoItemType::create(const std::string& name) const
{
    return std::make_unique<AmmoItemType>(name);
}
std::unique_ptr<GameObject> AmmoItemType::createObject(const std::string& name) const
{
    return std::make_unique<AmmoItem>(name, this);
}
void AmmoItemType::loadOwnProperties(const PropertySet& properties)
{
    mWeaponName = BlueprintKeys::name(properties, "weaponName");
    mAmount = BlueprintKeys::positiveInt(properties, "amount");
}

std::unique_ptr<ObjectType> WeaponItemType::create(const std::string& name) const
{
    return std::make_unique<WeaponItemType>(name);
}
std::unique_ptr<GameObject> WeaponItemType::createObject(const std::string& name) const
{
    return std::make_unique<WeaponItem>(name, this);
}
void WeaponItemType::loadOwnProperties(const PropertySet& properties)
{
    mWeaponName = BlueprintKeys::name(properties, "weaponName");
}

std::unique_ptr<ObjectType> HealthItemType::create(const std::string& name) const
{
    return std::make_unique<HealthItemType>(name);
}
std::unique_ptr<GameObject> HealthItemType::createObject(const std::string& name) const
{
    return std::make_unique<HealthItem>(name, this);
}
void HealthItemType::loadOwnProperties(const PropertySet& properties)
{
    mHealthAmount = BlueprintKeys::positiveInt(properties, difficultyKey("healthAmount"));
}

std::unique_ptr<ObjectType> ScriptedItemType::create(const std::string& name) const
{
    return std::make_unique<ScriptedItemType>(name);
}
std::unique_ptr<GameObject> ScriptedItemType::createObject(const std::string& name) const
{
    return std::make_unique<ScriptedItem>(name, this);
}

// ---------------------------------------------------------------------------------------
// Items

Item::Item(const std::string& name, const ItemType* type) : GameObject(name, type)
{
    kind = ObjectKind::Item;
}

Item::~Item()
{
    // The trigger goes first, since it holds this item as its callback. The null tests cover an
    // item that was never placed or whose placing failed part of the way.
    if (mTrigger)
        mTrigger->getScene().destroyTrigger(mTrigger);
    if (mSceneNode)
    {
        Ogre::SceneManager* manager = mSceneNode->getCreator();
        // Detaching before the entity is destroyed leaves the node with no link to it when the
        // node itself goes.
        mSceneNode->detachAllObjects();
        if (mEntity)
            manager->destroyEntity(mEntity);
        manager->destroySceneNode(mSceneNode);
    }
}

void Item::place(const TiXmlElement& element)
{
    // A second placing would overwrite the pointers to the first entity, node and trigger, and the
    // destructor could no longer free them.
    if (mTrigger)
        throw GameError("Item \"" + mName + "\" is placed already");
    const PropertySet properties = PropertySet::fromChildOf(element);
    const Ogre::Quaternion rotation = properties.get("rotation").asQuaternion();
    const Ogre::Vector3 position = properties.get("position").asVector3();
    if (properties.has("script"))
        mScript = properties.get("script").asString();

    Physics::Scene& scene = ObjectActions::levelScene(*this);
    Ogre::SceneManager* manager = scene.getSceneManager();
    if (!manager)
        throw GameError("Item \"" + mName + "\" needs a scene to be shown in");
    try
    {
        mEntity = manager->createEntity(itemType().getMeshName());
    }
    catch (const Ogre::Exception& e)
    {
        // Ogre's exception is turned into a GameError that names the item and the mesh, so that
        // bad level data can be traced to its object.
        throw GameError("Item \"" + mName + "\" can't show the mesh \"" + itemType().getMeshName() +
                        "\": " + e.getDescription());
    }
    mSceneNode = manager->getRootSceneNode()->createChildSceneNode(position, rotation);
    mSceneNode->attachObject(mEntity);

    // A cube of one size standing on the item's place.
    const float size = itemType().getTriggerRadius();
    // The shape is centred on its offset, so raising it by half its side rests it on the item's
    // position. A side of 2 gives an offset of 1, and the cube reaches from 0 to 2 above that
    // point.
    const std::string offset = "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, size * 0.5f, 0));
    mTrigger =
        scene.createTrigger(mName, Physics::CubeShape(size, offset), Physics::Pose(position, rotation));
    mTrigger->setCustomData(this);
    mTrigger->setCallback(this);
    // This comes last, and an unknown weapon is refused while the level is being set up, not later
    // when the player touches the item. If it throws, the parts built so far are held in the
    // members and the destructor frees them.
    checkData();
}

void Item::deserialize(const TiXmlElement& element)
{
    place(element);
}

void Item::initialize(const TiXmlElement& element)
{
    place(element);
}

std::unique_ptr<TiXmlElement> Item::serialize() const
{
    PropertySet properties;
    properties.add("position", mSceneNode->getPosition());
    // The node's orientation includes the turning done by update(), so a loaded item starts from
    // the angle it had reached.
    properties.add("rotation", mSceneNode->getOrientation());
    properties.add("script", mScript);
    return makeObjectElement(properties);
}

void Item::setPose(const Ogre::Vector3&, const Ogre::Quaternion&)
{
    throw GameError("Cannot move static object (item \"" + mName + "\")");
}

void Item::update(float dt)
{
    // The angle grows with dt, so the spin does not depend on the frame rate: half a second gives
    // a quarter turn. Only the node turns; the trigger keeps the rotation it was placed with.
    if (mSceneNode)
        mSceneNode->yaw(Ogre::Radian(-Ogre::Math::PI * dt));
}

Ogre::Vector3 Item::getPosition() const
{
    // Before place() there is no node, and the origin stands in for the position.
    return mSceneNode ? mSceneNode->getPosition() : Ogre::Vector3::ZERO;
}

void Item::onCharacterEnter(Physics::Trigger*, Physics::Character* character)
{
    // The volume reports every entry until the item is deleted after the step: one pick-up only.
    if (mPicked || !character)
        return;
    // Characters other than the player can enter too. One without custom data gives null here, and
    // the rest are sorted out by their kind before the cast to Player.
    auto* data = dynamic_cast<NxCustomData*>(character->getCustomData());
    if (!data || data->kind != ObjectKind::Player)
        return;
    if (auto* player = dynamic_cast<Player*>(data))
        pickUp(*player);
}

void Item::taken(const char* sound)
{
    mPicked = true;
    context().get<SoundManager>().play(sound, Ogre::Vector3::ZERO);
    // The removal is only queued, and the pickUp() methods rely on that: after taken() they still
    // read the item's type, script and position. Deleting the item at once would break them.
    context().get<Level>().removeObject(mName);
}

void AmmoItem::pickUp(Player& player)
{
    const auto& type = static_cast<const AmmoItemType&>(itemType());
    const std::string& weapon = type.getWeaponName();
    // In the test below hasWeapon() is asked first, so getWeapon() is reached only for a weapon
    // the player carries. A refusal leaves mPicked false, and the next reported entry is tested
    // afresh.
    WeaponManager& weapons = context().get<WeaponManager>();
    // Without the weapon, or with it full, the box stays for later.
    if (!player.hasWeapon(weapon) ||
        weapons.getWeapon(weapon).getBulletCount() >= weapons.getWeaponType(weapon).getMaxBulletCount())
        return;
    taken(kWeaponSound);
    // One missing round is enough to take the box: at 29 of 30 the test passes and the whole
    // amount goes to addAmmo().
    player.addAmmo(weapon, type.getAmount());
}

void AmmoItem::checkData() const
{
    // The result is dropped, as the lookup is made only to have an unregistered weapon name
    // refused.
    context().get<WeaponManager>().getWeaponType(
        static_cast<const AmmoItemType&>(itemType()).getWeaponName());
}

void WeaponItem::checkData() const
{
    context().get<WeaponManager>().getWeaponType(
        static_cast<const WeaponItemType&>(itemType()).getWeaponName());
}

void WeaponItem::pickUp(Player& player)
{
    // Unlike ammunition and health, a weapon is taken without any condition, even when the player
    // already carries one of its kind.
    taken(kWeaponSound);
    player.addWeapon(static_cast<const WeaponItemType&>(itemType()).getWeaponName());
}

void HealthItem::pickUp(Player& player)
{
    // Returning before taken() keeps the item in the level for a player who is hurt later.
    if (player.getHealth() >= player.getMaxHealth())
        return;
    taken(kItemSound);
    player.addHealthPercent(static_cast<const HealthItemType&>(itemType()).getHealthAmount());
}

void ScriptedItem::initialize(const TiXmlElement& element)
{
    // The base must run first, because place() is what reads mScript for the test that follows.
    Item::initialize(element);
    if (mScript.empty())
        throw GameError("Scripted item \"" + mName + "\" has no \"script\" to run");
}

void ScriptedItem::pickUp(Player&)
{
    taken(kItemSound);
    // The place is read from the scene node, which still exists because the item's removal is
    // waiting.
    ObjectActions::runScriptAt(*this, mScript, getPosition());
}

} // namespace Tarvek
