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
    // Practice targets that count hits.
    manager.registerPrototype(std::make_unique<TargetType>("target"));
    // The enemies' shared AI states and shoot callbacks.
    BasicSoldierType::addSharedParts(manager);
}

} // namespace Tarvek
