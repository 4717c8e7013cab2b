/*
 * Steers the live particles of an Ogre system towards a point and ends those that reach it. The
 * factory builds an affector with zero force, so nothing is pulled until its creator has set the
 * fields.
 */
#include "effects/PointGravityAffector.h"
#include <OgreParticle.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>

namespace Ogre
{

PointGravityAffector::PointGravityAffector(ParticleSystem* system) : ParticleAffector(system)
{
    mType = "PointGravity";
    createParamDictionary("PointGravityAffector");
}

void PointGravityAffector::_affectParticles(ParticleSystem* system, Real)
{
    // The pull is applied once per frame, whatever the frame's length.
    const Real speed = system->getNumEmitters() > 0 ? system->getEmitter(0)->getParticleVelocity() : 0;
    const Real speedSquared = speed * speed;
    for (Particle* particle : system->_getActiveParticles())
    {
        // Share of life used up: 3 seconds left of 4 gives 0.25. A particle without a total life
        // counts as fully aged.
        const Real lived =
            particle->mTotalTimeToLive > 0 ? 1 - particle->mTimeToLive / particle->mTotalTimeToLive : 1;
        if (lived < 0.05f)
            continue;
        Vector3 toPoint = position - particle->mPosition;
        // Tested before normalising: even with a zero radius, a particle exactly on the point ends
        // here.
        if (toPoint.squaredLength() <= killRadiusSquared)
        {
            particle->mTimeToLive = 0;
            continue;
        }
        toPoint.normalise();
        particle->mDirection += toPoint * (lived * force);
        if (particle->mDirection.squaredLength() > 27 * speedSquared)
        {
            particle->mDirection.normalise();
            particle->mDirection *= 3 * speed;
        }
    }
}

ParticleAffector* PointGravityAffectorFactory::createAffector(ParticleSystem* system)
{
    ParticleAffector* affector = OGRE_NEW PointGravityAffector(system);
    // The base factory destroys the affectors it finds in this list.
    mAffectors.push_back(affector);
    return affector;
}

} // namespace Ogre
