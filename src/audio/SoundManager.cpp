/*
 * Turns an XML catalogue into a map from sound names to playing settings and plays effects by
 * name. Loading checks each "sound" element, has the library decode its file and keeps the
 * returned buffer, so playing needs one map look-up and no file access. The library has to be
 * initialised before the catalogue is loaded, and the buffers kept here are its property.
 */
#include "audio/SoundManager.h"

#include "core/DataError.h"
#include "core/Error.h"
#include "audio/SoundLibrary.h"

#include <tinyxml.h>

#include <cstdio>

namespace Tarvek
{

namespace
{

// A distance attribute: a real number, not negative.
float requireDistance(const TiXmlElement& element, const char* attribute)
{
    const float value = requireRealAttribute(element, attribute);
    if (value < 0.0f)
        throw GameError(std::string("\"") + element.Value() + "\" element has the negative \"" + attribute +
                        "\" value " + std::to_string(value) + " (expected a distance)");
    return value;
}

} // namespace

SoundManager::SoundManager(SoundLibrary& library, const std::string& path) : mLibrary(library), mPath(path) {}

SoundManager::~SoundManager() = default;

void SoundManager::load()
{
    TiXmlDocument document;
    const TiXmlElement& root = loadXmlRoot(document, mPath, "sounds");
    SoundLibrary& library = mLibrary;
    forEachNamedElement(root, "sound", mPath,
                        [&](const TiXmlElement& element)
                        {
                            const std::string name = requireAttribute(element, "name");
                            SoundDef def;
                            def.file = requireAttribute(element, "file");
                            // Checked before the name reaches the library, which puts its own
                            // folder in front of it.
                            requireNameInsideFolder(def.file);
                            def.loop = requireBoolAttribute(element, "loop");
                            def.referenceDistance = requireDistance(element, "reference_dist");
                            def.maxDistance = requireDistance(element, "max_dist");
                            def.buffer = library.loadBuffer(def.file);
                            // Stored only once every attribute and the file have proved good; a
                            // repeated name replaces the earlier entry.
                            mSounds[name] = def;
                        });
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
        // The insert succeeds only for a name not yet in the set, so an effect requested every
        // frame gives one message.
        if (mReportedUnknown.insert(name).second)
            std::fprintf(stderr, "Sound: \"%s\" is not in %s; not played.\n", name.c_str(), mPath.c_str());
        return;
    }
    mLibrary.playBufferOnce(def->buffer, position, def->referenceDistance, def->maxDistance, def->loop);
}

void SoundManager::clear()
{
    mSounds.clear();
}

} // namespace Tarvek
