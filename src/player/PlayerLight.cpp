/*
 * Takes the first "light" child of the given element and lets LightElement set up both the light
 * and its node from it.
 */
#include "player/PlayerLight.h"
#include "core/Error.h"
#include "effects/LightElement.h"
#include <tinyxml.h>

namespace Tarvek
{

void readPlayerLight(const TiXmlElement& root, Ogre::Light& light, Ogre::SceneNode& node)
{
    const TiXmlElement* entry = root.FirstChildElement("light");
    if (!entry)
        throw GameError("\"lights\" element has no \"light\" child");
    LightElement::read(*entry, true).applyTo(light, node);
}

} // namespace Tarvek
