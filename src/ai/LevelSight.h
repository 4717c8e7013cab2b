// The running level's line-of-sight tests as the navigation graph and the planners ask them.
// Owned by the level world beside the graph; it asks the level of its context, whichever runs
// at the time.
#pragma once
#include "ai/NavGraph.h"

namespace Tarvek
{

class LevelContext;

class LevelSight : public NavSight
{
public:
    explicit LevelSight(const LevelContext& level) : mLevel(level) {}

    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override;
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override;
    // Probes the floor straight down at short intervals along the way: each probe must find
    // floor, no higher or lower than a step from the one before.
    bool isFloorContinuous(const Ogre::Vector3& a, const Ogre::Vector3& b) const override;

    // Probes closer than a stair's tread, so that two probes never skip a step.
    static constexpr float kProbeSpacing = 25.0f;
    // The most probes of one link: ten kilometres of it, far more than any level spans.
    static constexpr int kMaxProbes = 40000;

private:
    const LevelContext& mLevel;
};

} // namespace Tarvek
