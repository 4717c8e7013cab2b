/*
 * Reads a light's XML children into optional values and later sets only the values present on an
 * Ogre light and its node. Callers may also take the fields directly, as the dynamic light library
 * does.
 */
#include "effects/LightElement.h"
#include "core/DataError.h"
#include "core/Error.h"
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

LightElement LightElement::read(const TiXmlElement& light, bool everyRequired)
{
    // Looks up one child. A null result means that it is absent and allowed to be, so each block
    // below is skipped and its field stays unset.
    auto child = [&light, everyRequired](const char* name) -> const TiXmlElement*
    {
        const TiXmlElement* element = light.FirstChildElement(name);
        if (!element && everyRequired)
            throw GameError(std::string("\"") + light.Value() + "\" element has no \"" + name + "\" child");
        return element;
    };
    LightElement read;
    if (const TiXmlElement* position = child("position"))
        read.position = requireVector3Attribute(*position, "value");
    if (const TiXmlElement* direction = child("direction"))
    {
        read.direction = requireVector3Attribute(*direction, "value");
        // Refused here because a zero vector cannot be normalised, which applyTo does later.
        if (read.direction->isZeroLength())
            throw GameError("\"direction\" element has a zero \"value\"");
    }
    // Both colours are required once the element exists, so diffuse and specular are set together
    // or not at all.
    if (const TiXmlElement* colours = child("colours"))
    {
        read.diffuse = requireColourAttribute(*colours, "diffuse");
        read.specular = requireColourAttribute(*colours, "specular");
    }
    if (const TiXmlElement* attenuation = child("attenuation"))
        read.attenuation = Attenuation{
            requireRealAttribute(*attenuation, "range"), requireRealAttribute(*attenuation, "constant"),
            requireRealAttribute(*attenuation, "linear"), requireRealAttribute(*attenuation, "quadratic")};
    if (const TiXmlElement* spot = child("spotlight_range"))
        read.spotlight =
            Spotlight{requireRealAttribute(*spot, "inner_angle"), requireRealAttribute(*spot, "outer_angle"),
                      requireRealAttribute(*spot, "falloff")};
    return read;
}

void LightElement::applyTo(Ogre::Light& light, Ogre::SceneNode& node) const
{
    if (position)
        node.setPosition(*position);
    // The direction is meant in the parent's frame, and the node is turned until its local -Z
    // points along it.
    if (direction)
        node.setDirection(direction->normalisedCopy(), Ogre::Node::TS_PARENT, Ogre::Vector3::NEGATIVE_UNIT_Z);
    if (diffuse)
        light.setDiffuseColour(*diffuse);
    if (specular)
        light.setSpecularColour(*specular);
    if (attenuation)
        light.setAttenuation(attenuation->range, attenuation->constant, attenuation->linear,
                             attenuation->quadratic);
    // The file's numbers are taken as radians here, whereas DynamicLight::setSpotlightRange reads
    // its angles as degrees.
    if (spotlight)
        light.setSpotlightRange(Ogre::Radian(spotlight->innerAngle), Ogre::Radian(spotlight->outerAngle),
                                spotlight->falloff);
}

} // namespace Tarvek
