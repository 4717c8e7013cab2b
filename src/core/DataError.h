// Errors of data files with their place: a reader deep down throws GameError with its
// own text ("Property \"speed\" doesn't exist"); the loader that knows the file and the
// element catches it and rethrows with the place appended, so the message reads
// "Property \"speed\" doesn't exist (in ./data_DEMO/levels/object_types.xml, type \"robot_a\")".
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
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

// Loads an XML file and returns its root element; a missing or unreadable file, bad XML
// or no root element throws GameError naming the file and the problem.
TiXmlElement& loadXmlRoot(TiXmlDocument& doc, const std::string& path);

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

// The attribute as "x y z" or "w x y z" reals; malformed text throws as requireIntAttribute does.
Ogre::Vector3 requireVector3Attribute(const TiXmlElement& element, const char* attribute);
Ogre::Quaternion requireQuaternionAttribute(const TiXmlElement& element, const char* attribute);

} // namespace Tarvek
