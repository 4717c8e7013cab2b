/*
 * Turns parameter texts such as "mass: 5, static: true" into filled-in structs. Each parse
 * function starts from the struct's defaults and hands a callback to forEachItem, which splits the
 * text and passes on one key and value at a time. The callback picks the field by key and converts
 * the value with realOf, vectorOf or boolOf. A malformed item or value ends in a GameError that
 * quotes the whole text, while an unknown key is passed over. Items apply in text order, so a
 * repeated number or vector key keeps its last value.
 */
#include "physics/Params.h"
#include "core/Error.h"
#include <OgreStringConverter.h>
#include <OgreStringVector.h>
#include <OgreString.h>
#include <functional>

namespace Tarvek::Physics
{
namespace
{

// Calls handle(key, value) for every "key: value" item; keys lower-cased and trimmed.
void forEachItem(const std::string& text,
                 const std::function<void(const std::string&, const std::string&)>& handle)
{
    // Commas separate items before values are looked at, so a vector must use spaces: "gravity:
    // 0,-9,0" would reach the callback as "gravity" with only "0" and be refused.
    for (std::string item : Ogre::StringUtil::split(text, ","))
    {
        Ogre::StringUtil::trim(item);
        // Lets a blank item through, as in "mass: 5, " with its trailing comma.
        if (item.empty())
            continue;
        // Only the first colon divides the item; later ones stay in the value.
        const auto colon = item.find(':');
        if (colon == std::string::npos)
            throw GameError("Physics parameter \"" + item + "\" has no value in \"" + text + "\"");
        std::string key = item.substr(0, colon);
        std::string value = item.substr(colon + 1);
        Ogre::StringUtil::trim(key);
        Ogre::StringUtil::trim(value);
        Ogre::StringUtil::toLowerCase(key);
        handle(key, value);
    }
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void bad(const std::string& key, const std::string& value, const std::string& text)
{
    throw GameError("Physics parameter \"" + key + "\" has a bad value \"" + value + "\" in \"" + text +
                    "\"");
}

float realOf(const std::string& key, const std::string& value, const std::string& text)
{
    // Checked first because parseReal gives a default for unreadable text instead of failing.
    if (!Ogre::StringConverter::isNumber(value))
        bad(key, value, text);
    return Ogre::StringConverter::parseReal(value);
}

Ogre::Vector3 vectorOf(const std::string& key, const std::string& value, const std::string& text)
{
    const Ogre::StringVector parts = Ogre::StringUtil::split(value);
    if (parts.size() != 3)
        bad(key, value, text);
    return {realOf(key, parts[0], text), realOf(key, parts[1], text), realOf(key, parts[2], text)};
}

bool boolOf(const std::string& key, const std::string& value, const std::string& text)
{
    bool result = false;
    if (!Ogre::StringConverter::parse(value, result))
        bad(key, value, text);
    return result;
}

} // namespace

SceneParams SceneParams::parse(const std::string& text)
{
    SceneParams params;
    forEachItem(text,
                [&](const std::string& key, const std::string& value)
                {
                    if (key == "gravity")
                        params.gravity = vectorOf(key, value, text);
                    else if (key == "floor")
                        params.floor = boolOf(key, value, text);
                });
    return params;
}

ActorParams ActorParams::parse(const std::string& text)
{
    ActorParams params;
    forEachItem(text,
                [&](const std::string& key, const std::string& value)
                {
                    // A mass of zero or less is refused, so the default stands only when the key
                    // is absent.
                    if (key == "mass")
                    {
                        params.mass = realOf(key, value, text);
                        if (params.mass <= 0.0f)
                            bad(key, value, text);
                    }
                    else if (key == "static" && boolOf(key, value, text))
                        params.motion = Motion::Static;
                    else if (key == "kinematic" && boolOf(key, value, text))
                        params.motion = Motion::Kinematic;
                });
    return params;
}

ShapeParams ShapeParams::parse(const std::string& text)
{
    ShapeParams params;
    forEachItem(text,
                [&](const std::string& key, const std::string& value)
                {
                    if (key == "offset")
                        params.offset = vectorOf(key, value, text);
                });
    return params;
}

CharacterParams CharacterParams::parse(const std::string& text)
{
    CharacterParams params;
    forEachItem(text,
                [&](const std::string& key, const std::string& value)
                {
                    if (key == "stepoffset")
                        params.stepOffset = realOf(key, value, text);
                    else if (key == "slopelimit")
                        params.slopeLimit = realOf(key, value, text);
                    else if (key == "type" && Ogre::StringUtil::match(value, "capsule", false) == false)
                        bad(key, value, text);
                    else if (key == "dimensions")
                    {
                        const Ogre::StringVector parts = Ogre::StringUtil::split(value);
                        // "20 60" gives radius 20 and height 60; a third number is accepted but
                        // not read.
                        if (parts.size() < 2 || parts.size() > 3)
                            bad(key, value, text);
                        params.radius = realOf(key, parts[0], text);
                        params.height = realOf(key, parts[1], text);
                        // Height may be zero since it is only the straight part, which leaves a
                        // sphere.
                        if (params.radius <= 0.0f || params.height < 0.0f)
                            bad(key, value, text);
                    }
                });
    return params;
}

} // namespace Tarvek::Physics
