#include "player/PlayerCollisionReport.h"
#include "world/NxCustomData.h"

namespace Tarvek
{

namespace
{
int kindOf(const Physics::SceneObject& object)
{
    const auto* data = dynamic_cast<const NxCustomData*>(object.getCustomData());
    return data ? data->kind : 0;
}
} // namespace

int PlayerCollisionReport::onActor(Physics::Character* character, Physics::Actor* actor)
{
    if (!character || !actor || kindOf(*character) != ObjectKind::Player ||
        kindOf(*actor) != ObjectKind::LandMine)
        return Nothing;
    // Touching is all the report says; what a mine does about it is the mine's business.
    return MineTouched;
}

int PlayerCollisionReport::onCharacter(Physics::Character*, Physics::Character*)
{
    return Nothing;
}

} // namespace Tarvek
