#include "player/CameraClearance.h"
#include "world/NxCustomData.h"
#include <algorithm>

namespace Tarvek
{

CameraClearance::CameraClearance(Physics::Scene& scene)
    : mRay(ObjectKind::SolidTerrain | ObjectKind::PassTerrain, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X,
           1.0f, Physics::RayCastType::Closest, &scene)
{
}

float CameraClearance::freeLength(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    const Ogre::Vector3 line = to - from;
    const float length = line.length();
    mRay.setOrigin(from);
    mRay.setDirection(line);
    mRay.setLength(length);
    if (!mRay.castShape(Physics::ActorFilter::Static) || mRay.getHits().empty())
        return length;
    return std::max(0.0f, mRay.getHits().front().distance - kMargin);
}

float CameraClearance::operator()(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    const Ogre::Vector3 line = to - from;
    const float length = line.length();
    if (length < 1e-3f)
        return 1.0f;
    // The fan's sides: across the line and up from it (any pair of perpendiculars will do).
    const Ogre::Vector3 across = line.perpendicular() * kMargin;
    const Ogre::Vector3 up = line.normalisedCopy().crossProduct(across);
    // The camera stands kMargin short of the first wall the centre ray meets (the margin is
    // added to the ray so a free line still lets it reach its slot); the side rays keep it
    // that far from walls beside it.
    float allowed = freeLength(from, to + line.normalisedCopy() * kMargin) / length;
    for (const Ogre::Vector3& side : {across, -across, up, -up})
        allowed = std::min(allowed, freeLength(from, to + side) / (to + side - from).length());
    return std::min(1.0f, allowed);
}

} // namespace Tarvek
