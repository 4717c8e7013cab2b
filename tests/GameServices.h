// The services the game keeps for a whole run that levels, players and screens use, for tests:
// a sound library that is never opened (nothing is heard), an empty sound catalogue and, given
// a scene, the game camera.
#pragma once
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "world/GameCamera.h"

namespace Tarvek::TestKit
{

struct SilentSound
{
    SoundLibrary library;
    SoundManager catalogue{""};
};

struct GameServices : SilentSound
{
    explicit GameServices(Ogre::SceneManager& scene) : camera(&scene) {}
    GameCamera camera;
};

} // namespace Tarvek::TestKit
