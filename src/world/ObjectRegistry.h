// The running level's game objects by name, category and AI type. Owned by the Level.
//
// It owns the objects; removals wait until the physics step has ended; explosions find their
// targets here.
#pragma once
#include "effects/ExplosionManager.h"
#include "world/GameObject.h"
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Tarvek
{

class LevelContext;

// What explosions damage: the objects of the categories below, then the player.
class ObjectRegistry : public ExplosionTargets
{
public:
    using ObjectMap = std::map<std::string, GameObject*>;

    // Objects added join the level of `context`.
    explicit ObjectRegistry(const LevelContext& context) : mContext(context) {}
    ~ObjectRegistry() override;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    // Unknown names throw "There's no object named \"<name>\"".
    GameObject* getObject(const std::string& name) const;
    GameObject* getDoor(const std::string& name) const;
    bool hasObject(const std::string& name) const { return mObjects.count(name) != 0; }

    // Registers an object by name, category and AI type and hands it the level's context; a
    // name in use throws.
    GameObject& addObject(std::unique_ptr<GameObject> object);
    // Takes the object out of the category registries now (doors stay) and deletes it after
    // the next physics step; until then getObject still finds it.
    void removeObject(const std::string& name);
    // After each physics step: deletes the queued objects in queue order (a name queued twice
    // is deleted once), then runs every object's post-step work in name order.
    void runPostStepWork();
    // Every object in name order.
    void update(float dt);
    // Deletes every object at once.
    void clear();

    // Appends the saved "object" elements: "player" first, then the enemies, then everything
    // else, each group in name order. Objects already removed are left out: they would come
    // back on loading.
    void serialize(TiXmlElement& objects) const;

    const std::map<std::string, std::unique_ptr<GameObject>>& getObjects() const { return mObjects; }
    const std::map<int, std::list<GameObject*>>& getObjectsByAIType() const { return mObjectsByAIType; }
    const ObjectMap& getDoors() const { return mDoors; }
    const ObjectMap& getBreakables() const { return mBreakables; }
    const ObjectMap& getStructures() const { return mStructures; }
    const ObjectMap& getEnemyGenerators() const { return mEnemyGenerators; }
    const ObjectMap& getEnemies() const { return mEnemies; }
    const ObjectMap& getLandMines() const { return mLandMines; }

    // Breakable objects, structures, enemy generators, enemies, land mines, then the player.
    void collect(std::vector<ExplosionTarget>& targets) override;
    void damage(const void* object, int power) override;

private:
    void deleteObject(const std::string& name);
    ObjectMap* categoryOf(const GameObject& object);

    const LevelContext& mContext;
    std::map<std::string, std::unique_ptr<GameObject>> mObjects;
    ObjectMap mDoors, mBreakables, mStructures, mEnemyGenerators, mEnemies, mLandMines;
    std::map<int, std::list<GameObject*>> mObjectsByAIType;
    std::vector<std::string> mPendingRemoval;
};

} // namespace Tarvek
