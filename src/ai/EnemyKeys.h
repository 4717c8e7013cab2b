// The blueprint keys the walking enemies share (soldier, robot, kamikaze robot): the size of
// their capsule, how they notice and seek the player, and how the shooting ones fire. A
// blueprint class inherits the parts it reads, so its states find the values under one name.
#pragma once
#include <OgreVector.h>
#include <string>

namespace Tarvek
{

class PropertySet;

// "size": x the capsule's radius, y its height (above twice the radius), z its third dimension.
Ogre::Vector3 readCapsuleSize(const PropertySet& properties);

// The body of an enemy that is one mesh on a walking capsule (soldier, kamikaze robot).
struct WalkerKeys
{
    std::string meshName;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    // x: capsule radius, y: height, z: the capsule's third dimension.
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    float mass = 0;
    int maxHealth = 0;
    // Running speed; walking or wandering is a third of it.
    float speed = 0;

    // "meshName" (not empty), "scale" (above 0), "size" (readCapsuleSize), "mass", and
    // "maxHealth" and "speed" (above 0).
    void readWalkerKeys(const PropertySet& properties);
};

// How a walker notices the player and seeks him.
struct SeekKeys
{
    // Within this radius (kept squared) it may notice him, with this chance in percent a frame.
    float seekRadiusSq = 0;
    int seekChance = 0;
    // Seconds of seeking before it may give up, with this chance in percent a frame.
    float seekTime = 0;
    float seekTimeChance = 0;
    // Turning blend rate per second.
    float rotationSpeed = 0;

    // "seek_radius", "seek_chance", "seek_time" (above 0), "seek_time_chance",
    // "rotation_speed" (above 0).
    void readSeekKeys(const PropertySet& properties);
};

// How a shooting walker fires its bursts.
struct BurstKeys
{
    // Within this radius (kept squared) it may start shooting, with this chance in percent a frame.
    float shootRadiusSq = 0;
    int shootChance = 0;
    // Shots a burst, then seconds of reloading.
    int maxBurst = 0;
    float reloadTime = 0;

    // "shoot_radius", "shoot_chance", "max_burst", "reload_time".
    void readBurstKeys(const PropertySet& properties);
};

} // namespace Tarvek
