// The player's blueprint (category "player"): its mesh, health, capsule, speed, camera
// slots, CE capacity and the names of its animations. Read once from the blueprint's
// "property_set"; only the health key of the current difficulty is read.
#pragma once
#include "data/ObjectType.h"
#include <OgreVector.h>
#include <array>
#include <string>

namespace Tarvek
{

class PlayerType : public ObjectType
{
public:
    explicit PlayerType(std::string name) : ObjectType(std::move(name)) {}

    std::unique_ptr<ObjectType> create(const std::string& name) const override;
    std::unique_ptr<GameObject> createObject(const std::string& name) const override;
    void load(const TiXmlElement& element) override;

    struct CameraSlot
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 target = Ogre::Vector3::ZERO;
    };

    std::string meshName;
    int maxHealth = 0;
    Ogre::Real mass = 0;
    // x: capsule radius, y: total height, z: the capsule's third dimension.
    Ogre::Vector3 size = Ogre::Vector3::ZERO;
    Ogre::Real speed = 0;
    // In the player's own frame; the first is the one the camera uses.
    std::array<CameraSlot, 3> cameraSlots;
    Ogre::Real cyberEnergySpeed = 0;
    int maxCE = 0;
    // Lower body.
    std::string animRunBackward, animRunForward, animRunLeft, animRunRight, animRest;
    std::string animDie;
    // Upper body without a weapon, and the one enabled at creation.
    std::string animRestTop, animRunTop, animPistolRest;
};

} // namespace Tarvek
