/*
 * Gathers the bodies a ray strikes: castShape empties the list and runs the base cast, accept
 * turns objects down by kind bits, and onHit copies the first hit on each body name into a record.
 */
#include "world/FilteredRaycast.h"
#include "physics/Actor.h"
#include "world/NxCustomData.h"

namespace Tarvek
{

FilteredRaycast::FilteredRaycast(int mask, const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                                 float length, Physics::RayCastType type, Physics::Scene* scene)
    : RayCaster(origin, direction, length, type, scene), mMask(mask)
{
}

bool FilteredRaycast::castShape(Physics::ActorFilter filter)
{
    mHits.clear();
    return RayCaster::castShape(filter);
}

bool FilteredRaycast::accept(const Physics::SceneObject& object)
{
    if (object.getKind() == Physics::SceneObject::Kind::Trigger)
        return false;
    const auto* data = static_cast<const NxCustomData*>(object.getCustomData());
    // A kind of 6 passes a mask of 2 (6 & 2 = 2) but not a mask of 1.
    return data && (data->kind & mMask) != 0;
}

bool FilteredRaycast::onHit(const Physics::RaycastHit& hit)
{
    const std::string& name = hit.object->getName();
    for (const HitRecord& kept : mHits)
    {
        if (*kept.name == name)
            return true;
    }
    HitRecord record;
    record.actor = hit.actor;
    record.character = hit.character;
    record.data = static_cast<NxCustomData*>(hit.customData);
    record.point = hit.point;
    record.normal = hit.normal;
    record.distance = hit.distance;
    // Holds the string's address, not a copy, so it must not be read once that string is gone.
    record.name = &name;
    mHits.push_back(record);
    return true;
}

} // namespace Tarvek
