// Trigger volumes of a level: invisible static boxes that run a script when the player walks
// in ("onEnterScript") and when the player uses "Activate" inside ("onActionScript").
// Triggers are not game objects; TriggerManager owns them and saves them with the level.
#pragma once
#include "core/ISerializable.h"
#include "core/Singleton.h"
#include "physics/Trigger.h"
#include "world/NxCustomData.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <string>

namespace Tarvek
{

namespace Physics
{
class Scene;
}

class GameScript;
class Trigger;

// The player's side of triggers: which trigger it stands in. Triggers call it for the
// character whose kind is the player's.
class TriggerListener
{
public:
    virtual ~TriggerListener() = default;
    virtual void enterTrigger(Trigger& trigger) = 0;
    virtual void leaveTrigger(Trigger& trigger) = 0;
};

class Trigger : public ISerializable, public NxCustomData
{
public:
    // Builds the trigger from a "trigger" element (attribute "name", a "property_set" child)
    // and its physics volume in scene; throws GameError naming the trigger when a key is
    // missing or malformed.
    Trigger(const TiXmlElement& element, Physics::Scene& scene, Physics::TriggerCallback& callback);
    ~Trigger() override;

    const std::string& getName() const { return mName; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    const std::string& getEnterScript() const { return mOnEnterScript; }
    const std::string& getActionScript() const { return mOnActionScript; }

    // Run the scripts through the level's script host, only while enabled.
    void runEnterScript(GameScript& scripts) const;
    void runActionScript(GameScript& scripts) const;

    // The trigger's "property_set".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Triggers are rebuilt from their element rather than restored in place.
    void deserialize(const TiXmlElement& element) override;

private:
    std::string mName;
    Ogre::Vector3 mPosition;
    Ogre::Quaternion mRotation;
    Ogre::Vector3 mSize;
    bool mInitEnabled = true;
    bool mEnabled = true;
    std::string mOnEnterScript;
    std::string mOnActionScript;
    Physics::Scene& mScene;
    Physics::Trigger* mVolume = nullptr;
};

// The level's triggers by name, with the one physics callback they all report to.
// Owned by the in-game state's level world, for the whole stay in a level.
class TriggerManager : public ISerializable,
                       public Singleton<TriggerManager>,
                       private Physics::TriggerCallback
{
public:
    TriggerManager(Physics::Scene& scene, GameScript& scripts);
    ~TriggerManager() override;

    // Reads a level's "triggers.xml"; a level without the file has no triggers. A malformed
    // file or a trigger name given twice throws GameError naming the file and the trigger.
    void loadFile(const std::string& path);
    // Adds every "trigger" child of element (the form of "triggers.xml" and of saves).
    void deserialize(const TiXmlElement& element) override;
    // "triggers" with one "trigger" element per trigger, in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Destroys every trigger and its volume.
    void clear();
    // An unknown name throws "A trigger named \"<name>\" doesn't exist".
    void setEnabled(const std::string& name, bool enabled);
    Trigger& getTrigger(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<Trigger>>& triggers() const { return mTriggers; }

    // The player's trigger actions go through the script host this manager runs scripts on.
    void runEnterScript(const Trigger& trigger) { trigger.runEnterScript(mScripts); }
    void runActionScript(const Trigger& trigger) { trigger.runActionScript(mScripts); }

private:
    void onCharacterEnter(Physics::Trigger* volume, Physics::Character* character) override;
    void onCharacterLeave(Physics::Trigger* volume, Physics::Character* character) override;
    // The player crossing volume, or null when it is someone else or a disabled trigger.
    static TriggerListener* playerCrossing(Physics::Trigger* volume, Physics::Character* character,
                                           Trigger*& trigger, bool mustBeEnabled);

    Physics::Scene& mScene;
    GameScript& mScripts;
    std::map<std::string, std::unique_ptr<Trigger>> mTriggers;
};

} // namespace Tarvek
