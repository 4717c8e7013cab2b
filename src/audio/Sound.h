// One sound effect instance and the pooled source it may be playing on.
// Sounds and slots are owned by the SoundLibrary; callers hold plain pointers.
#pragma once
#include <AL/al.h>
#include <OgreVector.h>

namespace Tarvek
{

class Sound;

// One source of the shared pool; owner is the sound bound to it (null when free).
struct SourceSlot
{
    ALuint source = 0;
    Sound* owner = nullptr;
};

class Sound
{
public:
    explicit Sound(ALuint buffer) : buffer(buffer) {}

    ALuint buffer;
    SourceSlot* slot = nullptr;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // Copy position to the source while it plays.
    bool positional = true;
    float referenceDistance = 1.0f;
    float maxDistance = 100.0f;
    // Copy the two distances to the source while it plays.
    bool applyDistances = true;
    bool loop = false;
};

} // namespace Tarvek
