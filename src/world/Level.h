// The running mission's objects: the registry by name (owning) and by AI type, the removal
// that waits for the end of the physics step, and the paused and mission-complete states.
// One instance, created and destroyed by the in-game state; deleting it deletes every object.
// (Loading, saving and the per-frame update of the level build on this.)
#pragma once
#include "app/Singleton.h"
#include "world/GameObject.h"
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek
{

class Level : public Singleton<Level>
{
public:
    Level();
    ~Level();

    // Registers a new object by name and by its AI type; a name in use throws GameError.
    GameObject& addObject(std::unique_ptr<GameObject> object);
    // The object of that name; an unknown name throws "There's no object named \"<name>\"".
    GameObject* getObject(const std::string& name) const;
    bool hasObject(const std::string& name) const { return mObjects.count(name) != 0; }
    // Queues the object for deletion after the next physics step; it stays in the registry
    // until then. An unknown name throws as getObject does.
    void removeObject(const std::string& name);
    const std::map<std::string, std::unique_ptr<GameObject>>& getObjects() const { return mObjects; }
    const std::map<int, std::list<GameObject*>>& getObjectsByAIType() const { return mObjectsByAIType; }

    // While paused, Ogre's controllers (animated textures, particles) stand still too.
    void setPaused(bool paused);
    bool isPaused() const { return mPaused; }
    void setMissionComplete(bool complete) { mMissionComplete = complete; }
    bool isMissionComplete() const { return mMissionComplete; }

    // After each physics step (unless paused or complete): deletes the queued objects in
    // queue order and forgets their names; a name queued twice is deleted once.
    void runPostStepWork();

private:
    void deleteObject(const std::string& name);

    std::map<std::string, std::unique_ptr<GameObject>> mObjects;
    std::map<int, std::list<GameObject*>> mObjectsByAIType;
    std::vector<std::string> mPendingRemoval;
    bool mPaused = false;
    bool mMissionComplete = false;
};

} // namespace Tarvek
