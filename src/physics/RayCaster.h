// Ray casts through a scene.
//
// A RayCaster holds one ray (origin, direction, length). castShape() finds the actors and
// characters it crosses (triggers are never hit), keeps those that accept() (called before
// any exact test, so it should be cheap), and calls onHit() for them nearest first, one hit
// per actor or character (its nearest point). RayCastType::Closest reports only the nearest,
// Any only the first found, All every one. ActorFilter::Static looks at static actors only,
// Dynamic at dynamic and kinematic actors and characters, All at both. castShape() returns
// whether the ray hit anything that accept() let through.
#pragma once
#include <OgreVector.h>

namespace Tarvek::Physics
{

class Actor;
class Character;
class CustomData;
class Scene;
class SceneObject;

enum class RayCastType
{
    Any = 0,
    Closest = 1,
    All = 2
};

enum class ActorFilter
{
    Static = 1,
    Dynamic = 2,
    All = 3
};

struct RaycastHit
{
    SceneObject* object = nullptr;
    Actor* actor = nullptr;         // set when an actor was hit
    Character* character = nullptr; // set when a character was hit
    CustomData* customData = nullptr;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    float distance = 0.0f;
};

class RayCaster
{
public:
    RayCaster(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length, RayCastType type,
              Scene* scene);
    virtual ~RayCaster() = default;

    bool castShape(ActorFilter filter = ActorFilter::All);

    void setOrigin(const Ogre::Vector3& origin) { mOrigin = origin; }
    // Normalised on the way in.
    void setDirection(const Ogre::Vector3& direction);
    void setLength(float length) { mLength = length; }
    const Ogre::Vector3& getOrigin() const { return mOrigin; }
    const Ogre::Vector3& getDirection() const { return mDirection; }
    float getLength() const { return mLength; }

protected:
    // May the ray hit this object at all?
    virtual bool accept(const SceneObject& object) { return true; }
    // One hit, nearest first; return false to hear no more.
    virtual bool onHit(const RaycastHit& hit) { return true; }

private:
    Ogre::Vector3 mOrigin;
    Ogre::Vector3 mDirection;
    float mLength;
    RayCastType mType;
    Scene* mScene;
    friend class RayCallback;
};

} // namespace Tarvek::Physics
