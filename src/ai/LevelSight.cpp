#include "ai/LevelSight.h"
#include "core/LevelContext.h"
#include "world/FilteredRaycast.h"
#include "world/Level.h"
#include "world/LineOfSight.h"
#include <algorithm>
#include <cmath>

namespace Tarvek
{

bool LevelSight::isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return mLevel.get<Level>().getSight().isObstructed(a, b);
}

bool LevelSight::isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return mLevel.get<Level>().getSight().isGraphLinkObstructed(a, b);
}

bool LevelSight::isFloorContinuous(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    if (!mLevel.has<Physics::Scene>())
        return true;
    Physics::Scene* scene = &mLevel.get<Physics::Scene>();
    // From above the higher end down to below the lower one.
    const float top = std::max(a.y, b.y) + NavGraph::kSightHeight;
    const float depth = top - std::min(a.y, b.y) + NavGraph::kSightHeight;
    const Ogre::Vector3 flat(b.x - a.x, 0, b.z - a.z);
    const float spans = std::ceil(flat.length() / kProbeSpacing);
    // A link longer than any level (a waypoint of the data far outside it) is no floor: its
    // probes would not fit an int and would take forever.
    if (!(spans <= kMaxProbes))
        return false;
    const int probes = std::max(1, static_cast<int>(spans));
    FilteredRaycast ray(LineOfSight::GraphLinkMask, a, Ogre::Vector3::NEGATIVE_UNIT_Y, depth,
                        Physics::RayCastType::All, scene);
    float previous = a.y;
    for (int i = 1; i <= probes; ++i)
    {
        const Ogre::Vector3 at = a + flat * (static_cast<float>(i) / probes);
        ray.setOrigin(Ogre::Vector3(at.x, top, at.z));
        if (!ray.castShape(Physics::ActorFilter::All) || ray.getHits().empty())
            return false;
        // The floor is the nearest surface below the walker's eyes.
        const float floor = ray.getHits().front().point.y;
        if (std::abs(floor - previous) > NavGraph::kStepHeight)
            return false;
        previous = floor;
    }
    return std::abs(previous - b.y) <= NavGraph::kStepHeight;
}

} // namespace Tarvek
