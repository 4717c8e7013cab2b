/*
 * Plays particle effects and reuses them through pools keyed by template name and parent node.
 * spawn restarts a stopped effect from the matching pool or creates a new one, then places its
 * node relative to the parent. update advances the clocks, and an effect whose duration has run
 * out stops itself but stays in its pool, hidden, for the next spawn. A reference from spawn can
 * therefore come to stand for a later effect once the first has stopped.
 */
#include "effects/ParticleFX.h"
#include "core/AutoIncrement.h"
#include <OgreMaterialManager.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <tinyxml.h>

#include <algorithm>

namespace Tarvek
{

ParticleFX::ParticleFX(Ogre::SceneManager& sceneManager, AutoIncrement& names,
                       const std::string& templateName, float duration, Ogre::SceneNode* parentNode)
    : mSceneManager(&sceneManager), mTemplateName(templateName),
      mName(templateName + std::to_string(names.next())), mDuration(duration)
{
    mSystem = sceneManager.createParticleSystem(mName, templateName);
    // Animated sprites start on their first frame whenever a new system shows them.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(mSystem->getMaterialName());
    if (material)
    {
        // Loaded first because the best technique is known only after the material has been
        // loaded. The checks that follow cover materials without a usable technique, pass or
        // texture unit.
        material->load();
        Ogre::Technique* technique = material->getBestTechnique();
        if (technique && technique->getNumPasses() > 0 &&
            technique->getPass(0)->getNumTextureUnitStates() > 0)
            technique->getPass(0)->getTextureUnitState(0)->setCurrentFrame(0);
    }
    mNode = (parentNode ? parentNode : sceneManager.getRootSceneNode())->createChildSceneNode(mName);
    mNode->attachObject(mSystem);
}

// The system is detached before it is destroyed, so the node does not keep a pointer to it.
ParticleFX::~ParticleFX()
{
    mNode->detachObject(mSystem);
    mSceneManager->destroyParticleSystem(mSystem);
    // Its parent may be gone already; the scene manager detaches the node from one that lives.
    mSceneManager->destroySceneNode(mNode);
}

// Resets the clock and takes a new duration, so a reused effect runs its full time again.
void ParticleFX::start(float duration)
{
    mDuration = duration;
    mCurrentTime = 0.0f;
    mActive = true;
    for (unsigned short i = 0; i < mSystem->getNumEmitters(); ++i)
        mSystem->getEmitter(i)->setEnabled(true);
    mSystem->setVisible(true);
}

void ParticleFX::stop()
{
    mActive = false;
    for (unsigned short i = 0; i < mSystem->getNumEmitters(); ++i)
        mSystem->getEmitter(i)->setEnabled(false);
    mSystem->setVisible(false);
    // Hidden particles would otherwise come back on the next start.
    mSystem->clear();
}

// A negative duration never runs out, so such an effect plays until stop is called. After start(2)
// with steps of 0.5, the fourth call reaches 2 and stops it.
void ParticleFX::advance(float dt)
{
    if (mActive)
        mCurrentTime += dt;
    if (mActive && mDuration >= 0.0f && mCurrentTime >= mDuration)
        stop();
}

ParticleFXManager::ParticleFXManager(Ogre::SceneManager& sceneManager, AutoIncrement& names)
    : mSceneManager(&sceneManager), mNames(&names)
{
}

ParticleFXManager::~ParticleFXManager()
{
    clear();
}

ParticleFX& ParticleFXManager::spawn(const std::string& templateName, const Ogre::Vector3& position,
                                     const Ogre::Quaternion& orientation, float duration,
                                     Ogre::SceneNode* parentNode)
{
    if (!parentNode)
        parentNode = mSceneManager->getRootSceneNode();
    // Creates an empty pool on first use. The parent is part of the key because a reused effect
    // keeps its node and is not moved to another parent.
    Pool& pool = mPools[PoolKey(templateName, parentNode)];
    // Stopped effects left by a destroyed node that had this address (running ones may still
    // be held by their pieces; they go with the pools' next clear).
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](const std::unique_ptr<ParticleFX>& effect) {
                                  // The key compares parents by address only, so a new node at a
                                  // freed address would find the old node's effects. Their nodes
                                  // no longer have this parent, which tells them apart.
                                  return !effect->isActive() && effect->getNode()->getParent() != parentNode;
                              }),
               pool.end());
    auto stopped =
        std::find_if(pool.begin(), pool.end(),
                     [](const std::unique_ptr<ParticleFX>& effect) { return !effect->isActive(); });
    if (stopped != pool.end())
        (*stopped)->start(duration);
    else
    {
        pool.push_back(
            std::make_unique<ParticleFX>(*mSceneManager, *mNames, templateName, duration, parentNode));
        stopped = pool.end() - 1;
    }
    // Position and orientation are set for new and reused effects alike, since a reused node still
    // has those of its last use.
    ParticleFX& effect = **stopped;
    effect.getNode()->setPosition(position);
    effect.getNode()->setOrientation(orientation);
    return effect;
}

const ParticleFXManager::Pool& ParticleFXManager::getPool(const std::string& templateName,
                                                          const Ogre::SceneNode* parentNode) const
{
    // Returned for an unknown key, so that a query adds no pool and the reference outlives the
    // call.
    static const Pool none;
    auto found = mPools.find({templateName, parentNode ? parentNode : mSceneManager->getRootSceneNode()});
    return found == mPools.end() ? none : found->second;
}

void ParticleFXManager::update(float dt)
{
    for (auto& [name, pool] : mPools)
        for (auto& effect : pool)
            effect->advance(dt);
}

// Destroys the effects, running ones included, but keeps the emptied pools in the map. References
// to effects obtained from spawn are invalid afterwards.
void ParticleFXManager::clear()
{
    for (auto& [name, pool] : mPools)
        pool.clear();
}

std::unique_ptr<TiXmlElement> ParticleFX::serialize() const
{
    return nullptr;
}

void ParticleFX::deserialize(const TiXmlElement&) {}

std::unique_ptr<TiXmlElement> ParticleFXManager::serialize() const
{
    return nullptr;
}

void ParticleFXManager::deserialize(const TiXmlElement&) {}

} // namespace Tarvek
