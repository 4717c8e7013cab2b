/*
 * Builds trigger boxes from XML, tells the player when it crosses one, and runs their scripts on
 * request. Each Trigger's physics volume has the manager as callback and the Trigger as custom
 * data, so a reported crossing leads from the volume to its Trigger and from the character to the
 * player's TriggerListener. The crossing itself starts no script here; that takes a call to
 * runEnterScript or runActionScript. The scene must outlive the triggers, whose destructors hand
 * their volumes back to it.
 */
#include "script/Trigger.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "data/PropertySet.h"
#include "physics/Character.h"
#include "physics/Scene.h"
#include "physics/Shape.h"
#include "script/GameScript.h"

#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

Trigger::Trigger(const TiXmlElement& element, Physics::Scene& scene, Physics::TriggerCallback& callback)
    : mName(requireAttribute(element, "name")), mScene(scene)
{
    kind = ObjectKind::LevelTrigger;
    const PropertySet properties = PropertySet::fromChildOf(element);
    mPosition = properties.get("position").asVector3();
    // The rotation may be left out, which means an unrotated box.
    mRotation =
        properties.has("rotation") ? properties.get("rotation").asQuaternion() : Ogre::Quaternion::IDENTITY;
    mSize = properties.get("size").asVector3();
    mEnabled = properties.get("enabled").asBool();
    mInitEnabled = mEnabled;
    mOnEnterScript = properties.get("onEnterScript").asString();
    mOnActionScript = properties.get("onActionScript").asString();
    // Checked before the volume exists: when a constructor throws, the destructor does not run,
    // and a volume already created would stay in the scene. An empty name means there is no
    // script.
    for (const std::string* script : {&mOnEnterScript, &mOnActionScript})
        if (!script->empty())
            requireNameInsideFolder(*script);

    // The box stands on its position: the shape is lifted by half its height.
    const Physics::CubeShape box(
        mSize, "offset: " + Ogre::StringConverter::toString(Ogre::Vector3(0, mSize.y * 0.5f, 0)));
    // With a height of 2 the shape is lifted by 1, so the box reaches from the position to 2 above
    // it.
    mVolume = scene.createTrigger(mName, box, Physics::Pose(mPosition, mRotation));
    mVolume->setCallback(&callback);
    // The volume keeps this address, so a Trigger must not move; the manager holds each one by
    // unique_ptr for that.
    mVolume->setCustomData(this);
}

Trigger::~Trigger()
{
    mScene.destroyTrigger(mVolume);
}

void Trigger::runEnterScript(GameScript& scripts) const
{
    if (mEnabled && !mOnEnterScript.empty())
        scripts.runLevelScript(mOnEnterScript);
}

void Trigger::runActionScript(GameScript& scripts) const
{
    // The flag is read at the moment of use, so a trigger disabled while the player stands inside
    // runs nothing.
    if (mEnabled && !mOnActionScript.empty())
        scripts.runLevelScript(mOnActionScript);
}

// Writes the keys the constructor reads, with the current enabled state, so a trigger switched off
// by then is rebuilt switched off. The name is not among them; TriggerManager::serialize adds it
// as an attribute.
std::unique_ptr<TiXmlElement> Trigger::serialize() const
{
    PropertySet properties;
    properties.add("enabled", mEnabled);
    properties.add("initEnabled", mInitEnabled);
    properties.add("onEnterScript", mOnEnterScript);
    properties.add("onActionScript", mOnActionScript);
    properties.add("position", mPosition);
    properties.add("rotation", mRotation);
    properties.add("size", mSize);
    return properties.serialize();
}

void Trigger::deserialize(const TiXmlElement&)
{
    // ISerializable demands this method, but restoring goes through TriggerManager::deserialize,
    // which constructs new triggers.
    throw GameError("Trigger \"" + mName + "\" is rebuilt from its element, not restored in place");
}

TriggerManager::TriggerManager(Physics::Scene& scene, GameScript& scripts) : mScene(scene), mScripts(scripts)
{
}

TriggerManager::~TriggerManager()
{
    clear();
}

void TriggerManager::loadFile(const std::string& path)
{
    if (!FileUtil::fileExists(path))
        return; // a level may have no triggers at all
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path);
    // Adds the file to errors that already name the trigger. Errors from loadXmlRoot arise outside
    // this block and pass unchanged.
    try
    {
        deserialize(root);
    }
    catch (const GameError&)
    {
        rethrowWithPlace(path);
    }
}

// Adds to the triggers already present. To replace them, call clear() first, or equal names are
// reported as given twice. When one element fails, those before it stay.
void TriggerManager::deserialize(const TiXmlElement& element)
{
    for (const TiXmlElement* child = element.FirstChildElement("trigger"); child;
         child = child->NextSiblingElement("trigger"))
    {
        const std::string name = requireAttribute(*child, "name");
        try
        {
            // Tested before construction, because make_unique would already have created a second
            // volume of that name in the scene.
            if (mTriggers.count(name))
                throw GameError("A trigger named \"" + name + "\" is given twice");
            // TriggerCallback is a private base, so the conversion has to happen here inside the
            // class; make_unique could not do it.
            mTriggers.emplace(name, std::make_unique<Trigger>(*child, mScene,
                                                              static_cast<Physics::TriggerCallback&>(*this)));
        }
        catch (const GameError&)
        {
            rethrowWithPlace("trigger \"" + name + "\"");
        }
    }
}

std::unique_ptr<TiXmlElement> TriggerManager::serialize() const
{
    auto element = std::make_unique<TiXmlElement>("triggers");
    for (const auto& [name, trigger] : mTriggers)
    {
        TiXmlElement child("trigger");
        child.SetAttribute("name", name);
        // LinkEndChild takes ownership of the pointer, hence release(); InsertEndChild below
        // copies child with everything in it.
        child.LinkEndChild(trigger->serialize().release());
        element->InsertEndChild(child);
    }
    return element;
}

void TriggerManager::clear()
{
    mTriggers.clear();
}

// The reference holds until clear() or the manager's destruction.
Trigger& TriggerManager::getTrigger(const std::string& name) const
{
    const auto it = mTriggers.find(name);
    if (it == mTriggers.end())
        throw GameError("A trigger named \"" + name + "\" doesn't exist");
    return *it->second;
}

// Changes only the flag. Enabling a trigger the player already stands in does not call
// enterTrigger; that needs a new crossing.
void TriggerManager::setEnabled(const std::string& name, bool enabled)
{
    getTrigger(name).setEnabled(enabled);
}

TriggerListener* TriggerManager::playerCrossing(Physics::Trigger* volume, Physics::Character* character,
                                                Trigger*& trigger, bool mustBeEnabled)
{
    // Either cast gives null for missing or foreign custom data, which the test below turns into
    // "not the player".
    auto* who = dynamic_cast<NxCustomData*>(character->getCustomData());
    trigger = dynamic_cast<Trigger*>(volume->getCustomData());
    if (!who || who->kind != ObjectKind::Player || !trigger || (mustBeEnabled && !trigger->isEnabled()))
        return nullptr;
    // A cast sideways: the player's object must derive from both NxCustomData and TriggerListener,
    // otherwise the result is null and the crossing is ignored.
    return dynamic_cast<TriggerListener*>(who);
}

void TriggerManager::onCharacterEnter(Physics::Trigger* volume, Physics::Character* character)
{
    Trigger* trigger = nullptr;
    if (TriggerListener* player = playerCrossing(volume, character, trigger, true))
        player->enterTrigger(*trigger);
}

// A disabled trigger still lets the player leave it: otherwise it would stay the player's
// trigger, and a later "Activate" elsewhere would run its action script once it is enabled.
void TriggerManager::onCharacterLeave(Physics::Trigger* volume, Physics::Character* character)
{
    Trigger* trigger = nullptr;
    if (TriggerListener* player = playerCrossing(volume, character, trigger, false))
        player->leaveTrigger(*trigger);
}

} // namespace Tarvek
