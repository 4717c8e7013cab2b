// The named tables level scripts keep their lasting state in: whole-number variables and
// true/false flags. Names are case-insensitive (kept and saved in upper case) and entries
// are only ever created, changed, or all cleared together when a level starts or restores.
#pragma once
#include "core/ISerializable.h"
#include "core/Singleton.h"

#include <map>
#include <string>

namespace Tarvek
{

// Upper-cases a name the way the tables key it (byte by byte, as unsigned char).
std::string scriptTableKey(const std::string& name);

// What differs between the variable and the flag table: the value type, the element names
// of the saved form, the words of the error texts and the value's text form.
template <class Value> struct ScriptTableTraits;

template <class Value> class ScriptTable : public ISerializable
{
public:
    using Traits = ScriptTableTraits<Value>;

    // Adds the name with the default value; an existing name is an error.
    void create(const std::string& name);
    // An unknown name is an error.
    void set(const std::string& name, Value value);
    Value get(const std::string& name) const { return lookup(name); }
    bool exists(const std::string& name) const { return mValues.count(scriptTableKey(name)) != 0; }
    void clear() { mValues.clear(); }
    const std::map<std::string, Value>& values() const { return mValues; }

    // The table element with one child per entry, in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Replaces the table by the saved one; the table is unchanged when the element is
    // malformed. A name given twice keeps its last value.
    void deserialize(const TiXmlElement& element) override;

protected:
    // The entry of a name; an unknown name is an error.
    const Value& lookup(const std::string& name) const;
    Value& find(const std::string& name) { return const_cast<Value&>(lookup(name)); }

private:
    std::map<std::string, Value> mValues;
};

template <> struct ScriptTableTraits<int>
{
    static constexpr const char* tableElement = "script_vars";
    static constexpr const char* entryElement = "script_var";
    static std::string existsText(const std::string& name);
    static std::string missingText(const std::string& name);
    static std::string toText(int value);
    static bool fromText(const std::string& text, int& value);
};

template <> struct ScriptTableTraits<bool>
{
    static constexpr const char* tableElement = "script_flags";
    static constexpr const char* entryElement = "script_flag";
    static std::string existsText(const std::string& name);
    static std::string missingText(const std::string& name);
    static std::string toText(bool value);
    static bool fromText(const std::string& text, bool& value);
};

extern template class ScriptTable<int>;
extern template class ScriptTable<bool>;

// Whole-number script variables ("numSecrets", counters of a level's puzzles).
// Owned by the level world for the whole stay in a level; saved with the level.
class ScriptVars : public ScriptTable<int>, public Singleton<ScriptVars>
{
public:
    void createVar(const std::string& name) { create(name); }
    void setVar(const std::string& name, int value) { set(name, value); }
    int getVar(const std::string& name) const { return get(name); }
    void incVar(const std::string& name, int delta) { find(name) += delta; }
};

// True/false script flags ("card_B", doors a script has opened).
// Owned by the level world for the whole stay in a level; saved with the level.
class ScriptFlags : public ScriptTable<bool>, public Singleton<ScriptFlags>
{
public:
    void createFlag(const std::string& name) { create(name); }
    void setFlag(const std::string& name, bool value) { set(name, value); }
    bool getFlag(const std::string& name) const { return get(name); }
    void flipFlag(const std::string& name)
    {
        bool& value = find(name);
        value = !value;
    }
};

} // namespace Tarvek
