// A model description as read from a ".model" text file (format: docs/content.md).
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <string>
#include <vector>

namespace MeshGen
{

enum class Shape
{
    Box,
    Cylinder,
    Prism,
    Capsule,
    Extrude
};

// Which of the two outputs a part goes into: the visible mesh, the collision mesh or both.
enum class PartUse
{
    Both,
    Visual,
    Collision
};

struct Part
{
    Shape shape = Shape::Box;
    std::vector<float>
        args; // box: sx sy sz; cylinder/prism/capsule: radius height sides; extrude: depth x y ...
    float topRadius = -1.0f; // cylinder/prism taper; < 0 = same as the bottom
    Ogre::Vector3 at = Ogre::Vector3::ZERO;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    std::string material;
    std::string bone;
    PartUse use = PartUse::Both;
    float uvScale = 100.0f; // world units per texture repeat
    std::string where;      // "file:line" for messages
};

struct Bone
{
    std::string name;
    std::string parent;     // empty for the root
    Ogre::Vector3 position; // bind position in model space
};

// A periodic channel: value = bias + amplitude * sin(2*pi*harmonic*t/length + phase).
struct Wave
{
    bool rotate = true; // rotation about axis (degrees) or movement along axis (units)
    Ogre::Vector3 axis = Ogre::Vector3::UNIT_Z;
    float amplitude = 0.0f;
    float phaseDegrees = 0.0f;
    float bias = 0.0f;
    int harmonic = 1;
};

struct Key
{
    float time = 0.0f;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 move = Ogre::Vector3::ZERO;
};

// Everything one animation does to one bone: keys (interpolated), then a constant pose, then waves.
struct Track
{
    std::string bone;
    std::vector<Key> keys; // sorted by time
    Ogre::Quaternion poseRotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 poseMove = Ogre::Vector3::ZERO;
    std::vector<Wave> waves;
};

struct Animation
{
    std::string name;
    float length = 1.0f;
    bool loop = true;
    int samples = 16; // keys per length for tracks with waves
    std::vector<Track> tracks;
    std::string where;

    Track& track(const std::string& bone);
};

struct Model
{
    std::string name;
    bool collision = false; // also write <name>_col.mesh
    std::vector<Bone> bones;
    std::vector<Part> parts;
    std::vector<Animation> animations;

    bool hasBone(const std::string& name) const;
};

// Reads a model description; throws std::runtime_error "<file>:<line>: <problem>" on bad input.
Model readModel(const std::string& path);

// Rotation from degrees: first about Z (swing forward), then X (spread sideways), then Y (turn);
// each about the parent's axes.
Ogre::Quaternion eulerDegrees(float rx, float ry, float rz);

} // namespace MeshGen
