#include "world/Level.h"
#include "app/Error.h"
#include <OgreControllerManager.h>

namespace Tarvek
{

Level::Level() = default;

Level::~Level()
{
    mObjectsByAIType.clear();
    mObjects.clear();
}

GameObject& Level::addObject(std::unique_ptr<GameObject> object)
{
    const std::string name = object->getName();
    if (mObjects.count(name))
        throw GameError("There's already an object named \"" + name + "\"");
    GameObject& added = *object;
    mObjects.emplace(name, std::move(object));
    mObjectsByAIType[added.getAIType()].push_back(&added);
    return added;
}

GameObject* Level::getObject(const std::string& name) const
{
    auto found = mObjects.find(name);
    if (found == mObjects.end())
        throw GameError("There's no object named \"" + name + "\"");
    return found->second.get();
}

void Level::removeObject(const std::string& name)
{
    getObject(name);
    mPendingRemoval.push_back(name);
}

void Level::setPaused(bool paused)
{
    mPaused = paused;
    if (auto* controllers = Ogre::ControllerManager::getSingletonPtr())
        controllers->setTimeFactor(paused ? 0.0f : 1.0f);
}

void Level::runPostStepWork()
{
    // Deleting may queue more names (an object's destructor removing another): take the list.
    std::vector<std::string> pending;
    pending.swap(mPendingRemoval);
    for (const std::string& name : pending)
        deleteObject(name);
    // The player's post-step work joins here with the player.
}

void Level::deleteObject(const std::string& name)
{
    auto found = mObjects.find(name);
    if (found == mObjects.end())
        return;
    GameObject* object = found->second.get();
    for (auto& entry : mObjectsByAIType)
        entry.second.remove(object);
    // Through its NxCustomData part, as anything holding only the physics side would.
    NxCustomData* data = found->second.release();
    mObjects.erase(found);
    delete data;
}

} // namespace Tarvek
