// Actors: rigid bodies of a Scene (static, kinematic or dynamic).
//
// An Actor is made by Scene::createActor (no visuals: terrain collision) and a Body by
// Scene::createBody (an Actor that moves an Ogre scene node showing an entity). Both are
// destroyed with Scene::destroyActor or with their scene; never delete them directly.
// Every actor, character and trigger is a SceneObject: a name (not necessarily unique), its
// scene, and a CustomData pointer (not owned) leading back to the game thing it belongs to.
//
// Forces follow the rules of a frame-stepped engine: addForce with ForceMode::Force acts
// over the whole next step (the impulse is force × that frame's time), Impulse and
// VelocityChange act at once; both wake the actor unless told not to. Static actors ignore
// forces. Sleep thresholds are velocities in units/s and rad/s (the energy threshold is the
// mass-normalised kinetic energy ½v²).
#pragma once
#include "physics/Params.h"
#include "physics/Shape.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <string>

class btCollisionObject;
class btRigidBody;

namespace Ogre
{
class Entity;
class SceneNode;
} // namespace Ogre

namespace Tarvek::Physics
{

class Scene;

// What a physics object belongs to. The game derives its own user data from it.
class CustomData
{
public:
    virtual ~CustomData() = default;
};

class SceneObject
{
public:
    enum class Kind
    {
        Actor,
        Character,
        Trigger
    };
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Kind getKind() const { return mKind; }
    const std::string& getName() const { return mName; }
    Scene& getScene() const { return *mScene; }
    void setCustomData(CustomData* data) { mCustomData = data; }
    CustomData* getCustomData() const { return mCustomData; }
    // The Bullet object (for the layer's own code and comparisons in benchmarks).
    btCollisionObject* getCollisionObject() const { return mCollisionObject; }
    // True between destruction inside a step and the step's end.
    bool isDestroyed() const { return mDestroyed; }

protected:
    SceneObject(Kind kind, const std::string& name, Scene& scene) : mKind(kind), mName(name), mScene(&scene)
    {
    }
    virtual ~SceneObject() = default;

    Kind mKind;
    std::string mName;
    Scene* mScene;
    CustomData* mCustomData = nullptr;
    btCollisionObject* mCollisionObject = nullptr;
    bool mDestroyed = false;
    friend class Scene;
};

enum class ForceMode
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    SmoothImpulse = 3,
    SmoothVelocityChange = 4,
    Acceleration = 5
};

class Actor : public SceneObject
{
public:
    bool isStatic() const { return mMotion == ActorParams::Motion::Static; }
    bool isKinematic() const { return mMotion == ActorParams::Motion::Kinematic; }
    bool isDynamic() const { return mMotion == ActorParams::Motion::Dynamic; }
    float getMass() const { return mMass; }

    Ogre::Vector3 getGlobalPosition() const;
    Ogre::Quaternion getGlobalOrientation() const;
    Pose getGlobalPose() const { return {getGlobalPosition(), getGlobalOrientation()}; }
    // Teleports (dynamic actors keep their velocity; kinematic ones push what they meet).
    void setGlobalPosition(const Ogre::Vector3& position);
    void setGlobalOrientation(const Ogre::Quaternion& orientation);
    void setGlobalPose(const Pose& pose);

    void addForce(const Ogre::Vector3& force, ForceMode mode = ForceMode::Force, bool wake = true);
    void addTorque(const Ogre::Vector3& torque, ForceMode mode = ForceMode::Force, bool wake = true);
    Ogre::Vector3 getLinearVelocity() const;
    void setLinearVelocity(const Ogre::Vector3& velocity);
    Ogre::Vector3 getAngularVelocity() const;
    void setAngularVelocity(const Ogre::Vector3& velocity);

    void wakeUp();
    // Stops the actor and lets it sleep until something touches or wakes it.
    void putToSleep();
    bool isSleeping() const;
    void setSleepLinearVelocity(float velocity);
    void setSleepAngularVelocity(float velocity);
    void setSleepEnergyThreshold(float energy);
    float getSleepLinearVelocity() const;
    float getSleepAngularVelocity() const;
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    float getLinearDamping() const;
    float getAngularDamping() const;

    // A Body's visuals; plain actors have none.
    virtual Ogre::SceneNode* getNode() const { return nullptr; }
    virtual Ogre::Entity* getEntity() const { return nullptr; }
    btRigidBody* getRigidBody() const { return mBody.get(); }

protected:
    Actor(const std::string& name, Scene& scene, const Shape& shape, const Pose& pose,
          const ActorParams& params);
    ~Actor() override;
    // Applies this frame's forces before each sub-step; cleared when the step ends.
    void applyPendingForces();
    void clearPendingForces();
    // Moves the visuals to the simulated pose (Body).
    virtual void updateVisual() {}

    ActorParams::Motion mMotion;
    float mMass = 0.0f;
    BuiltShape mShape;
    std::unique_ptr<btRigidBody> mBody;
    Ogre::Vector3 mPendingForce = Ogre::Vector3::ZERO;
    Ogre::Vector3 mPendingTorque = Ogre::Vector3::ZERO;
    bool mHasPendingForces = false;
    bool mVisualDirty = true;
    friend class Scene;
};

class Body : public Actor
{
public:
    Ogre::SceneNode* getNode() const override { return mNode; }
    Ogre::Entity* getEntity() const override { return mEntity; }
    // Puts the scene node at the actor's pose now (after a kinematic move, for example).
    void render(float dt = 0.0f) { updateVisual(); }

protected:
    // Shows a new entity of meshName, or the existing entity entityName when that is not
    // empty (only detached, never destroyed, by the body).
    Body(const std::string& name, const std::string& meshName, const std::string& entityName, Scene& scene,
         const Shape& shape, const Pose& pose, const ActorParams& params);
    ~Body() override;
    void updateVisual() override;

    Ogre::SceneNode* mNode = nullptr;
    Ogre::Entity* mEntity = nullptr;
    bool mOwnsEntity = false;
    friend class Scene;
};

} // namespace Tarvek::Physics
