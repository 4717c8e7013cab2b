#include "effects/SFXItem.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "effects/DynamicLight.h"
#include "effects/ParticleFX.h"
#include "effects/SpecialEffectLibrary.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace Tarvek
{

bool SFXItem::isEndless() const
{
    return definition->endless;
}

void SFXItem::update(float dt)
{
    if (running && !definition->endless && definition->lifeTime <= currentTime)
        running = false;
    if (running)
        currentTime += dt;
}

void SFXItem::stop()
{
    // Without this an endless piece would keep its effect alive for the rest of the level.
    if (definition->endless)
        running = false;
}

SFXModel::SFXModel(const SFXItemDef& definition, Ogre::SceneManager& sceneManager, const std::string& name,
                   const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                   Ogre::SceneNode* parentNode)
    : SFXItem(definition, parentNode), sceneManager(&sceneManager), name(name)
{
    entity = sceneManager.createEntity(name, definition.meshName);
    node = parentNode->createChildSceneNode(name);
    node->attachObject(entity);
    node->setVisible(false, true);
    node->setPosition(position);
    node->setOrientation(orientation);
    if (!definition.animationName.empty())
    {
        animation = entity->getAnimationState(definition.animationName);
        animation->setLoop(definition.loopAnimation);
    }
}

SFXModel::~SFXModel()
{
    node->detachObject(entity);
    sceneManager->destroyEntity(entity);
    parentNode->removeAndDestroyChild(name);
}

void SFXModel::start(float effectTime)
{
    SFXItem::start(effectTime);
    node->setVisible(true, true);
    if (animation)
    {
        animation->setEnabled(true);
        animation->setTimePosition(0);
        animation->addTime(currentTime);
    }
}

void SFXModel::update(float dt)
{
    if (running && !definition->endless && definition->lifeTime <= currentTime)
        running = false;
    if (!running)
    {
        node->setVisible(false, true);
        return;
    }
    currentTime += dt;
    if (animation)
        animation->addTime(dt);
}

void SFXSound::start(float effectTime)
{
    SFXItem::start(effectTime);
    // The position is taken in the effect's node, as the visible pieces' are: an effect on
    // a moving node (a gun's muzzle) sounds from where that node is now.
    if (*player)
        (*player)(definition->soundName, parentNode->convertLocalToWorldPosition(position));
}

void SFXParticleSystem::start(float effectTime)
{
    SFXItem::start(effectTime);
    effect = &particles->spawn(definition->particleSystemTemplate, position, orientation,
                               definition->lifeTime, parentNode);
}

void SFXParticleSystem::stop()
{
    SFXItem::stop();
    // A timed piece's effect may already serve a later spawn: only an endless one is still ours.
    if (effect && isEndless())
        effect->stop();
    effect = nullptr;
}

SFXLight::SFXLight(const SFXItemDef& definition, const LevelContext& level, const std::string& name,
                   const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                   Ogre::SceneNode* parentNode)
    : SFXItem(definition, parentNode), level(&level), lights(&level.get<DynamicLightManager>()), name(name)
{
    light = &lights->createLight(definition.lightName, name, parentNode);
    light->setPosition(position);
    light->setDirection(orientation * light->getLight()->getDirection());
}

SFXLight::~SFXLight()
{
    // The level's light registry may be torn down, or replaced by a reload, before the
    // effects (it takes its lights with it).
    if (level->has<DynamicLightManager>() && &level->get<DynamicLightManager>() == lights &&
        lights->getLights().count(name))
        lights->destroyLight(name);
}

void SFXLight::start(float effectTime)
{
    SFXItem::start(effectTime);
    light->setVisible(true);
    light->setTime(effectTime);
}

void SFXLight::update(float dt)
{
    SFXItem::update(dt);
    light->update(dt);
    if (!running)
        light->setVisible(false);
}

} // namespace Tarvek
