// Everything that lives in a level (player, enemies, doors, items, breakables, structures,
// CE objects, mines, grenades, teleporters, enemy generators) is a GameObject: named uniquely
// within the level, made from a blueprint it does not own, owning at most one physics actor
// (destroyed with it, through its scene), saving itself as an "object" element with "name"
// and "type" attributes and a "property_set" child, and updated once per frame by the level.
// Objects must be deleted before the physics scene their actor lives in. An object reaches the
// level's managers through the level's context, which it is handed as it joins the level.
#pragma once
#include "core/ISerializable.h"
#include "world/NxCustomData.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <string>

namespace Ogre
{
class SceneNode;
}

namespace Tarvek
{

class Bullet;
class LevelContext;
class ObjectType;
class PropertySet;

class GameObject : public ISerializable, public NxCustomData
{
public:
    // kind -1, no actor, no script, not absorbable.
    GameObject(const std::string& name, const ObjectType* type);
    ~GameObject() override;

    // The "object" element of a saved game.
    std::unique_ptr<TiXmlElement> serialize() const override = 0;
    // Restores the saved state from an "object" element.
    void deserialize(const TiXmlElement& element) override = 0;
    // Once every object of a saved game exists: refuses (GameError) a save whose names of
    // other objects this one keeps are not in it. Nothing by default.
    virtual void checkSavedNames() const {}
    // Applies the object's entry of the level's object file ("position", "rotation",
    // optionally "script", and the class's keys in its "property_set").
    virtual void initialize(const TiXmlElement& element) = 0;
    // Moves the actor: position first, then orientation. Static objects refuse.
    virtual void setPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // Once per frame from the level; nothing by default.
    virtual void update(float dt);
    // The actor's position (the scene node's without an actor).
    virtual Ogre::Vector3 getPosition() const;
    // A bullet struck the object; ignored by default.
    virtual void onBulletHit(Bullet* bullet);
    // An explosion reached the object with `power`; ignored by default.
    virtual void damage(int power);
    // After each physics step of a running level, once the removed objects are gone;
    // nothing by default.
    virtual void postStep();
    // The blueprint's AI type (ObjectType::AIType).
    virtual int getAIType() const = 0;
    // CE sources give up stored energy and return the whole units released; 0 by default.
    virtual int giveCE(float amount);
    // True while a CE source still holds energy.
    virtual bool hasCE() const;

    const std::string& getName() const { return mName; }
    const ObjectType* getType() const { return mType; }
    Physics::Actor* getActor() const { return mActor; }
    Ogre::SceneNode* getSceneNode() const { return mSceneNode; }
    const std::string& getScript() const { return mScript; }
    bool isAbsorbable() const { return mAbsorbable; }

    // The level the object joined: its registry hands it the level's context before the object
    // is placed, restored or updated. Throws when the object is in no level.
    const LevelContext& context() const;
    void joinLevel(const LevelContext& context) { mContext = &context; }
    void setAbsorbable(bool absorbable) { mAbsorbable = absorbable; }

protected:
    // An "object" element with this object's name and blueprint name holding the properties.
    std::unique_ptr<TiXmlElement> makeObjectElement(const PropertySet& properties) const;
    // Takes ownership of a new actor (destroying the old one) and points it back here.
    void setActor(Physics::Actor* actor);
    void destroyActor();

    std::string mName;
    const ObjectType* mType;
    Physics::Actor* mActor = nullptr;
    Ogre::SceneNode* mSceneNode = nullptr;
    std::string mScript;
    bool mAbsorbable = false;

private:
    const LevelContext* mContext = nullptr;
};

} // namespace Tarvek
