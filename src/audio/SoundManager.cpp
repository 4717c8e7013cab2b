#include "audio/SoundManager.h"

#include "core/Error.h"
#include "audio/SoundLibrary.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Tarvek
{

namespace
{

std::string requiredAttribute(const TiXmlElement& element, const char* name, const std::string& path,
                              int index)
{
    const char* value = element.Attribute(name);
    if (!value)
        throw GameError(path + ": sound " + std::to_string(index) + " has no attribute \"" + name + "\"");
    return value;
}

bool parseBool(const std::string& text, const std::string& path, const std::string& sound)
{
    if (text == "true" || text == "yes" || text == "1")
        return true;
    if (text == "false" || text == "no" || text == "0")
        return false;
    throw GameError(path + ": sound \"" + sound + "\" has \"loop\" \"" + text + "\", not true or false");
}

float parseReal(const std::string& text, const char* name, const std::string& path, const std::string& sound)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == begin || *end != '\0' || errno != 0 || value < 0.0f)
        throw GameError(path + ": sound \"" + sound + "\" has \"" + name + "\" \"" + text +
                        "\", not a distance");
    return value;
}

} // namespace

SoundManager::SoundManager(const std::string& path) : mPath(path) {}

SoundManager::~SoundManager() = default;

void SoundManager::load()
{
    TiXmlDocument document;
    if (!document.LoadFile(mPath))
        throw GameError(mPath + ": cannot read the sound list (" + document.ErrorDesc() + ")");
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "sounds")
        throw GameError(mPath + ": the root element must be \"sounds\"");
    SoundLibrary& library = SoundLibrary::getSingleton();
    int index = 0;
    for (const TiXmlElement* element = root->FirstChildElement("sound"); element;
         element = element->NextSiblingElement("sound"))
    {
        ++index;
        const std::string name = requiredAttribute(*element, "name", mPath, index);
        SoundDef def;
        def.file = requiredAttribute(*element, "file", mPath, index);
        def.loop = parseBool(requiredAttribute(*element, "loop", mPath, index), mPath, name);
        def.referenceDistance = parseReal(requiredAttribute(*element, "reference_dist", mPath, index),
                                          "reference_dist", mPath, name);
        def.maxDistance =
            parseReal(requiredAttribute(*element, "max_dist", mPath, index), "max_dist", mPath, name);
        try
        {
            def.buffer = library.loadBuffer(def.file);
        }
        catch (const GameError& e)
        {
            throw GameError(mPath + ": sound \"" + name + "\": " + e.what());
        }
        mSounds[name] = def;
    }
}

const SoundDef* SoundManager::find(const std::string& name) const
{
    auto found = mSounds.find(name);
    return found == mSounds.end() ? nullptr : &found->second;
}

void SoundManager::play(const std::string& name, const Ogre::Vector3& position)
{
    const SoundDef* def = find(name);
    if (!def)
    {
        if (mReportedUnknown.insert(name).second)
            std::fprintf(stderr, "Sound: \"%s\" is not in %s; not played.\n", name.c_str(), mPath.c_str());
        return;
    }
    SoundLibrary::getSingleton().playBufferOnce(def->buffer, position, def->referenceDistance,
                                                def->maxDistance, def->loop);
}

void SoundManager::clear()
{
    mSounds.clear();
}

} // namespace Tarvek
