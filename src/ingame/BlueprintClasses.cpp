#include "ingame/BlueprintClasses.h"
#include "ai/BasicSoldier.h"
#include "data/ObjectTypeManager.h"
#include "objects/ShootingTarget.h"
#include "player/PlayerType.h"

namespace Tarvek
{

void registerBlueprintClasses(ObjectTypeManager& manager)
{
    manager.registerPrototype(std::make_unique<PlayerType>("player"));
    manager.registerPrototype(std::make_unique<BasicSoldierType>("basic_soldier"));
    // The other categories and their classes, in this order as they join the game:
    // "turret" TurretType, "robot" RobotType, "structure" StructureType,
    // "enemy_generator" EnemyGeneratorType, "item_ammo" AmmoItemType, "item_weapon" WeaponItemType,
    // "item_health" HealthItemType, "item_script" ScriptedItemType, "door" DoorType,
    // "breakable_object" BreakableObjectType, "land_mine" LandMineType,
    // "ce_receiver" CEReceiverType, "ce_chest" CEChestType, "teleporter" TeleporterType, "ce_bomb"
    // CEBombType, "grenade" GrenadeType, "kamikaze" KamikazeRobotType, "sfx_structure" SFXStructureType,
    // "ce_absorber" CEAbsorberType.
    // Besides those, "target" TargetType: practice targets that count hits.
    manager.registerPrototype(std::make_unique<TargetType>("target"));
    // The enemies' shared AI states and shoot callbacks.
    BasicSoldierType::addSharedParts(manager);
}

} // namespace Tarvek
