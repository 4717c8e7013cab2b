// The low-level sound layer: the OpenAL device and context, a pool of at most 16 sources
// shared by every sound effect, one buffer per sound file, the lists of playing sounds,
// the listener and the music stream.
// Owner: Game (created in Game::init, shut down by the Game destructor). Main thread only;
// only the MusicStream has a worker thread of its own.
//
// When no audio device opens, the library says so once on stderr and runs silently: every
// call still checks its input (sound files are still decoded once, so broken data is still
// reported) but nothing is played.
#pragma once
#include "core/Singleton.h"
#include "audio/Sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <OgreVector.h>

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek
{

class MusicStream;

// Says once that no audio device could be opened. The game uses the one of the process, so
// that a restart (a new library) does not say it again; a test can hand in its own.
class NoDeviceNotice
{
public:
    explicit NoDeviceNotice(std::ostream& out) : mOut(&out) {}
    // Writes the message the first time only.
    void say();
    bool wasSaid() const { return mSaid; }
    // The process's notice, on stderr.
    static NoDeviceNotice& ofProcess();

private:
    std::ostream* mOut;
    bool mSaid = false;
};

class SoundLibrary : public Singleton<SoundLibrary>
{
public:
    static constexpr size_t MaxSources = 16;

    SoundLibrary();
    ~SoundLibrary();

    // Opens the device (deviceName null = the system's default), makes the source pool and
    // the music stream. folder prefixes every sound and music file name. Without a device,
    // notice says so.
    void init(const std::string& folder, const char* deviceName = nullptr,
              NoDeviceNotice& notice = NoDeviceNotice::ofProcess());
    // Stops and deletes every sound, the music stream, the pool and the buffers; closes the device.
    void shutdown();
    // True when no device opened: nothing is heard.
    bool isSilent() const { return mDevice == nullptr; }
    const std::string& getFolder() const { return mFolder; }

    // The buffer of a sound file, loaded whole on first use. Throws GameError naming the file.
    ALuint loadBuffer(const std::string& file);
    // Fire-and-forget: plays the file once (or forever when loop) at position.
    void playOnce(const std::string& file, const Ogre::Vector3& position, float referenceDistance,
                  float maxDistance, bool loop);
    // Same with a buffer from loadBuffer (no name look-up).
    void playBufferOnce(ALuint buffer, const Ogre::Vector3& position, float referenceDistance,
                        float maxDistance, bool loop);

    // A sound the caller keeps (an enemy's engine loop): valid until releaseSound or shutdown.
    Sound* createSound(const std::string& file);
    void playSound(Sound* sound, bool loop);
    void setSoundPosition(Sound* sound, const Ogre::Vector3& position);
    void stopSound(Sound* sound);
    void releaseSound(Sound* sound);

    // Called every frame by the player: position and facing of the listener.
    void setListener(const Ogre::Vector3& position, const Ogre::Vector3& forward);
    // Gain of every pooled source (the effect volume).
    void setEffectsVolume(float gain);
    float getEffectsVolume() const { return mEffectsVolume; }

    // Once per frame: follows moving sounds and recycles finished fire-and-forget sounds.
    void update();

    MusicStream& getMusic() { return *mMusic; }

    // Counts for tests and statistics.
    size_t sourceCount() const { return mSlots.size(); }
    size_t busySourceCount() const;
    size_t playingCount() const { return mPlaying.size(); }
    size_t spareCount() const { return mSpare.size(); }
    size_t attachedCount() const { return mAttached.size(); }

private:
    void createSourcePool();
    // Binds the sound to the first source that is not playing and starts it; no source, no sound.
    void requestSource(Sound* sound);
    void copyToSource(const Sound& sound);
    static void releaseSlot(Sound* sound);
    bool isSourcePlaying(ALuint source) const;

    std::string mFolder;
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    bool mAlutReady = false;
    float mEffectsVolume = 1.0f;
    std::map<std::string, ALuint> mBuffers;
    std::vector<std::unique_ptr<SourceSlot>> mSlots;
    std::vector<Sound*> mAttached;
    std::vector<Sound*> mPlaying;
    std::vector<Sound*> mSpare;
    std::unique_ptr<MusicStream> mMusic;
};

} // namespace Tarvek
