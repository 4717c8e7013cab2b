#include "ai/Steering.h"
#include <OgreSceneNode.h>
#include <algorithm>

namespace Tarvek
{

namespace
{
// Below this length a blended facing has no usable direction.
const float kTinyFacing = 1e-3f;
// Below this cosine a wish lies straight behind the facing.
const float kBehind = -0.9999f;

Ogre::Vector3 flat(Ogre::Vector3 v)
{
    v.y = 0;
    return v;
}
} // namespace

void SteeringAgent::update(float dt)
{
    mDt = dt;
    mPosition = mOwner.getSteeringPosition();
}

Ogre::Vector3 SBSeek::calculate() const
{
    Ogre::Vector3 force = mTarget - mAgent.getOwner().getSceneNode()->_getDerivedPosition();
    force.normalise();
    force *= mAgent.getMaxSpeed();
    force.y = 0;
    return force;
}

void SteeringBehaviours::seek(const Ogre::Vector3& target)
{
    if (mSeek)
    {
        mSeek->setTarget(target);
        return;
    }
    auto seek = std::make_unique<SBSeek>(mAgent, target);
    mSeek = seek.get();
    mBehaviours.push_back(std::move(seek));
}

void SteeringBehaviours::stopSeek()
{
    if (!mSeek)
        return;
    mBehaviours.erase(std::find_if(mBehaviours.begin(), mBehaviours.end(),
                                   [this](const auto& behaviour) { return behaviour.get() == mSeek; }));
    mSeek = nullptr;
}

Ogre::Vector3 SteeringBehaviours::calculate() const
{
    Ogre::Vector3 force = Ogre::Vector3::ZERO;
    for (const auto& behaviour : mBehaviours)
        force += behaviour->calculate();
    return force;
}

Ogre::Vector3 turnToward(const Ogre::Vector3& facing, const Ogre::Vector3& wish, float rate, float dt)
{
    Ogre::Vector3 f = flat(facing);
    Ogre::Vector3 d = flat(wish);
    if (f.normalise() < kTinyFacing)
        f = Ogre::Vector3::UNIT_X;
    if (d.normalise() < kTinyFacing)
        return f;
    const float k = std::clamp(rate * dt, 0.0f, 1.0f);
    Ogre::Vector3 blended = f + (d - f) * k;
    // Straight behind, the blend only shortens the facing and never turns it.
    if (blended.normalise() >= kTinyFacing && f.dotProduct(d) > kBehind)
        return blended;
    // Turning round: a capped step about the vertical axis instead of a direction of nothing.
    return Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI * k), Ogre::Vector3::UNIT_Y) * f;
}

Ogre::Quaternion facingOrientation(const Ogre::Vector3& forward)
{
    const Ogre::Vector3 x = flat(forward).normalisedCopy();
    const Ogre::Vector3 z = x.crossProduct(Ogre::Vector3::UNIT_Y);
    return Ogre::Quaternion(x, Ogre::Vector3::UNIT_Y, z);
}

} // namespace Tarvek
