/*
 * Owns the level's objects in one map by name and keeps plain pointers to them in category maps
 * and in lists by AI type. Adding fills these together, but removal has two stages: removeObject
 * queues the name, and runPostStepWork deletes the object later. In between, the object can still
 * be found by name and is still updated, but it is no longer saved. Whatever deletes an object
 * must clear the plain pointers first.
 */
#include "world/ObjectRegistry.h"
#include "core/Error.h"
#include "data/ObjectTypeManager.h"
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

ObjectRegistry::~ObjectRegistry()
{
    clear();
}

GameObject* ObjectRegistry::getObject(const std::string& name) const
{
    const auto found = mObjects.find(name);
    if (found == mObjects.end())
        throw GameError("There's no object named \"" + name + "\"");
    return found->second.get();
}

GameObject* ObjectRegistry::getDoor(const std::string& name) const
{
    const auto found = mDoors.find(name);
    if (found == mDoors.end())
        throw GameError("There's no object named \"" + name + "\"");
    return found->second;
}

GameObject& ObjectRegistry::addObject(std::unique_ptr<GameObject> object)
{
    const std::string name = object->getName();
    if (hasObject(name))
        throw GameError("There's already an object named \"" + name + "\"");
    GameObject& added = *object;
    // Joined before it is listed, so an object whose joinLevel throws is in none of the maps.
    added.joinLevel(mContext);
    mObjects.emplace(name, std::move(object));
    if (ObjectMap* category = categoryOf(added))
        (*category)[name] = &added;
    // Filed under the AI type it has now; deleteObject searches every list, so it doesn't rely on
    // that type staying the same.
    mObjectsByAIType[added.getAIType()].push_back(&added);
    return added;
}

// Picks the category by the blueprint's kind; four kinds share mEnemies. Null means the object is
// found only by name and AI type.
ObjectRegistry::ObjectMap* ObjectRegistry::categoryOf(const GameObject& object)
{
    if (!object.getType())
        return nullptr;
    const std::string& kind = object.getType()->getKind();
    if (kind == "door")
        return &mDoors;
    if (kind == "breakable_object")
        return &mBreakables;
    if (kind == "structure")
        return &mStructures;
    if (kind == "enemy_generator")
        return &mEnemyGenerators;
    if (kind == "turret" || kind == "robot" || kind == "basic_soldier" || kind == "kamikaze")
        return &mEnemies;
    if (kind == "land_mine")
        return &mLandMines;
    return nullptr;
}

void ObjectRegistry::removeObject(const std::string& name)
{
    // Throws for an unknown name before anything has changed.
    GameObject* object = getObject(name);
    // Doors are not in this list: a removed door stays available through getDoor until it is
    // deleted.
    for (ObjectMap* category : {&mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
    {
        const auto found = category->find(name);
        if (found != category->end() && found->second == object)
            category->erase(found);
    }
    mPendingRemoval.push_back(name);
}

void ObjectRegistry::runPostStepWork()
{
    // Deleting may queue more names (an object's destructor removing another): take the list.
    std::vector<std::string> pending;
    // Names queued while the loop below runs wait for the next call.
    pending.swap(mPendingRemoval);
    for (const std::string& name : pending)
        deleteObject(name);
    // Runs after the deletions, so objects just deleted get no postStep.
    for (const auto& entry : mObjects)
        entry.second->postStep();
}

void ObjectRegistry::update(float dt)
{
    // Objects spawned meanwhile join the map without disturbing the walk; removed ones stay
    // until the physics step has ended.
    for (const auto& entry : mObjects)
        entry.second->update(dt);
}

void ObjectRegistry::deleteObject(const std::string& name)
{
    const auto found = mObjects.find(name);
    // Not an error: a name queued twice is already gone the second time.
    if (found == mObjects.end())
        return;
    GameObject* object = found->second.get();
    for (auto& entry : mObjectsByAIType)
        entry.second.remove(object);
    for (ObjectMap* category :
         {&mDoors, &mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        category->erase(name);
    // Out of the registry before it goes: what its destructor does finds it gone.
    std::unique_ptr<GameObject> doomed = std::move(found->second);
    mObjects.erase(found);
    doomed.reset();
}

void ObjectRegistry::clear()
{
    for (ObjectMap* category :
         {&mDoors, &mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        category->clear();
    mObjectsByAIType.clear();
    // Names left here would delete objects of the same names added later.
    mPendingRemoval.clear();
    mObjects.clear();
}

void ObjectRegistry::serialize(TiXmlElement& objects) const
{
    // An object waiting for deletion is left out, or loading the save would bring it back.
    auto saved = [this](const std::string& name)
    { return std::find(mPendingRemoval.begin(), mPendingRemoval.end(), name) == mPendingRemoval.end(); };
    const auto player = mObjects.find("player");
    if (player != mObjects.end() && saved(player->first))
        objects.LinkEndChild(player->second->serialize().release());
    // Saved order is the player, then enemies, then the rest. The kind is compared as a whole
    // value, so a soldier whose kind is JumpingSoldier at that moment is written by the last loop.
    // The name tests keep the player from being written twice.
    for (const auto& [name, object] : mObjects)
    {
        if (object->kind == ObjectKind::Enemy && name != "player" && saved(name))
            objects.LinkEndChild(object->serialize().release());
    }
    for (const auto& [name, object] : mObjects)
    {
        if (object->kind != ObjectKind::Enemy && object->kind != ObjectKind::Player && name != "player" &&
            saved(name))
            objects.LinkEndChild(object->serialize().release());
    }
}

void ObjectRegistry::collect(std::vector<ExplosionTarget>& targets)
{
    for (const ObjectMap* category : {&mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        for (const auto& entry : *category)
            targets.push_back({entry.second, entry.second->getPosition()});
    // The player is in no category map, so it is added by name; find is used because a level
    // without one must not throw here.
    auto player = mObjects.find("player");
    if (player != mObjects.end())
        targets.push_back({player->second.get(), player->second->getPosition()});
}

// The pointer must have been a GameObject* when it became a void*, as in collect(); the cast back
// can't adjust a pointer to another base.
void ObjectRegistry::damage(const void* object, int power)
{
    // Every target collect() gives is one of the registry's objects.
    const_cast<GameObject*>(static_cast<const GameObject*>(object))->damage(power);
}

} // namespace Tarvek
