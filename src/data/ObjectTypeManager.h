// The blueprint registry: one prototype per category of blueprint class and every
// blueprint read from "/levels/object_types.xml". One per level, owned by the in-game
// state and filled before the level's objects are made; owns the prototypes, the blueprints
// and the stateless parts every object of some classes shares (the enemies' AI states and
// shoot callbacks).
#pragma once
#include "core/Singleton.h"
#include "data/ObjectType.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek
{

// A stateless object shared by every object of some blueprint classes; the registry keeps it.
class SharedPart
{
public:
    virtual ~SharedPart() = default;
};

class ObjectTypeManager : public Singleton<ObjectTypeManager>
{
public:
    // An empty registry: its owner registers the blueprint classes (registerPrototype).
    ObjectTypeManager();
    ~ObjectTypeManager();

    // Adds the prototype of a category, named after it; a second one of the same name replaces the first.
    void registerPrototype(std::unique_ptr<ObjectType> prototype);

    // Keeps a shared part until the registry goes (after every blueprint, in reverse order of adding).
    void addSharedPart(std::unique_ptr<SharedPart> part) { mSharedParts.push_back(std::move(part)); }

    // Reads the data folder's "/levels/object_types.xml".
    void loadBlueprints();
    // Reads a blueprint file: every "type" child of the root in document order becomes the
    // blueprint of its "name", made by the prototype of its "blueprint" category; a later
    // name replaces the earlier blueprint. Any error names the file and the blueprint.
    void loadBlueprints(const std::string& path);

    // A new blueprint of a category; a category without a registered class throws
    // "\"<kind>\" type blueprint doesn't exist".
    std::unique_ptr<ObjectType> createBlueprint(const std::string& kind, const std::string& name) const;
    // An unknown name throws "\"<name>\" object type doesn't exist".
    ObjectType& getBlueprint(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<ObjectType>>& getBlueprints() const { return mBlueprints; }

private:
    // Declared first: the shared parts outlive the blueprints that use them.
    std::vector<std::unique_ptr<SharedPart>> mSharedParts;
    std::map<std::string, std::unique_ptr<ObjectType>> mPrototypes;
    std::map<std::string, std::unique_ptr<ObjectType>> mBlueprints;
};

} // namespace Tarvek
