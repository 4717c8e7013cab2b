/*
 * Reads XML data files strictly and turns each defect into a GameError that says where it is.
 * Loaders open a document with loadXmlRoot, walk its children with forEachNamedElement and fetch
 * values with the require functions. Those functions know only the element and attribute; the walk
 * catches their error and appends file and element. The typed readers share one template and
 * differ in the parser and the wording of what was expected.
 */
#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "core/TextForms.h"
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

void rethrowWithPlace(const std::string& where)
{
    // The bare throw raises the current exception again so that its type can be sorted out here;
    // anything but a GameError finds no handler and passes on unchanged.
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

std::string loadXmlProblem(TiXmlDocument& doc, const std::string& path, const char* rootName)
{
    if (!FileUtil::loadXml(doc, path))
    {
        // An unopened file is told apart because the parser's row number means nothing for it.
        if (doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            return "cannot be opened";
        return std::string("is not valid XML: ") + doc.ErrorDesc() + " at line " +
               std::to_string(doc.ErrorRow());
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return "has no root element";
    if (rootName && root->ValueStr() != rootName)
        return "has the root element \"" + root->ValueStr() + "\" instead of \"" + rootName + "\"";
    return {};
}

TiXmlElement& loadXmlRoot(TiXmlDocument& doc, const std::string& path, const char* rootName)
{
    const std::string problem = loadXmlProblem(doc, path, rootName);
    if (!problem.empty())
        throw GameError("\"" + path + "\" " + problem);
    // The element belongs to doc, so the reference is good only while the caller keeps doc alive
    // and loads nothing else into it.
    return *doc.RootElement();
}

TiXmlElement& loadXmlRootWithFailure(TiXmlDocument& doc, const std::string& path, const std::string& failure)
{
    const std::string problem = loadXmlProblem(doc, path);
    if (!problem.empty())
        throw GameError(failure + " (\"" + path + "\" " + problem + ")");
    return *doc.RootElement();
}

void forEachNamedElement(const TiXmlElement& parent, const char* name, const std::string& file,
                         const std::function<void(const TiXmlElement&)>& read)
{
    // Counts only children with the wanted name, starting at 1, so the number in a message matches
    // what a reader of the file would count.
    int number = 0;
    for (const TiXmlElement* element = parent.FirstChildElement(name); element;
         element = element->NextSiblingElement(name))
    {
        ++number;
        const char* elementName = element->Attribute("name");
        try
        {
            read(*element);
        }
        catch (...)
        {
            // The first error ends the walk. In nested walks each level appends its own place, the
            // innermost first.
            rethrowWithPlace(elementName
                                 ? placeOf(file, name, elementName)
                                 : file + ", \"" + name + "\" element number " + std::to_string(number));
        }
    }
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
    // An absolute path or a drive letter would make the folder put in front meaningless. The empty
    // name is tested first because front() needs a character.
    bool safe =
        !name.empty() && name.front() != '/' && name.front() != '\\' && name.find(':') == std::string::npos;
    for (size_t start = 0; safe && start <= name.size();)
    {
        // Compares whole parts between separators: "a/../b" gives "a", then ".." and is refused,
        // while "a..b" is a single part and passes. Both slashes count as separators on every
        // platform.
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        safe = name.compare(start, end - start, "..") != 0;
        // For the last part end is name.size(), so start goes one past it and the loop ends; a
        // trailing slash yields one more, empty part, which passes.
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
    // Kept in a local string because the parser gets only a view of it and the error message
    // quotes it.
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

Ogre::Real requireRealAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::Real>(element, attribute, parseReal, "a real number");
}

bool requireBoolAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<bool>(element, attribute, parseBool, "true or false");
}

Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::ColourValue>(element, attribute, parseColour, "a colour \"r g b a\"");
}

Ogre::Vector3 requireVector3Attribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::Vector3>(element, attribute, parseVector3, "three real numbers \"x y z\"");
}

Ogre::Quaternion requireQuaternionAttribute(const TiXmlElement& element, const char* attribute)
{
    return requireParsed<Ogre::Quaternion>(element, attribute, parseQuaternion,
                                           "four real numbers \"w x y z\", not all zero");
}

} // namespace Tarvek
