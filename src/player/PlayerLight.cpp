#include "player/PlayerLight.h"
#include "core/Error.h"
#include "core/DataError.h"
#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

void readPlayerLight(const TiXmlElement& root, Ogre::Light& light, Ogre::SceneNode& node)
{
    const TiXmlElement* entry = root.FirstChildElement("light");
    if (!entry)
        throw GameError("\"lights\" element has no \"light\" child");
    auto child = [entry](const char* name) -> const TiXmlElement&
    {
        const TiXmlElement* element = entry->FirstChildElement(name);
        if (!element)
            throw GameError(std::string("\"light\" element has no \"") + name + "\" child");
        return *element;
    };
    auto real = [](const TiXmlElement& element, const char* attribute)
    {
        const std::string text = requireAttribute(element, attribute);
        Ogre::Real value = 0;
        if (!Ogre::StringConverter::parse(text, value))
            throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" +
                            attribute + "\" value \"" + text + "\"");
        return value;
    };
    auto colour = [](const TiXmlElement& element, const char* attribute)
    {
        const std::string text = requireAttribute(element, attribute);
        Ogre::ColourValue value;
        if (!Ogre::StringConverter::parse(text, value))
            throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" +
                            attribute + "\" value \"" + text + "\"");
        return value;
    };
    const TiXmlElement& colours = child("colours");
    light.setDiffuseColour(colour(colours, "diffuse"));
    light.setSpecularColour(colour(colours, "specular"));
    Ogre::Vector3 direction = requireVector3Attribute(child("direction"), "value");
    if (direction.isZeroLength())
        throw GameError("\"direction\" element has a zero \"value\"");
    direction.normalise();
    // Lights shine along their node's -Z.
    node.setDirection(direction, Ogre::Node::TS_PARENT, Ogre::Vector3::NEGATIVE_UNIT_Z);
    const TiXmlElement& attenuation = child("attenuation");
    light.setAttenuation(real(attenuation, "range"), real(attenuation, "constant"),
                         real(attenuation, "linear"), real(attenuation, "quadratic"));
    const TiXmlElement& range = child("spotlight_range");
    light.setSpotlightRange(Ogre::Radian(real(range, "inner_angle")),
                            Ogre::Radian(real(range, "outer_angle")), real(range, "falloff"));
    node.setPosition(requireVector3Attribute(child("position"), "value"));
}

} // namespace Tarvek
