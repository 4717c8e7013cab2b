// The record of object parameters and saved state: named text values with typed views,
// written as "property_set" with one "property" ("name", "value") per entry.
// Values are kept as text in the forms of Ogre's string converter.
#pragma once
#include "core/ISerializable.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <map>
#include <string>

namespace Tarvek
{

// Typed views of one stored value. Reading a number, vector or quaternion from text that
// is not one throws GameError naming the property and the text; a bool never fails
// (Ogre's parser: "true", "yes", "1" and their like are true, anything else false).
// Only valid while the set it came from is alive and unchanged.
class PropertyValue
{
public:
    PropertyValue(const std::string& name, const std::string& text) : mName(&name), mText(&text) {}

    const std::string& asString() const { return *mText; }
    bool asBool() const;
    int asInt() const;
    Ogre::Real asReal() const;
    Ogre::Vector3 asVector3() const;
    Ogre::Quaternion asQuaternion() const;

private:
    [[noreturn]] void malformed(const char* expected) const;

    const std::string* mName;
    const std::string* mText;
};

class PropertySet : private ISerializable
{
public:
    PropertySet() = default;

    // Inserts a value converted to text; an existing name throws
    // "Property \"<name>\" already exists" and leaves the set unchanged.
    void add(const std::string& name, const std::string& value);
    void add(const std::string& name, const char* value);
    void add(const std::string& name, bool value);
    void add(const std::string& name, int value);
    void add(const std::string& name, Ogre::Real value);
    void add(const std::string& name, double value) { add(name, static_cast<Ogre::Real>(value)); }
    void add(const std::string& name, const Ogre::Vector3& value);
    void add(const std::string& name, const Ogre::Quaternion& value);

    // The stored value; an absent name throws "Property \"<name>\" doesn't exist".
    PropertyValue get(const std::string& name) const;
    bool has(const std::string& name) const { return mProperties.count(name) != 0; }
    bool empty() const { return mProperties.empty(); }
    // Entries in ascending byte-wise order of their names.
    const std::map<std::string, std::string>& entries() const { return mProperties; }

    // "property_set" with one "property" per entry in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Adds every "property" child in document order (other children are ignored).
    // A repeated name throws as add() does; a "property" without "name" or "value" throws.
    void deserialize(const TiXmlElement& element) override;

    // Reads the first "property_set" child of an element that embeds one; an element
    // without one throws "\"<element>\" element has no \"property_set\" child".
    static PropertySet fromChildOf(const TiXmlElement& element);

private:
    std::map<std::string, std::string> mProperties;
};

} // namespace Tarvek
