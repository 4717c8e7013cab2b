// Trigger volumes: shapes that detect what enters and leaves them and block nothing.
//
// Scene::createTrigger makes one from a shape (usually a CubeShape with an offset) and a pose.
// After each step the scene compares what overlaps each trigger with the step before and
// calls its TriggerCallback (not owned): enter and leave once per crossing, inside every step
// in between, separately for actors (dynamic and kinematic; static actors are never reported)
// and characters. A callback may destroy triggers, actors and characters; events for
// destroyed ones are dropped. Several triggers may share a name.
#pragma once
#include "physics/Actor.h"
#include <vector>

namespace Tarvek::Physics
{

class Character;
class Trigger;

class TriggerCallback
{
public:
    virtual ~TriggerCallback() = default;
    virtual void onActorEnter(Trigger* trigger, Actor* actor) {}
    virtual void onActorLeave(Trigger* trigger, Actor* actor) {}
    virtual void onActorInside(Trigger* trigger, Actor* actor) {}
    virtual void onCharacterEnter(Trigger* trigger, Character* character) {}
    virtual void onCharacterLeave(Trigger* trigger, Character* character) {}
    virtual void onCharacterInside(Trigger* trigger, Character* character) {}
};

class Trigger : public SceneObject
{
public:
    void setCallback(TriggerCallback* callback) { mCallback = callback; }
    TriggerCallback* getCallback() const { return mCallback; }
    Ogre::Vector3 getGlobalPosition() const;
    Ogre::Quaternion getGlobalOrientation() const;
    void setGlobalPose(const Pose& pose);
    // What overlapped it at the end of the last step.
    const std::vector<SceneObject*>& getInside() const { return mInside; }

protected:
    Trigger(const std::string& name, Scene& scene, const Shape& shape, const Pose& pose);
    ~Trigger() override;

    TriggerCallback* mCallback = nullptr;
    BuiltShape mShape;
    std::unique_ptr<btCollisionObject> mObject;
    std::vector<SceneObject*> mInside;
    std::vector<SceneObject*> mNowInside;
    friend class Scene;
};

} // namespace Tarvek::Physics
