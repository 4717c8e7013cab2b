/*
 * Turns the "light" elements of an XML file into scene lights and keeps pointers to them for
 * later. Creating and reloading share one pass over the elements: it either makes a light with a
 * node of its own or finds an earlier one by name, then gives both the same settings. Each light
 * hangs on a child of the root node named "<name>_node", and the two are destroyed together.
 */
#include "world/LevelLights.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "effects/LightElement.h"
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

void LevelLights::create(const std::string& file)
{
    // The elements being applied belong to this document, so it has to live until apply returns.
    TiXmlDocument doc;
    apply(loadXmlRootWithFailure(doc, file, "Can't load object file \"" + file + "\""), file, true);
}

void LevelLights::reload(const std::string& file)
{
    TiXmlDocument doc;
    apply(loadXmlRoot(doc, file), file, false);
}

void LevelLights::apply(const TiXmlElement& root, const std::string& file, bool create)
{
    forEachNamedElement(
        root, "light", file,
        [this, create](const TiXmlElement& element)
        {
            const std::string name = requireAttribute(element, "name");
            Ogre::Light* light;
            if (create)
            {
                if (mSceneManager->hasLight(name) || mSceneManager->hasSceneNode(name + "_node"))
                    throw GameError("There's already a light named \"" + name + "\"");
                light = mSceneManager->createLight(name);
                // Listed before the remaining steps, so destroy still finds the light when one of
                // them throws.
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
                    return; // a light added to the file since the level was loaded
                light = *found;
            }

            // A missing or unknown type changes nothing: a reloaded light keeps the type it had.
            const char* type = element.Attribute("type");
            if (type && std::string(type) == "omni")
                light->setType(Ogre::Light::LT_POINT);
            else if (type && std::string(type) == "spot")
                light->setType(Ogre::Light::LT_SPOTLIGHT);
            else if (type && std::string(type) == "directional")
                light->setType(Ogre::Light::LT_DIRECTIONAL);
            const bool shadows =
                element.Attribute("castShadows") && requireBoolAttribute(element, "castShadows");
            // The switch is read only here, so changing it affects existing lights at the next
            // reload.
            light->setCastShadows(mCastShadows && shadows);
            LightElement::read(element, false).applyTo(*light, *light->getParentSceneNode());
        });
}

void LevelLights::destroy()
{
    for (Ogre::Light* light : mLights)
    {
        // Fetched first, because the light can't be asked once it is destroyed.
        Ogre::SceneNode* node = light->getParentSceneNode();
        mSceneManager->destroyLight(light);
        if (node)
            mSceneManager->destroySceneNode(node);
    }
    mLights.clear();
}

} // namespace Tarvek
