// The bullet types ("bullets.xml"): read, each checked against the special effects it names.
#include "WeaponsRun.h"
#include "player/BulletManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::WeaponsWorld& world = Fuzz::WeaponsWorld::get();
    const std::string path = Fuzz::writeInput(data, size, "bullets.xml");
    Fuzz::loadRefusingMissingResources(
        [&] { Tarvek::BulletManager bullets(world.level, *world.ogre.sceneManager, world.scene, path); });
    return 0;
}
