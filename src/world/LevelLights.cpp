#include "world/LevelLights.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/TextForms.h"
#include "world/LevelLoader.h"
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

Ogre::Real requireRealAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    Ogre::Real value = 0;
    if (!parseReals(text, &value, 1))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected a real number)");
    return value;
}

// "r g b a" or "r g b" (alpha 1).
Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    Ogre::Real rgba[4] = {0, 0, 0, 1};
    if (!parseReals(text, rgba, 4) && !parseReals(text, rgba, 3))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected a colour \"r g b a\")");
    return Ogre::ColourValue(rgba[0], rgba[1], rgba[2], rgba[3]);
}

} // namespace

void LevelLights::create(const std::string& file)
{
    TiXmlDocument doc;
    apply(LevelLoader::loadFile(doc, file, "Can't load object file \"" + file + "\""), file, true);
}

void LevelLights::reload(const std::string& file)
{
    TiXmlDocument doc;
    apply(loadXmlRoot(doc, file), file, false);
}

void LevelLights::apply(const TiXmlElement& root, const std::string& file, bool create)
{
    for (const TiXmlElement* element = root.FirstChildElement("light"); element;
         element = element->NextSiblingElement("light"))
    {
        const char* nameText = element->Attribute("name");
        try
        {
            const std::string name = requireAttribute(*element, "name");
            Ogre::Light* light;
            if (create)
            {
                if (mSceneManager->hasLight(name) || mSceneManager->hasSceneNode(name + "_node"))
                    throw GameError("There's already a light named \"" + name + "\"");
                light = mSceneManager->createLight(name);
                mLights.push_back(light);
                // Lights shine along their node's -Z, as cameras look.
                light->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Z);
                mSceneManager->getRootSceneNode()->createChildSceneNode(name + "_node")->attachObject(light);
            }
            else
            {
                const auto found = std::find_if(mLights.begin(), mLights.end(),
                                                [&name](Ogre::Light* l) { return l->getName() == name; });
                if (found == mLights.end())
                    continue; // a light added to the file since the level was loaded
                light = *found;
            }
            Ogre::SceneNode* node = light->getParentSceneNode();

            const char* type = element->Attribute("type");
            if (type && std::string(type) == "omni")
                light->setType(Ogre::Light::LT_POINT);
            else if (type && std::string(type) == "spot")
                light->setType(Ogre::Light::LT_SPOTLIGHT);
            else if (type && std::string(type) == "directional")
                light->setType(Ogre::Light::LT_DIRECTIONAL);
            const char* shadows = element->Attribute("castShadows");
            light->setCastShadows(mCastShadows && shadows && Ogre::StringConverter::parseBool(shadows));

            if (const TiXmlElement* child = element->FirstChildElement("position"))
                node->setPosition(requireVector3Attribute(*child, "value"));
            if (const TiXmlElement* child = element->FirstChildElement("attenuation"))
                light->setAttenuation(
                    requireRealAttribute(*child, "range"), requireRealAttribute(*child, "constant"),
                    requireRealAttribute(*child, "linear"), requireRealAttribute(*child, "quadratic"));
            if (const TiXmlElement* child = element->FirstChildElement("direction"))
            {
                const Ogre::Vector3 direction = requireVector3Attribute(*child, "value");
                if (direction.isZeroLength())
                    throw GameError("\"direction\" element has a zero \"value\"");
                node->setDirection(direction, Ogre::Node::TS_PARENT, Ogre::Vector3::NEGATIVE_UNIT_Z);
            }
            if (const TiXmlElement* child = element->FirstChildElement("colours"))
            {
                light->setDiffuseColour(requireColourAttribute(*child, "diffuse"));
                light->setSpecularColour(requireColourAttribute(*child, "specular"));
            }
            if (const TiXmlElement* child = element->FirstChildElement("spotlight_range"))
                light->setSpotlightRange(Ogre::Radian(requireRealAttribute(*child, "inner_angle")),
                                         Ogre::Radian(requireRealAttribute(*child, "outer_angle")),
                                         requireRealAttribute(*child, "falloff"));
        }
        catch (...)
        {
            rethrowWithPlace(placeOf(file, "light", nameText ? nameText : ""));
        }
    }
}

void LevelLights::destroy()
{
    for (Ogre::Light* light : mLights)
    {
        Ogre::SceneNode* node = light->getParentSceneNode();
        mSceneManager->destroyLight(light);
        if (node)
            mSceneManager->destroySceneNode(node);
    }
    mLights.clear();
}

} // namespace Tarvek
