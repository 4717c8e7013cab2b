// The weapons ("weapons.xml"): every type read and its weapon made, with the shipped bullets.
#include "WeaponsRun.h"
#include "player/BulletManager.h"
#include "player/WeaponManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::WeaponsWorld& world = Fuzz::WeaponsWorld::get();
    static Tarvek::BulletManager bullets(world.level, *world.ogre.sceneManager, world.scene,
                                         std::string(ZELVANE_GAME_DIR) + "/data_DEMO/levels/bullets.xml");
    const std::string path = Fuzz::writeInput(data, size, "weapons.xml");
    Fuzz::loadRefusingMissingResources(
        [&] { Tarvek::WeaponManager weapons(world.level, *world.ogre.sceneManager, world.scene, path); });
    return 0;
}
