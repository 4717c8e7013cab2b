// Blueprints: the parameters shared by every object made from one named entry of the
// blueprint file, and the knowledge of how to make such an object. ObjectType is the base
// of every blueprint class (names end in "Type"); the ObjectTypeManager owns them all and
// objects point to theirs without owning it. Blueprints never change after loading: the
// registry and the objects hold them const.
#pragma once
#include "data/Difficulty.h"
#include <memory>
#include <string>

class TiXmlElement;

namespace Tarvek
{

class GameObject;
class PropertySet;

class ObjectType
{
public:
    // AI type codes returned by GameObject::getAIType.
    enum AIType
    {
        AIPlayer = 0,
        AIEnemy = 1,
        AIObstacle = 2,
        AITerrain = 3,
        AINone = 4
    };

    explicit ObjectType(std::string name) : mName(std::move(name)) {}
    virtual ~ObjectType() = default;
    ObjectType(const ObjectType&) = delete;
    ObjectType& operator=(const ObjectType&) = delete;

    // A new, empty blueprint of the same class with the given name (called on the
    // prototype of a category).
    virtual std::unique_ptr<ObjectType> create(const std::string& name) const = 0;
    // A new object of this blueprint's object class, named name, with this blueprint as
    // its type and the blueprint's per-object defaults copied in.
    virtual std::unique_ptr<GameObject> createObject(const std::string& name) const = 0;
    // Reads the parameters from the blueprint's "type" element (its "property_set" child).
    // Every key is read here, once; a missing or malformed one throws GameError.
    virtual void load(const TiXmlElement& element) = 0;

    // Counted among the level's destructibles when placed (the statistics' total).
    virtual bool isDestructible() const { return false; }

    const std::string& getName() const { return mName; }
    // The category ("turret", "door", ...), the "blueprint" attribute of the file.
    const std::string& getKind() const { return mKind; }
    void setKind(const std::string& kind) { mKind = kind; }
    int getAIType() const { return mAIType; }
    const std::string& getMaterial() const { return mMaterial; }

    // "player" 0, "enemy" 1, "obstacle" 2, "terrain" 3, anything else 4.
    static int aiTypeFromText(const std::string& text);
    // "tree_col" 1, "box" 2, "cyllinder" 3, anything else 0.
    static int colTypeFromText(const std::string& text);
    // The key at the difficulty the blueprint is read at: key + "_easy" when easy, key +
    // "_hard" when hard, else key.
    std::string difficultyKey(const std::string& key) const;
    // The difficulty `load` reads the blueprint at; the registry sets it before loading.
    void setDifficulty(int difficulty) { mDifficulty = difficulty; }

protected:
    // The "property_set" child of a "type" element.
    static PropertySet readProperties(const TiXmlElement& element);
    // Reads "ai_type" into the AI type.
    void readAIType(const PropertySet& properties);
    // Reads "material".
    void readMaterial(const PropertySet& properties);

    int mAIType = AINone;
    std::string mMaterial;

private:
    std::string mName;
    std::string mKind;
    int mDifficulty = Difficulty::Normal;
};

// The two makers every blueprint class writes alike, for a blueprint class Self whose objects
// are of class Object (made from their name and their blueprint): Self derives from
// BlueprintOf<Self, Object>, or from BlueprintOf<Self, Object, Base> to extend Base.
template <class Self, class Object, class Base = ObjectType> class BlueprintOf : public Base
{
public:
    using Base::Base;

    std::unique_ptr<ObjectType> create(const std::string& name) const override
    {
        return std::make_unique<Self>(name);
    }
    std::unique_ptr<GameObject> createObject(const std::string& name) const override
    {
        return std::make_unique<Object>(name, static_cast<const Self*>(this));
    }
};

} // namespace Tarvek
