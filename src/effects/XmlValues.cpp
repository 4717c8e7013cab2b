/*
 * Reads typed attribute values for the effects' data: the two public functions pick the type, and
 * a shared template fetches the text and has Ogre parse it.
 */
#include "effects/XmlValues.h"
#include "core/Error.h"
#include "core/DataError.h"
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

template <class T> T parseAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    T value{};
    // This form of parse reports failure through its result, so bad text becomes an error instead
    // of a silent default value.
    if (!Ogre::StringConverter::parse(text, value))
        throw GameError("\"" + element.ValueStr() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\"");
    return value;
}

} // namespace

float requireRealAttribute(const TiXmlElement& element, const char* attribute)
{
    return parseAttribute<Ogre::Real>(element, attribute);
}

Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute)
{
    return parseAttribute<Ogre::ColourValue>(element, attribute);
}

} // namespace Tarvek
