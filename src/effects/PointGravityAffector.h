// "PointGravity": a particle affector that pulls particles towards a point, ever harder as
// they age, and kills them when they arrive. Its fields are set by code only (the CE
// absorption stream points it at the player); it has no script parameters.
//
// The factory is registered with Ogre's particle system manager at start-up and lives as
// long as the application; every particle system using the affector must be destroyed
// before it.
#pragma once
#include <OgreParticleAffector.h>
#include <OgreParticleAffectorFactory.h>
#include <OgreVector.h>

namespace Ogre
{

class PointGravityAffector : public ParticleAffector
{
public:
    explicit PointGravityAffector(ParticleSystem* system);

    // Particles past 5% of their life bend towards `position`, with a pull growing with
    // their age; their speed is capped at 3 times the first emitter's speed; those within
    // the kill radius die.
    void _affectParticles(ParticleSystem* system, Real timeElapsed) override;

    // The attracting point, in the particle system's space.
    Vector3 position = Vector3::ZERO;
    // Particles at or below this squared distance from `position` die. Set by the creator.
    Real killRadiusSquared = 0;
    // Strength of the pull. Set by the creator.
    Real force = 0;
};

class PointGravityAffectorFactory : public ParticleAffectorFactory
{
public:
    ~PointGravityAffectorFactory() override = default;
    String getName() const override { return "PointGravity"; }
    ParticleAffector* createAffector(ParticleSystem* system) override;
};

} // namespace Ogre
