// Parameter texts of the physics layer: "key: value, key: value" with case-insensitive
// keys, as the game writes them ("gravity:0 -980 0, floor:no", "Mass: 12", "static: yes",
// "offset: 0 25 0", "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 30 120 30").
// Each parser fills a plain struct; an unreadable value throws GameError naming the key and
// the whole text; unknown keys are ignored.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <string>

namespace Tarvek::Physics
{

// Position and orientation of an actor, character or trigger in world space.
struct Pose
{
    Pose() = default;
    Pose(const Ogre::Vector3& p, const Ogre::Quaternion& q = Ogre::Quaternion::IDENTITY)
        : position(p), orientation(q)
    {
    }
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
};

// "gravity: x y z" (default none) and "floor: yes|no" (an infinite static plane at y = 0).
struct SceneParams
{
    Ogre::Vector3 gravity = Ogre::Vector3::ZERO;
    bool floor = false;
    static SceneParams parse(const std::string& text);
};

// "static: yes", "kinematic: yes" and "mass: m" (dynamic actors; default mass 1).
struct ActorParams
{
    enum class Motion
    {
        Dynamic,
        Static,
        Kinematic
    };
    Motion motion = Motion::Dynamic;
    float mass = 1.0f;
    static ActorParams parse(const std::string& text);
};

// "offset: x y z": where the shape sits in the actor's own frame.
struct ShapeParams
{
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    static ShapeParams parse(const std::string& text);
};

// "type: capsule" (the only type), "dimensions: radius height [unused]" where height is the
// straight part between the two half spheres, "stepoffset: s", "slopelimit: radians".
struct CharacterParams
{
    float radius = 30.0f;
    float height = 100.0f;
    float stepOffset = 20.0f;
    float slopeLimit = 0.7854f;
    static CharacterParams parse(const std::string& text);
};

} // namespace Tarvek::Physics
