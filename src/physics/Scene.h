// A physics scene: the actors, characters and triggers that interact, stepped as one.
//
// Made by World::createScene ("gravity: x y z, floor: yes|no"); owns everything created in
// it and destroys what is left with itself. `sceneManager` may be null (no visuals: bodies
// then have no node, characters cannot make one).
//
// A step (simulate, run by the world once per rendered frame with that frame's time): each
// character moves by its controller's displacement and its hit reports are called; then the
// bodies are simulated in equal sub-steps of at most kMaxSubStep (a frame longer than
// kMaxSubSteps of them is simulated slower), so fast bodies stay stable; then the triggers
// report what entered and left them; last, the scene nodes of moved bodies and of characters
// follow their pose.
// Objects destroyed during a step (from callbacks) leave the simulation at once and are
// freed when the step ends.
#pragma once
#include "physics/Actor.h"
#include "physics/Character.h"
#include "physics/Params.h"
#include "physics/Trigger.h"
#include <memory>
#include <string>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionShape;

namespace Ogre
{
class SceneManager;
}

namespace Tarvek::Physics
{

class World;

// Collision groups of the layer's Bullet objects.
enum CollisionGroup : int
{
    GroupDynamic = 1,
    GroupStatic = 2,
    GroupKinematic = 4,
    GroupTrigger = 16,
    GroupCharacter = 32,
    GroupSolid = GroupDynamic | GroupStatic | GroupKinematic | GroupCharacter
};

class Scene
{
public:
    Scene(const std::string& name, World& world, Ogre::SceneManager* sceneManager, const SceneParams& params);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& getName() const { return mName; }
    World& getWorld() const { return *mWorld; }
    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    const Ogre::Vector3& getGravity() const { return mGravity; }

    // An actor without visuals (actorParams: "", "Mass: m", "static: yes", "kinematic: yes").
    Actor* createActor(const std::string& name, const Shape& shape, const Pose& pose,
                       const std::string& actorParams = "");
    // An actor moving a scene node; identifier "<mesh>", "<name>; <mesh>" or
    // "<name>; (entity) <existing entity>".
    Body* createBody(const std::string& identifier, const Shape& shape, const Pose& pose,
                     const std::string& actorParams = "");
    void destroyActor(Actor* actor);
    Character* createCharacter(const std::string& name, const Pose& pose, const std::string& params);
    void destroyCharacter(Character* character);
    Trigger* createTrigger(const std::string& name, const Shape& shape, const Pose& pose);
    void destroyTrigger(Trigger* trigger);
    // The first actor, character or trigger of that name, or null.
    Actor* findActor(const std::string& name) const;
    Character* findCharacter(const std::string& name) const;
    Trigger* findTrigger(const std::string& name) const;

    CharacterController& getCharacterController() { return mCharacterController; }

    // One step of dt seconds (see above); nothing while the scene is paused.
    void simulate(float dt);
    // A paused scene does not step at all: its bodies and characters stand exactly where
    // they are (a paused level under the pause or mission-failed screen).
    void setPaused(bool paused) { mPaused = paused; }
    bool isPaused() const { return mPaused; }
    bool isSimulating() const { return mInStep; }

    btDiscreteDynamicsWorld* getBulletWorld() const { return mDynamicsWorld.get(); }

    // Counts changes of what characters stand on and walk against: actors made or destroyed,
    // static and kinematic ones moved. A character resting on the ground checks again only
    // when it changed (or now and then).
    unsigned getSolidChanges() const { return mSolidChanges; }
    void noteSolidChange() { ++mSolidChanges; }

private:
    template <class T> void release(std::vector<T*>& list, T* object);
    unsigned mSolidChanges = 0;
    void removeFromTriggers(SceneObject* object);
    void updateTriggers();
    void freeGraveyard();

    std::string mName;
    World* mWorld;
    Ogre::SceneManager* mSceneManager;
    Ogre::Vector3 mGravity;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btBroadphaseInterface> mBroadphase;
    std::unique_ptr<btConstraintSolver> mSolver;
    std::unique_ptr<btDiscreteDynamicsWorld> mDynamicsWorld;
    std::unique_ptr<btCollisionShape> mFloorShape;
    std::unique_ptr<btRigidBody> mFloor;

    std::vector<Actor*> mActors;
    std::vector<Character*> mCharacters;
    std::vector<Trigger*> mTriggers;
    std::vector<SceneObject*> mGraveyard;
    CharacterController mCharacterController;
    bool mInStep = false;
    bool mPaused = false;

    struct TriggerEvent
    {
        Trigger* trigger;
        SceneObject* object;
        int what; // 0 enter, 1 inside, 2 leave
    };
    std::vector<TriggerEvent> mTriggerEvents;
};

} // namespace Tarvek::Physics
