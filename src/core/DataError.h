// Errors of data files with their place: a reader deep down throws GameError with its
// own text ("Property \"speed\" doesn't exist"); the loader that knows the file and the
// element catches it and rethrows with the place appended, so the message reads
// "Property \"speed\" doesn't exist (in ./data_DEMO/levels/object_types.xml, type \"robot_a\")".
//
// With them live the one reader of each small XML form of the data: files, named elements
// and attribute values.
#pragma once
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <functional>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Tarvek
{

// Rethrows the GameError being handled as "<its text> (in <where>)"; any other exception
// is rethrown unchanged. Call only inside a catch block.
[[noreturn]] void rethrowWithPlace(const std::string& where);

// "<file>, <element> \"<name>\"", the usual place of an element of a data file.
std::string placeOf(const std::string& file, const char* element, const std::string& name);

// Loads an XML file (UTF-8) into doc; "" when it holds a root element (named rootName unless
// that is null), otherwise why not: "cannot be opened", "is not valid XML: <reason> at line
// <n>", "has no root element" or "has the root element \"<x>\" instead of \"<rootName>\"".
std::string loadXmlProblem(TiXmlDocument& doc, const std::string& path, const char* rootName = nullptr);
// Loads an XML file and returns its root element; a problem throws GameError
// "\"<path>\" <problem>".
TiXmlElement& loadXmlRoot(TiXmlDocument& doc, const std::string& path, const char* rootName = nullptr);
// The same, the problem given after `failure` in brackets: "<failure> (\"<path>\" <problem>)".
TiXmlElement& loadXmlRootWithFailure(TiXmlDocument& doc, const std::string& path, const std::string& failure);

// Reads every child element `name` of parent in order. An error inside gains the element's
// place: "<file>, <name> \"<its name attribute>\"", or "<file>, \"<name>\" element number <n>"
// when it has no name.
void forEachNamedElement(const TiXmlElement& parent, const char* name, const std::string& file,
                         const std::function<void(const TiXmlElement&)>& read);

// The attribute's text; a missing attribute throws
// "<element> element has no \"<attribute>\" attribute" (the caller adds the place).
std::string requireAttribute(const TiXmlElement& element, const char* attribute);
// A file or folder name read from level data or a save must stay inside the folder it is
// looked up in: refuses (GameError "The name \"<name>\" leaves its folder") an empty name,
// an absolute one, one with a drive letter, and one with a ".." part.
void requireNameInsideFolder(const std::string& name);

// The attribute as a whole decimal integer; a missing one throws as requireAttribute,
// malformed text throws "\"<element>\" element has the malformed \"<attribute>\" value ...".
int requireIntAttribute(const TiXmlElement& element, const char* attribute);

// The attribute in one of the forms of core/TextForms.h; malformed text throws as
// requireIntAttribute does.
Ogre::Real requireRealAttribute(const TiXmlElement& element, const char* attribute);
bool requireBoolAttribute(const TiXmlElement& element, const char* attribute);
Ogre::Vector3 requireVector3Attribute(const TiXmlElement& element, const char* attribute);
Ogre::Quaternion requireQuaternionAttribute(const TiXmlElement& element, const char* attribute);
Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute);

} // namespace Tarvek
