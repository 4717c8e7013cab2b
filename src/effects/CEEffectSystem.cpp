/*
 * Runs the particle streams that flow from a point in the level to the player. Each stream owns
 * one particle system, its scene node and a gravity affector whose position is moved to the target
 * on every update. Ending a stream takes two steps: stopEmitting marks it, and a later update
 * finds it empty and clears its alive flag. The manager then erases it in that same pass, so a
 * reference returned by add stays valid only until then.
 */
#include "effects/CEEffectSystem.h"
#include "core/AutoIncrement.h"
#include "effects/PointGravityAffector.h"
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace Tarvek
{

namespace
{
const char* const kTemplate = "absorbe_cyber_energy";
const Ogre::Real kKillRadiusSquared = 10000.0f;
const Ogre::Real kForce = 3000.0f;
// The stream flows into the player's chest, not its feet.
const Ogre::Vector3 kTargetOffset(0.0f, 150.0f, 0.0f);
} // namespace

CEEffectSystem::CEEffectSystem(Ogre::SceneManager& sceneManager, AutoIncrement& names,
                               const Ogre::Vector3& position)
    : mSceneManager(&sceneManager), mName("__CE_Effect_System__" + std::to_string(names.next()))
{
    // The system and the node share mName, and the destructor finds the node again by that name.
    mSystem = sceneManager.createParticleSystem(mName, kTemplate);
    mNode = sceneManager.getRootSceneNode()->createChildSceneNode(mName, position);
    mNode->attachObject(mSystem);
    mAffector = static_cast<Ogre::PointGravityAffector*>(mSystem->addAffector("PointGravity"));
    mAffector->killRadiusSquared = kKillRadiusSquared;
    mAffector->force = kForce;
    mSystem->_update(0);
}

CEEffectSystem::~CEEffectSystem()
{
    mNode->detachObject(mSystem);
    mSceneManager->destroyParticleSystem(mSystem);
    mSceneManager->getRootSceneNode()->removeAndDestroyChild(mName);
}

void CEEffectSystem::stopEmitting()
{
    if (mSystem->getNumEmitters() > 0)
        mSystem->getEmitter(0)->setEmissionRate(0);
    mStopping = true;
}

void CEEffectSystem::update(const Ogre::Vector3& target)
{
    if (!mAlive)
        return;
    mAffector->position = target;
    // An empty system counts as finished only after stopEmitting, because a new stream may have no
    // particles yet.
    if (mStopping && mSystem->getNumParticles() == 0)
        mAlive = false;
}

CEEffectSystemManager::CEEffectSystemManager(Ogre::SceneManager& sceneManager, AutoIncrement& names,
                                             PlayerPosition playerPosition)
    : mSceneManager(&sceneManager), mNames(&names), mPlayerPosition(std::move(playerPosition))
{
}

CEEffectSystemManager::~CEEffectSystemManager() = default;

CEEffectSystem& CEEffectSystemManager::add(const Ogre::Vector3& position)
{
    mSystems.push_back(std::make_unique<CEEffectSystem>(*mSceneManager, *mNames, position));
    return *mSystems.back();
}

void CEEffectSystemManager::update(float)
{
    // Without streams the player lookup is skipped, since it can fail when there is no player.
    if (mSystems.empty())
        return;
    const Ogre::Vector3 target = mPlayerPosition() + kTargetOffset;
    for (auto it = mSystems.begin(); it != mSystems.end();)
    {
        (*it)->update(target);
        if ((*it)->isAlive())
            ++it;
        else
            it = mSystems.erase(it);
    }
}

} // namespace Tarvek
