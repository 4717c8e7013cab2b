/*
 * Stores properties as text and converts them only when a typed view is asked for. Typed add()
 * overloads turn the value into text and end in the string overload, the one place that inserts.
 * get() hands out a PropertyValue pointing into the map, whose as...() methods parse on each call
 * and throw through malformed() if the text doesn't fit. Bad text is thus found when it is read,
 * not when it is added or loaded.
 */
#include "data/PropertySet.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "core/TextForms.h"
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

void PropertyValue::malformed(const char* expected) const
{
    throw GameError("Property \"" + *mName + "\" has the malformed value \"" + *mText + "\" (expected " +
                    expected + ")");
}

bool PropertyValue::asBool() const
{
    // Unrecognised text gives the false passed as default, so a misspelt flag raises no error.
    return Ogre::StringConverter::parseBool(*mText, false);
}

int PropertyValue::asInt() const
{
    int value = 0;
    // The initial 0 never reaches the caller on failure, because malformed() doesn't return.
    if (!parseInt(*mText, value))
        malformed("an integer");
    return value;
}

Ogre::Real PropertyValue::asReal() const
{
    Ogre::Real value = 0;
    if (!parseReal(*mText, value))
        malformed("a real number");
    return value;
}

Ogre::Vector3 PropertyValue::asVector3() const
{
    Ogre::Vector3 value;
    if (!parseVector3(*mText, value))
        malformed("three real numbers \"x y z\"");
    return value;
}

Ogre::Quaternion PropertyValue::asQuaternion() const
{
    Ogre::Quaternion value;
    if (!parseQuaternion(*mText, value))
        malformed("four real numbers \"w x y z\", not all zero");
    return value;
}

void PropertySet::add(const std::string& name, const std::string& value)
{
    // emplace leaves an existing entry alone and reports false, so the first value survives a
    // duplicate.
    if (!mProperties.emplace(name, value).second)
        throw GameError("Property \"" + name + "\" already exists");
}

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// built-in conversion and ranks above building a std::string.
void PropertySet::add(const std::string& name, const char* value)
{
    add(name, std::string(value));
}

void PropertySet::add(const std::string& name, bool value)
{
    add(name, Ogre::StringConverter::toString(value));
}

void PropertySet::add(const std::string& name, int value)
{
    add(name, Ogre::StringConverter::toString(value));
}

void PropertySet::add(const std::string& name, Ogre::Real value)
{
    add(name, Ogre::StringConverter::toString(value));
}

void PropertySet::add(const std::string& name, const Ogre::Vector3& value)
{
    add(name, Ogre::StringConverter::toString(value));
}

void PropertySet::add(const std::string& name, const Ogre::Quaternion& value)
{
    add(name, Ogre::StringConverter::toString(value));
}

PropertyValue PropertySet::get(const std::string& name) const
{
    const auto it = mProperties.find(name);
    if (it == mProperties.end())
        throw GameError("Property \"" + name + "\" doesn't exist");
    // Refers to the map's own key and not to the name argument, which may be a temporary gone
    // before the value is read.
    return PropertyValue(it->first, it->second);
}

std::unique_ptr<TiXmlElement> PropertySet::serialize() const
{
    auto set = std::make_unique<TiXmlElement>("property_set");
    for (const auto& [name, value] : mProperties)
    {
        auto* property = new TiXmlElement("property");
        property->SetAttribute("name", name);
        property->SetAttribute("value", value);
        // The set takes ownership of the raw pointer.
        set->LinkEndChild(property);
    }
    return set;
}

// Adds to the current entries without clearing them, so a name already held throws. Entries added
// before an error remain.
void PropertySet::deserialize(const TiXmlElement& element)
{
    for (const TiXmlElement* property = element.FirstChildElement("property"); property;
         property = property->NextSiblingElement("property"))
    {
        const std::string name = requireAttribute(*property, "name");
        const char* value = property->Attribute("value");
        if (!value)
            throw GameError("Property \"" + name + "\" has no \"value\" attribute");
        add(name, value);
    }
}

PropertySet PropertySet::fromChildOf(const TiXmlElement& element)
{
    const TiXmlElement* child = element.FirstChildElement("property_set");
    if (!child)
        throw GameError(std::string("\"") + element.Value() + "\" element has no \"property_set\" child");
    // Filled as a local, so a failure never leaves the caller with a partly read set.
    PropertySet set;
    set.deserialize(*child);
    return set;
}

} // namespace Tarvek
