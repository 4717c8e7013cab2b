#include "core/DataError.h"
#include "core/Error.h"
#include "core/TextForms.h"
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

void rethrowWithPlace(const std::string& where)
{
    try
    {
        throw;
    }
    catch (const GameError& e)
    {
        throw GameError(std::string(e.what()) + " (in " + where + ")");
    }
}

std::string placeOf(const std::string& file, const char* element, const std::string& name)
{
    return file + ", " + element + " \"" + name + "\"";
}

TiXmlElement& loadXmlRoot(TiXmlDocument& doc, const std::string& path)
{
    if (!doc.LoadFile(path))
    {
        if (doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            throw GameError("Cannot open \"" + path + "\"");
        throw GameError("\"" + path + "\" is not valid XML: " + doc.ErrorDesc() + " at line " +
                        std::to_string(doc.ErrorRow()));
    }
    TiXmlElement* root = doc.RootElement();
    if (!root)
        throw GameError("\"" + path + "\" has no root element");
    return *root;
}

std::string requireAttribute(const TiXmlElement& element, const char* attribute)
{
    const char* value = element.Attribute(attribute);
    if (!value)
        throw GameError(std::string("\"") + element.Value() + "\" element has no \"" + attribute +
                        "\" attribute");
    return value;
}

void requireNameInsideFolder(const std::string& name)
{
    bool safe =
        !name.empty() && name.front() != '/' && name.front() != '\\' && name.find(':') == std::string::npos;
    for (size_t start = 0; safe && start <= name.size();)
    {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        safe = name.compare(start, end - start, "..") != 0;
        start = end + 1;
    }
    if (!safe)
        throw GameError("The name \"" + name + "\" leaves its folder");
}

namespace
{

// The attribute read by one of the strict text readers; malformed text names the element,
// the attribute, the text and what was expected.
template <class T>
T requireParsed(const TiXmlElement& element, const char* attribute, bool (*parse)(std::string_view, T&),
                const char* expected)
{
    const std::string text = requireAttribute(element, attribute);
    T value{};
    if (!parse(text, value))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected " + expected + ")");
    return value;
}

} // namespace

int requireIntAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<int>(element, attribute, parseInt, "an integer");
}

Ogre::Vector3 requireVector3Attribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::Vector3>(element, attribute, parseVector3, "three real numbers \"x y z\"");
}

Ogre::Quaternion requireQuaternionAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::Quaternion>(element, attribute, parseQuaternion,
                                           "four real numbers \"w x y z\"");
}

} // namespace Tarvek
