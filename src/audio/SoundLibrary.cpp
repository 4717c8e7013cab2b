/*
 * Plays sound effects on a limited pool of OpenAL sources and owns the music stream. A Sound sits
 * in one of three lists: mAttached for those handed to callers, mPlaying for fire-and-forget ones,
 * and mSpare for finished ones awaiting reuse. requestSource binds a sound to a slot whose source
 * is not playing, and update, called regularly, copies positions to the sources and retires
 * finished sounds. Without a device the library is silent: files are still checked, but nothing is
 * played.
 */
#include "audio/SoundLibrary.h"

#include "core/Error.h"
#include "audio/MusicStream.h"

#include <AL/alut.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace Tarvek
{

namespace
{

// Without a device ALUT loads nothing (it needs a context), so a silent library checks
// that each file is there and starts like a sound file: broken data shows on every machine.
bool isReadableSoundFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char header[12] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // A WAV file has "RIFF" at byte 0, four bytes of size, then "WAVE" at byte 8, hence the 12
    // bytes; for AU the first four are enough. The length tests keep a short file from matching.
    const bool wave =
        got == 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
    const bool au = got >= 4 && std::memcmp(header, ".snd", 4) == 0;
    return wave || au;
}

} // namespace

void NoDeviceNotice::say()
{
    if (mSaid)
        return;
    mSaid = true;
    *mOut << "Sound: no audio device could be opened; the game runs without sound." << std::endl;
}

// The local static lives as long as the process, so the message appears once even if several
// libraries are initialised through it.
NoDeviceNotice& NoDeviceNotice::ofProcess()
{
    static NoDeviceNotice notice(std::cerr);
    return notice;
}

SoundLibrary::SoundLibrary() = default;

SoundLibrary::~SoundLibrary()
{
    shutdown();
}

void SoundLibrary::init(const std::string& folder, const char* deviceName, NoDeviceNotice& notice)
{
    // Makes a repeated init start from nothing; on a new library there is nothing to free.
    shutdown();
    mFolder = folder;
    mDevice = alcOpenDevice(deviceName);
    if (mDevice)
    {
        mContext = alcCreateContext(mDevice, nullptr);
        if (!mContext || !alcMakeContextCurrent(mContext))
        {
            // A device without a usable context is given up entirely, so that a null mDevice
            // covers both failures below.
            if (mContext)
                alcDestroyContext(mContext);
            alcCloseDevice(mDevice);
            mContext = nullptr;
            mDevice = nullptr;
        }
    }
    if (!mDevice)
        notice.say();
    if (mDevice)
    {
        // ALUT only loads files here: the context is ours.
        mAlutReady = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
        // Needs the current context made above. The pool's new sources then get the volume that
        // may have been set before init.
        createSourcePool();
        setEffectsVolume(mEffectsVolume);
    }
    mMusic = std::make_unique<MusicStream>(mFolder, isSilent());
}

// Stops at the first source OpenAL refuses, so the pool may hold fewer than MaxSources. Slots are
// allocated one by one, so the pointers sounds keep to them stay valid when the vector grows.
void SoundLibrary::createSourcePool()
{
    alGetError();
    while (mSlots.size() < MaxSources)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        auto slot = std::make_unique<SourceSlot>();
        slot->source = source;
        mSlots.push_back(std::move(slot));
    }
}

// Frees things in order of dependence: sounds, music, sources, buffers, ALUT, then the context and
// device. Sources go before buffers because OpenAL will not delete a buffer still attached to one.
// Pointers obtained from createSound are invalid afterwards.
void SoundLibrary::shutdown()
{
    for (Sound* sound : mAttached)
    {
        stopSound(sound);
        delete sound;
    }
    for (Sound* sound : mPlaying)
    {
        stopSound(sound);
        delete sound;
    }
    for (Sound* sound : mSpare)
        delete sound;
    mAttached.clear();
    mPlaying.clear();
    mSpare.clear();
    // The music first: its worker uses the context.
    mMusic.reset();
    for (auto& slot : mSlots)
        alDeleteSources(1, &slot->source);
    mSlots.clear();
    for (auto& entry : mBuffers)
        if (entry.second != 0)
            alDeleteBuffers(1, &entry.second);
    mBuffers.clear();
    if (mAlutReady)
        alutExit();
    mAlutReady = false;
    if (mDevice)
    {
        // A context has to stop being current before it can be destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        alcCloseDevice(mDevice);
    }
    mContext = nullptr;
    mDevice = nullptr;
}

// Loads each file once and caches it by name. A file that fails is not cached, so the next call
// tries it again.
ALuint SoundLibrary::loadBuffer(const std::string& file)
{
    auto found = mBuffers.find(file);
    // Tests for the entry and not its value, since a silent library stores 0 for a file it has
    // checked.
    if (found != mBuffers.end())
        return found->second;
    const std::string path = mFolder + file;
    ALuint buffer = 0;
    if (!isSilent())
    {
        buffer = alutCreateBufferFromFile(path.c_str());
        ALenum error = alutGetError();
        if (error != ALUT_ERROR_NO_ERROR || buffer == 0)
            throw GameError("Cannot load the sound \"" + path + "\": " + alutGetErrorString(error));
    }
    else if (!isReadableSoundFile(path))
        throw GameError("Cannot load the sound \"" + path + "\": not a readable WAV or AU file");
    mBuffers.emplace(file, buffer);
    return buffer;
}

void SoundLibrary::playOnce(const std::string& file, const Ogre::Vector3& position, float referenceDistance,
                            float maxDistance, bool loop)
{
    playBufferOnce(loadBuffer(file), position, referenceDistance, maxDistance, loop);
}

void SoundLibrary::playBufferOnce(ALuint buffer, const Ogre::Vector3& position, float referenceDistance,
                                  float maxDistance, bool loop)
{
    if (isSilent())
        return;
    Sound* sound;
    if (mSpare.empty())
        sound = new Sound(buffer);
    else
    {
        sound = mSpare.back();
        mSpare.pop_back();
        sound->buffer = buffer;
    }
    // Listed before a source is sought: if none is free, the sound keeps a null slot and the next
    // update moves it to the spares.
    mPlaying.push_back(sound);
    // A reused sound still holds its last settings, so all of them are written again.
    sound->position = position;
    sound->positional = true;
    sound->applyDistances = true;
    sound->referenceDistance = referenceDistance;
    sound->maxDistance = maxDistance;
    sound->loop = loop;
    requestSource(sound);
}

Sound* SoundLibrary::createSound(const std::string& file)
{
    Sound* sound = new Sound(loadBuffer(file));
    mAttached.push_back(sound);
    return sound;
}

void SoundLibrary::playSound(Sound* sound, bool loop)
{
    sound->loop = loop;
    if (!isSilent())
        requestSource(sound);
}

void SoundLibrary::setSoundPosition(Sound* sound, const Ogre::Vector3& position)
{
    sound->position = position;
    sound->positional = true;
}

// Acts only while the source is playing; a sound that has already finished keeps its slot until
// another sound takes it or it is released.
void SoundLibrary::stopSound(Sound* sound)
{
    if (!sound->slot)
        return;
    // Copied first, because releaseSlot clears sound->slot.
    ALuint source = sound->slot->source;
    if (isSourcePlaying(source))
    {
        releaseSlot(sound);
        alSourceStop(source);
    }
}

void SoundLibrary::releaseSound(Sound* sound)
{
    // Looks up the pointer without following it, so one that is not in the attached list, null
    // included, is ignored.
    auto found = std::find(mAttached.begin(), mAttached.end(), sound);
    if (found == mAttached.end())
        return;
    mAttached.erase(found);
    if (sound->slot)
    {
        alSourceStop(sound->slot->source);
        // Must come before the delete: requestSource follows slot->owner and would otherwise read
        // freed memory.
        releaseSlot(sound);
    }
    delete sound;
}

void SoundLibrary::setListener(const Ogre::Vector3& position, const Ogre::Vector3& forward)
{
    if (isSilent())
        return;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    // OpenAL takes the forward vector followed by the up vector; up is fixed to +Y.
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundLibrary::setEffectsVolume(float gain)
{
    // Gain belongs to the source, not the sound, so setting it on the whole pool covers later
    // sounds too, and the stored value serves the next init.
    mEffectsVolume = gain;
    for (auto& slot : mSlots)
        alSourcef(slot->source, AL_GAIN, gain);
}

void SoundLibrary::update()
{
    if (mMusic)
        mMusic->reportWorkerError();
    if (isSilent())
        return;
    for (Sound* sound : mAttached)
        if (sound->slot)
            copyToSource(*sound);
    // Finished fire-and-forget sounds move to the spare list, in order.
    size_t kept = 0;
    // Compacts the list in place: with A, B, C and B finished, A stays at 0, C moves to 1 and kept
    // ends at 2. kept never passes i, so no unread entry is overwritten.
    for (size_t i = 0; i < mPlaying.size(); ++i)
    {
        Sound* sound = mPlaying[i];
        if (sound->slot)
            copyToSource(*sound);
        if (!sound->slot || !isSourcePlaying(sound->slot->source))
        {
            if (sound->slot)
            {
                alSourceStop(sound->slot->source);
                releaseSlot(sound);
            }
            mSpare.push_back(sound);
        }
        else
            mPlaying[kept++] = sound;
    }
    mPlaying.resize(kept);
}

// Asks OpenAL and not the owners, because an attached sound that has finished can still own its
// slot.
size_t SoundLibrary::busySourceCount() const
{
    size_t busy = 0;
    for (const auto& slot : mSlots)
        if (isSourcePlaying(slot->source))
            ++busy;
    return busy;
}

// Takes the first slot whose source is not playing, even if a finished sound still owns it.
void SoundLibrary::requestSource(Sound* sound)
{
    for (auto& slotPtr : mSlots)
    {
        SourceSlot* slot = slotPtr.get();
        if (isSourcePlaying(slot->source))
            continue;
        // Cuts the former owner's link, so that it no longer moves or stops a source now used by
        // another sound. If the owner is this same sound, the link is set again below.
        if (slot->owner && slot->owner->slot == slot)
        {
            alSourceStop(slot->source);
            slot->owner->slot = nullptr;
        }
        // A sound played again while it still sounds moves: its old source falls silent.
        if (sound->slot && sound->slot != slot)
        {
            alSourceStop(sound->slot->source);
            releaseSlot(sound);
        }
        slot->owner = sound;
        sound->slot = slot;
        const ALuint source = slot->source;
        alSourcei(source, AL_BUFFER, ALint(sound->buffer));
        copyToSource(*sound);
        // Set even for a sound that is not positional, which copyToSource skips; the source would
        // otherwise keep the place of its last user.
        alSource3f(source, AL_POSITION, sound->position.x, sound->position.y, sound->position.z);
        alSourcei(source, AL_LOOPING, sound->loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source);
        return;
    }
    // Every source is busy: the sound is not heard.
}

// The sound must have a slot.
void SoundLibrary::copyToSource(const Sound& sound)
{
    const ALuint source = sound.slot->source;
    if (sound.positional)
        alSource3f(source, AL_POSITION, sound.position.x, sound.position.y, sound.position.z);
    if (sound.applyDistances)
    {
        alSourcef(source, AL_REFERENCE_DISTANCE, sound.referenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, sound.maxDistance);
    }
}

void SoundLibrary::releaseSlot(Sound* sound)
{
    // The slot is freed only if it still belongs to this sound.
    if (sound->slot->owner == sound)
        sound->slot->owner = nullptr;
    sound->slot = nullptr;
}

bool SoundLibrary::isSourcePlaying(ALuint source) const
{
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace Tarvek
