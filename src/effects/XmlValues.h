// Attribute values of the effects' data files in Ogre's text forms; malformed text throws
// GameError naming the element, the attribute and the text (the caller adds the file).
#pragma once
#include <OgreColourValue.h>

class TiXmlElement;

namespace Tarvek
{

float requireRealAttribute(const TiXmlElement& element, const char* attribute);
Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute);

} // namespace Tarvek
