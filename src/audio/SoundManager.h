// The game's sound catalogue, read from "/levels/sounds.xml": every effect is played by name,
// and the catalogue gives its file, looping and distances.
// Owner: Game (created after the SoundLibrary, destroyed before it).
#pragma once
#include "core/Singleton.h"

#include <AL/al.h>
#include <OgreVector.h>

#include <map>
#include <set>
#include <string>

namespace Tarvek
{

class SoundLibrary;

struct SoundDef
{
    std::string file;
    bool loop = false;
    float referenceDistance = 1.0f;
    float maxDistance = 100.0f;
    // The file's buffer, loaded with the catalogue.
    ALuint buffer = 0;
};

class SoundManager : public Singleton<SoundManager>
{
public:
    // path: the catalogue file, e.g. dataPath("/levels/sounds.xml"); the files are loaded into
    // and played through library, which outlives the catalogue.
    SoundManager(SoundLibrary& library, const std::string& path);
    ~SoundManager();

    // Reads the catalogue and loads every file at once. Throws GameError naming the file at fault.
    void load();
    // Plays the named sound at position. 2D sounds are played at the origin; their large
    // reference distance keeps them at full loudness. A name the catalogue does not hold is
    // ignored (reported once on stderr, so missing data shows up without stopping the game).
    void play(const std::string& name, const Ogre::Vector3& position);
    void clear();

    bool has(const std::string& name) const { return mSounds.count(name) != 0; }
    const SoundDef* find(const std::string& name) const;
    const std::map<std::string, SoundDef>& getSounds() const { return mSounds; }

private:
    SoundLibrary& mLibrary;
    std::string mPath;
    std::map<std::string, SoundDef> mSounds;
    std::set<std::string> mReportedUnknown;
};

} // namespace Tarvek
