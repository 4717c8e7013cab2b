/*
 * Draws the bullets of one type as particles of a shared Ogre particle system. deserialize() reads
 * the settings and then builds the system and its node. createBullet() ties a new bullet to a
 * particle through mParticles, updateBullet() copies the bullet's position and velocity to it, and
 * destroyBullet() ends the particle and drops the tie. The map is keyed by the bullet's address,
 * so destroyBullet() has to run before the bullet is freed.
 */
#include "player/ParticleBulletType.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "data/PropertySet.h"
#include <OgreParticle.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

ParticleBulletType::ParticleBulletType(std::string name, Ogre::SceneManager& sceneManager)
    : BulletType(std::move(name)), mSceneManager(&sceneManager)
{
}

ParticleBulletType::~ParticleBulletType()
{
    // Both pointers are null in a type that was never deserialized, such as a prototype.
    if (mSystem)
        mSceneManager->destroyParticleSystem(mSystem);
    if (mNode)
        mSceneManager->destroySceneNode(mNode);
}

std::unique_ptr<BulletType> ParticleBulletType::clone(const std::string& name) const
{
    // Only the scene manager is passed on; the settings come from the clone's own deserialize().
    return std::make_unique<ParticleBulletType>(name, *mSceneManager);
}

void ParticleBulletType::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    const std::string templateName = properties.get("particleSystem").asString();
    readFlight(properties);
    mOrientCollisionFX = properties.get("orientCollisionFX").asBool();
    mDefaultCollisionFX = properties.get("defaultCollisionFX").asString();
    readExplosion(properties);
    if (const TiXmlElement* effects = element.FirstChildElement("collision_effects"))
    {
        for (const TiXmlElement* effect = effects->FirstChildElement("effect"); effect;
             effect = effect->NextSiblingElement("effect"))
        {
            CollisionEffect entry;
            entry.sfx = requireAttribute(*effect, "sfx");
            entry.useDefault = requireBoolAttribute(*effect, "useDefault");
            // A material listed twice keeps its last entry.
            mCollisionEffects[requireAttribute(*effect, "material")] = entry;
        }
    }

    // Made last, so a type refused above leaves no particle system behind.
    Ogre::ParticleSystem* system = nullptr;
    try
    {
        system = mSceneManager->createParticleSystem(mName, templateName);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Particle system template \"" + templateName +
                        "\" can't be used: " + e.getDescription());
    }
    if (system->getNumEmitters() == 0)
    {
        // mSystem is not set yet, so the destructor would not remove this system.
        mSceneManager->destroyParticleSystem(system);
        throw GameError("Particle system template \"" + templateName + "\" has no emitter");
    }
    // Bullets start their particles themselves: the template's emitters stay off.
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        system->getEmitter(i)->setEnabled(false);
    mSystem = system;
    mNode = mSceneManager->getRootSceneNode()->createChildSceneNode();
    mNode->attachObject(mSystem);
    // The system fills its particle pool in its first update; bullets may come before that.
    mSystem->_update(0.0f);
}

std::unique_ptr<Bullet> ParticleBulletType::createBullet(const Ogre::Vector3& position,
                                                         const Ogre::Vector3& direction)
{
    auto bullet = std::make_unique<Bullet>(*this);
    startBullet(*bullet, position, direction);
    if (Ogre::Particle* particle = mSystem->createParticle())
    {
        // The emitter fills in the particle's starting values, and the lines below replace its
        // position and direction. Emitter 0 exists because deserialize() refuses a template
        // without one.
        mSystem->getEmitter(0)->_initParticle(particle);
        particle->mPosition = bullet->getCurrent();
        particle->mDirection = bullet->getVelocity();
        // The particle must outlive the bullet: a particle that expired while its bullet
        // still flies would be handed to the next bullet.
        const float flightTime = mMaxDistance / mSpeed + 1.0f;
        // With mMaxDistance 1000 and mSpeed 500 the flight time is 1000 / 500 + 1 = 3 seconds: a
        // particle made for 2 seconds is raised to 3, one made for 5 keeps its 5.
        if (particle->mTimeToLive < flightTime)
            particle->mTimeToLive = particle->mTotalTimeToLive = flightTime;
        mParticles[bullet.get()] = particle;
    }
    return bullet;
}

void ParticleBulletType::updateBullet(const Bullet& bullet)
{
    const auto it = mParticles.find(&bullet);
    if (it == mParticles.end())
        return;
    it->second->mPosition = bullet.getCurrent();
    it->second->mDirection = bullet.getVelocity();
}

void ParticleBulletType::destroyBullet(const Bullet& bullet)
{
    const auto it = mParticles.find(&bullet);
    if (it == mParticles.end())
        return;
    // The system owns the particle, so it is only marked as expired here and the system takes it
    // back in its own update.
    it->second->mTimeToLive = 0.0f;
    mParticles.erase(it);
}

} // namespace Tarvek
