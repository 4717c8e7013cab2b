// The link from the physics world back to the game: every actor, character and trigger the
// game creates carries a pointer to its owner's NxCustomData, and `kind` tells ray casts,
// contact reports and triggers what they touched. Deleting an object through its
// NxCustomData part destroys the whole object.
#pragma once
#include "physics/Actor.h"

namespace Tarvek
{

// The kinds of things in a level, one bit each, so a set of kinds is a mask.
namespace ObjectKind
{
enum : int
{
    Player = 0x1,
    Item = 0x2,           // items' pick-up volumes
    LevelTrigger = 0x4,   // the level's trigger volumes
    Enemy = 0x8,          // robots, turrets, kamikaze robots, soldiers in their usual states
    Breakable = 0x10,     // breakable objects
    Door = 0x20,          // doors
    Absorber = 0x40,      // CE absorbers, structures, grenades
    EffectModel = 0x80,   // physics models of special effects
    SolidTerrain = 0x100, // terrain pieces that stop bullets
    PassTerrain = 0x200,  // terrain pieces bullets pass through
    CEObject = 0x400,     // CE bombs, CE chests, CE receivers, teleporters
    LandMine = 0x800,     // land mines
    EnemyGenerator = 0x1000,
    JumpingSoldier = 0x2000 // soldiers while jumping (and until their first state)
};
} // namespace ObjectKind

class NxCustomData : public Physics::CustomData
{
public:
    ~NxCustomData() override = default;
    // What the owner is; all bits until the owner sets it.
    int kind = -1;
};

} // namespace Tarvek
