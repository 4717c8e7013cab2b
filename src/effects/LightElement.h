// The one reader of the children of a "light" element, shared by the level's lights
// ("lights.xml"), the player's light ("player_light.xml") and the effects' lights
// ("dyn_lights.xml"): "position" and "direction" (value "x y z"), "colours" (diffuse and
// specular "r g b a"), "attenuation" (range, constant, linear, quadratic) and
// "spotlight_range" (inner_angle, outer_angle, falloff). A plain value read once.
#pragma once
#include <OgreColourValue.h>
#include <OgreVector.h>
#include <optional>

class TiXmlElement;

namespace Ogre
{
class Light;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

struct LightElement
{
    struct Attenuation
    {
        Ogre::Real range, constant, linear, quadratic;
    };
    struct Spotlight
    {
        Ogre::Real innerAngle, outerAngle, falloff; // as the file gives them
    };

    std::optional<Ogre::Vector3> position;
    std::optional<Ogre::Vector3> direction; // never zero
    std::optional<Ogre::ColourValue> diffuse;
    std::optional<Ogre::ColourValue> specular;
    std::optional<Attenuation> attenuation;
    std::optional<Spotlight> spotlight;

    // Reads the children of `light`; a missing child is left unset, or with everyRequired
    // throws "\"light\" element has no \"<child>\" child". Malformed values throw naming the
    // element and the attribute (the caller adds the file).
    static LightElement read(const TiXmlElement& light, bool everyRequired);
    // Sets what was read on the light (spotlight angles in radians) and its node (the light
    // shines along the node's -Z, as cameras look).
    void applyTo(Ogre::Light& light, Ogre::SceneNode& node) const;
};

} // namespace Tarvek
