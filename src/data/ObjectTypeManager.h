// The blueprint registry: one prototype per category of blueprint class and every
// blueprint read from "/levels/object_types.xml". One per level, owned by the level world
// and filled before the level's objects are made; owns the prototypes, the blueprints and the
// stateless parts every object of some classes shares (each enemy class's set of AI states
// and shoot callback).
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
    // An empty registry reading blueprints at `difficulty`: its owner registers the blueprint
    // classes (registerPrototype).
    explicit ObjectTypeManager(int difficulty = Difficulty::Normal);
    ~ObjectTypeManager();

    // Adds the prototype of a category, named after it; a second one of the same name replaces the first.
    void registerPrototype(std::unique_ptr<ObjectType> prototype);

    // Keeps a shared part until the registry goes (after every blueprint, in reverse order of adding).
    void addSharedPart(std::unique_ptr<SharedPart> part) { mSharedParts.push_back(std::move(part)); }
    // The shared part of class P (the first kept); throws naming P when there is none. Objects
    // ask for theirs as they are made, not each frame.
    template <class P> P& getSharedPart() const
    {
        for (const auto& part : mSharedParts)
            if (auto* found = dynamic_cast<P*>(part.get()))
                return *found;
        throw GameError("The blueprint registry keeps no " + className<P>());
    }

    // The difficulty every blueprint is read at (the running level's). Blueprints read before
    // a change keep theirs.
    int getDifficulty() const { return mDifficulty; }
    void setDifficulty(int difficulty) { mDifficulty = difficulty; }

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
    const ObjectType& getBlueprint(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<const ObjectType>>& getBlueprints() const
    {
        return mBlueprints;
    }

private:
    // Declared first: the shared parts outlive the blueprints that use them.
    std::vector<std::unique_ptr<SharedPart>> mSharedParts;
    std::map<std::string, std::unique_ptr<ObjectType>> mPrototypes;
    // Loaded blueprints never change.
    std::map<std::string, std::unique_ptr<const ObjectType>> mBlueprints;
    int mDifficulty;
};

} // namespace Tarvek
