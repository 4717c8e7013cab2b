/*
 * Fills a blueprint registry with one prototype per category, from the player and the enemies to
 * items, explosives and doors, and then adds the parts that enemies of one class share. It keeps
 * no state of its own; everything goes into the manager passed in.
 */
#include "ingame/BlueprintClasses.h"
#include "ai/BasicSoldier.h"
#include "ai/EnemyGenerator.h"
#include "ai/KamikazeRobot.h"
#include "ai/Robot.h"
#include "ai/Turret.h"
#include "data/ObjectTypeManager.h"
#include "objects/Breakable.h"
#include "objects/CEObjects.h"
#include "objects/Door.h"
#include "objects/Explosives.h"
#include "objects/Item.h"
#include "objects/ShootingTarget.h"
#include "objects/Structure.h"
#include "objects/Teleporter.h"
#include "player/PlayerType.h"

namespace Tarvek
{

void registerBlueprintClasses(ObjectTypeManager& manager)
{
    // The manager takes ownership of the prototype. Blueprint files refer to it by this string, so
    // renaming one here means changing the files that use it.
    manager.registerPrototype(std::make_unique<PlayerType>("player"));
    manager.registerPrototype(std::make_unique<BasicSoldierType>("basic_soldier"));
    manager.registerPrototype(std::make_unique<RobotType>("robot"));
    manager.registerPrototype(std::make_unique<TurretType>("turret"));
    manager.registerPrototype(std::make_unique<KamikazeRobotType>("kamikaze"));
    // The generator has a prototype like the enemies, but no addSharedParts call further down.
    manager.registerPrototype(std::make_unique<EnemyGeneratorType>("enemy_generator"));
    // Practice targets that count hits.
    manager.registerPrototype(std::make_unique<TargetType>("target"));
    manager.registerPrototype(std::make_unique<AmmoItemType>("item_ammo"));
    manager.registerPrototype(std::make_unique<WeaponItemType>("item_weapon"));
    manager.registerPrototype(std::make_unique<HealthItemType>("item_health"));
    manager.registerPrototype(std::make_unique<ScriptedItemType>("item_script"));
    manager.registerPrototype(std::make_unique<BreakableObjectType>("breakable_object"));
    manager.registerPrototype(std::make_unique<StructureType>("structure"));
    manager.registerPrototype(std::make_unique<SFXStructureType>("sfx_structure"));
    manager.registerPrototype(std::make_unique<GrenadeType>("grenade"));
    manager.registerPrototype(std::make_unique<LandMineType>("land_mine"));
    manager.registerPrototype(std::make_unique<CEBombType>("ce_bomb"));
    manager.registerPrototype(std::make_unique<CEChestType>("ce_chest"));
    manager.registerPrototype(std::make_unique<CEReceiverType>("ce_receiver"));
    manager.registerPrototype(std::make_unique<CEAbsorberType>("ce_absorber"));
    manager.registerPrototype(std::make_unique<DoorType>("door"));
    manager.registerPrototype(std::make_unique<TeleporterType>("teleporter"));
    // The enemies' shared AI states and shoot callbacks.
    BasicSoldierType::addSharedParts(manager);
    // These are static calls that need no prototype object, and the parts go to the same manager
    // as the prototypes. A new enemy class with shared parts needs its call here besides its
    // registration.
    RobotType::addSharedParts(manager);
    TurretType::addSharedParts(manager);
    KamikazeRobotType::addSharedParts(manager);
}

} // namespace Tarvek
