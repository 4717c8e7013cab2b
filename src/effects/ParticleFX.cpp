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

namespace Tarvek
{

ParticleFX::ParticleFX(Ogre::SceneManager& sceneManager, const std::string& templateName, float duration,
                       Ogre::SceneNode* parentNode)
    : mSceneManager(&sceneManager), mTemplateName(templateName),
      mName(templateName + std::to_string(AutoIncrement::getSingleton().next())),
      mParentNode(parentNode ? parentNode : sceneManager.getRootSceneNode()), mDuration(duration)
{
    mSystem = sceneManager.createParticleSystem(mName, templateName);
    // Animated sprites start on their first frame whenever a new system shows them.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(mSystem->getMaterialName());
    if (material)
    {
        material->load();
        Ogre::Technique* technique = material->getBestTechnique();
        if (technique && technique->getNumPasses() > 0 &&
            technique->getPass(0)->getNumTextureUnitStates() > 0)
            technique->getPass(0)->getTextureUnitState(0)->setCurrentFrame(0);
    }
    mNode = mParentNode->createChildSceneNode(mName);
    mNode->attachObject(mSystem);
}

ParticleFX::~ParticleFX()
{
    mNode->detachObject(mSystem);
    mSceneManager->destroyParticleSystem(mSystem);
    mParentNode->removeAndDestroyChild(mName);
}

void ParticleFX::start()
{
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

void ParticleFX::advance(float dt)
{
    if (mActive)
        mCurrentTime += dt;
    if (mActive && mDuration >= 0.0f && mCurrentTime >= mDuration)
        stop();
}

ParticleFXManager::ParticleFXManager(Ogre::SceneManager& sceneManager) : mSceneManager(&sceneManager) {}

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
    const PoolKey key(templateName, parentNode);
    auto found = mPools.find(key);
    if (found != mPools.end() && duration > 0.0f)
    {
        for (auto& effect : found->second)
            if (!effect->isActive())
            {
                effect->start();
                effect->getNode()->setPosition(position);
                effect->getNode()->setOrientation(orientation);
                return *effect;
            }
    }
    auto effect = std::make_unique<ParticleFX>(*mSceneManager, templateName, duration, parentNode);
    effect->getNode()->setPosition(position);
    effect->getNode()->setOrientation(orientation);
    Pool& pool = mPools[key];
    pool.push_back(std::move(effect));
    return *pool.back();
}

const ParticleFXManager::Pool& ParticleFXManager::getPool(const std::string& templateName,
                                                          const Ogre::SceneNode* parentNode) const
{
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
