/*
 * Keeps named values under upper-cased keys, converts them to XML and back, and throws GameError
 * for duplicate or unknown names. The logic is written once as a template, and ScriptTableTraits
 * supplies the element names, error wording and text form for int and bool. Names pass through
 * scriptTableKey on the way in, so "card_b" and "CARD_B" are one entry.
 */
#include "script/ScriptTable.h"
#include "core/Error.h"
#include "core/TextForms.h"

#include <tinyxml.h>

namespace Tarvek
{

std::string scriptTableKey(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string ScriptTableTraits<int>::existsText(const std::string& name)
{
    return "A variable named \"" + name + "\" already exists";
}
std::string ScriptTableTraits<int>::missingText(const std::string& name)
{
    return "Variable named \"" + name + "\" doesn't exist";
}
std::string ScriptTableTraits<int>::toText(int value)
{
    return std::to_string(value);
}
bool ScriptTableTraits<int>::fromText(const std::string& text, int& value)
{
    return parseInt(text, value);
}

std::string ScriptTableTraits<bool>::existsText(const std::string& name)
{
    return "A flag named \"" + name + "\" already exists";
}
std::string ScriptTableTraits<bool>::missingText(const std::string& name)
{
    // The wording level designers know from earlier games' logs; kept as it is.
    return "Flagiable named \"" + name + "\" doesn't exist";
}
std::string ScriptTableTraits<bool>::toText(bool value)
{
    return value ? "true" : "false";
}
// Case matters here: "True" is refused. On refusal value is left untouched.
bool ScriptTableTraits<bool>::fromText(const std::string& text, bool& value)
{
    // The forms Ogre's string converter accepts for a boolean.
    if (text == "true" || text == "yes" || text == "1")
        value = true;
    else if (text == "false" || text == "no" || text == "0")
        value = false;
    else
        return false;
    return true;
}

template <class Value> void ScriptTable<Value>::create(const std::string& name)
{
    // emplace leaves an existing entry as it is, so a failed create does not reset its value. New
    // entries start at 0 or false.
    if (!mValues.emplace(scriptTableKey(name), Value{}).second)
        throw GameError(Traits::existsText(name));
}

template <class Value> void ScriptTable<Value>::set(const std::string& name, Value value)
{
    // find throws for an unknown name, so set never adds an entry.
    find(name) = value;
}

// Read access uses this directly, and changes reach it through find, so both report an unknown
// name alike.
template <class Value> const Value& ScriptTable<Value>::lookup(const std::string& name) const
{
    const auto it = mValues.find(scriptTableKey(name));
    if (it == mValues.end())
        throw GameError(Traits::missingText(name));
    return it->second;
}

template <class Value> std::unique_ptr<TiXmlElement> ScriptTable<Value>::serialize() const
{
    auto table = std::make_unique<TiXmlElement>(Traits::tableElement);
    for (const auto& [name, value] : mValues)
    {
        TiXmlElement entry(Traits::entryElement);
        entry.SetAttribute("name", name);
        entry.SetAttribute("value", Traits::toText(value));
        // InsertEndChild stores a copy, so the local entry may go out of scope.
        table->InsertEndChild(entry);
    }
    return table;
}

template <class Value> void ScriptTable<Value>::deserialize(const TiXmlElement& element)
{
    // Filled apart from mValues and moved in only after the last entry was read, so a throw
    // halfway changes nothing.
    std::map<std::string, Value> restored;
    for (const TiXmlElement* entry = element.FirstChildElement(Traits::entryElement); entry;
         entry = entry->NextSiblingElement(Traits::entryElement))
    {
        const char* name = entry->Attribute("name");
        const char* text = entry->Attribute("value");
        Value value{};
        // Tested before the value, because the next message puts name into its text and must not
        // meet a null pointer.
        if (!name || !*name)
            throw GameError(std::string("A \"") + Traits::entryElement + "\" element has no name");
        if (!text || !Traits::fromText(text, value))
            throw GameError(std::string("The \"") + Traits::entryElement + "\" element \"" + name +
                            "\" has no valid \"value\"");
        // Plain assignment lets a later entry win, also when the names differ only in case.
        restored[scriptTableKey(name)] = value;
    }
    mValues = std::move(restored);
}

// The member bodies are visible only here and the header declares these instantiations extern, so
// another value type needs its own line here besides its traits.
template class ScriptTable<int>;
template class ScriptTable<bool>;

} // namespace Tarvek
