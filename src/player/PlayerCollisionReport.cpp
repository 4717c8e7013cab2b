#include "player/PlayerCollisionReport.h"
#include "world/GameObject.h"
#include <limits>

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
    // A mine the player steps on goes off, however much health it has.
    if (auto* mine = dynamic_cast<GameObject*>(actor->getCustomData()))
        mine->damage(std::numeric_limits<int>::max());
    return MineTouched;
}

int PlayerCollisionReport::onCharacter(Physics::Character*, Physics::Character*)
{
    return Nothing;
}

} // namespace Tarvek
