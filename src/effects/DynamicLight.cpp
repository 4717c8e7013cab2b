/*
 * Turns light definitions read from XML into Ogre lights and plays their diffuse-colour
 * animations. The library parses everything in its constructor; the manager looks a definition up
 * through the level for each createLight and wraps the new Ogre light in a DynamicLight. That
 * wrapper keeps a plain pointer to the definition's animation, so the library has to outlive the
 * lights. Lights start hidden, and the manager does not advance them: whoever holds a light calls
 * its update.
 */
#include "effects/DynamicLight.h"
#include "core/LevelContext.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "effects/LightElement.h"
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

// Serves both unknown definitions and unknown instances, so the two cases give the same message.
// Being noreturn, it lets callers dereference their iterator right after the check.
[[noreturn]] void noSuchLight(const std::string& name)
{
    throw GameError("\"" + name + "\" dynamic light doesn't exist");
}

} // namespace

// Keeps the keys in ascending time, which DynamicLight::update relies on as it walks forward
// through pairs. Equal times pass: 0, 1, 1 is accepted, while 0, 1, 0.5 throws at the third key.
void DynamicLightAnimation::addKeyFrame(float time, const Ogre::ColourValue& diffuse)
{
    if (!keyFrames.empty() && time < keyFrames.back().time)
        throw GameError("AnimationDynamicLight key frame error");
    keyFrames.push_back({time, diffuse});
}

DynamicLightLibrary::DynamicLightLibrary(const std::string& path) : mPath(path)
{
    TiXmlDocument doc;
    forEachNamedElement(loadXmlRoot(doc, path), "light", path,
                        [this](const TiXmlElement& element)
                        {
                            auto def = std::make_unique<DynamicLightDef>();
                            def->name = requireAttribute(element, "name");
                            def->type = requireAttribute(element, "type");
                            def->castShadows = requireBoolAttribute(element, "castShadows");
                            // With false, missing children are allowed, and the defaults of
                            // DynamicLightDef stay in place for them.
                            const LightElement light = LightElement::read(element, false);
                            def->diffuse = light.diffuse.value_or(def->diffuse);
                            def->specular = light.specular.value_or(def->specular);
                            if (light.attenuation)
                            {
                                def->range = light.attenuation->range;
                                def->constant = light.attenuation->constant;
                                def->linear = light.attenuation->linear;
                                def->quadratic = light.attenuation->quadratic;
                            }
                            // The division by the length is sound because LightElement::read
                            // rejects a zero direction.
                            if (light.direction)
                                def->direction = light.direction->normalisedCopy();
                            if (light.spotlight)
                            {
                                def->innerAngle = light.spotlight->innerAngle;
                                def->outerAngle = light.spotlight->outerAngle;
                                def->falloff = light.spotlight->falloff;
                            }
                            if (const TiXmlElement* animation = element.FirstChildElement("animation"))
                            {
                                def->animation = std::make_unique<DynamicLightAnimation>();
                                def->animation->startTime = requireRealAttribute(*animation, "start_time");
                                def->animation->lifeTime = requireRealAttribute(*animation, "life_time");
                                for (const TiXmlElement* key = animation->FirstChildElement("key_frame"); key;
                                     key = key->NextSiblingElement("key_frame"))
                                    def->animation->addKeyFrame(requireRealAttribute(*key, "time"),
                                                                requireColourAttribute(*key, "diffuse"));
                            }
                            // std::move is only a cast here, so def->name can still be read for
                            // the key; ownership passes afterwards, in the assignment.
                            mDefinitions[def->name] = std::move(def);
                        });
}

DynamicLightLibrary::~DynamicLightLibrary() = default;

const DynamicLightDef& DynamicLightLibrary::getDefinition(const std::string& name) const
{
    auto found = mDefinitions.find(name);
    if (found == mDefinitions.end())
        noSuchLight(name);
    return *found->second;
}

DynamicLight::DynamicLight(const std::string& name, Ogre::Light* light,
                           const DynamicLightAnimation* animation)
    : mName(name), mLight(light), mAnimation(animation)
{
}

// An unknown type throws before the Ogre light is touched.
void DynamicLight::setType(const std::string& type)
{
    if (type == "omni")
        mLight->setType(Ogre::Light::LT_POINT);
    else if (type == "spot")
        mLight->setType(Ogre::Light::LT_SPOTLIGHT);
    else if (type == "directional")
        mLight->setType(Ogre::Light::LT_DIRECTIONAL);
    else
        throw GameError("\"" + type + "\" type doesn't exist");
}

void DynamicLight::setPosition(const Ogre::Vector3& position)
{
    mLight->setPosition(position);
}

void DynamicLight::setDirection(const Ogre::Vector3& direction)
{
    mLight->setDirection(direction);
}

void DynamicLight::setVisible(bool visible)
{
    mLight->setVisible(visible);
}

void DynamicLight::setSpotlightRange(float innerDegrees, float outerDegrees, float falloff)
{
    mLight->setSpotlightRange(Ogre::Degree(innerDegrees), Ogre::Degree(outerDegrees), falloff);
}

// Without an animation the clock is left alone, so getTime stays at 0 for such lights.
void DynamicLight::setTime(float time)
{
    if (mAnimation)
        mTime = time;
}

// Blends between the current pair of keys. With keys at 0 and 2 and the clock at 0.5, f is 0.25,
// so the light shows the first colour plus a quarter of the difference.
void DynamicLight::update(float dt)
{
    if (!mAnimation)
        return;
    mTime += dt;
    const auto& keys = mAnimation->keyFrames;
    // Written as an addition because size() is unsigned: size() - 1 would wrap around for an empty
    // list. Once the last pair is passed, the index rests on the last key and every further call
    // returns here.
    if (mKeyIndex + 1 >= keys.size())
        return;
    const auto& k0 = keys[mKeyIndex];
    const auto& k1 = keys[mKeyIndex + 1];
    const float span = k1.time - k0.time;
    // Two keys at the same moment: the later one wins at once.
    const float f = span > 0.0f ? std::min((mTime - k0.time) / span, 1.0f) : 1.0f;
    // The colour is set before the index moves on, and f is capped at 1. With keys at 0 and 2 and
    // the clock at 2.5, the light therefore gets exactly the second key's colour, and the next
    // pair starts with the following update.
    mLight->setDiffuseColour(k0.diffuse + (k1.diffuse - k0.diffuse) * f);
    if (k1.time < mTime)
        ++mKeyIndex;
}

DynamicLightManager::DynamicLightManager(Ogre::SceneManager& sceneManager, const LevelContext& level)
    : mSceneManager(&sceneManager), mLevel(level)
{
}

// Destroys the remaining Ogre lights through the scene manager, which must therefore still exist
// at this point.
DynamicLightManager::~DynamicLightManager()
{
    clear();
}

DynamicLight& DynamicLightManager::createLight(const std::string& definitionName,
                                               const std::string& instanceName, Ogre::SceneNode* parentNode)
{
    // This check and the definition lookup come before the Ogre light is created, so a failure in
    // either leaves nothing to undo.
    if (mLights.count(instanceName))
        throw GameError("\"" + instanceName + "\" dynamic light do exist");
    const DynamicLightDef& def = mLevel.get<DynamicLightLibrary>().getDefinition(definitionName);
    Ogre::Light* light = mSceneManager->createLight(instanceName);
    auto dynamic = std::make_unique<DynamicLight>(instanceName, light, def.animation.get());
    // The light is not in mLights yet, so clear would not find it. If the type is refused, it is
    // destroyed here; otherwise it would stay in the scene manager under instanceName.
    try
    {
        dynamic->setType(def.type);
    }
    catch (...)
    {
        mSceneManager->destroyLight(light);
        throw;
    }
    light->setCastShadows(def.castShadows);
    light->setDiffuseColour(def.diffuse);
    light->setSpecularColour(def.specular);
    if (def.type != "directional")
        light->setAttenuation(def.range, def.constant, def.linear, def.quadratic);
    if (def.type == "spot")
        dynamic->setSpotlightRange(def.innerAngle, def.outerAngle, def.falloff);
    dynamic->setDirection(def.direction);
    dynamic->setVisible(false);
    (parentNode ? parentNode : mSceneManager->getRootSceneNode())->attachObject(light);
    // Registered last, once the light is fully set up. The map holds a pointer, so the returned
    // reference stays valid until destroyLight or clear removes this entry.
    return *(mLights[instanceName] = std::move(dynamic));
}

DynamicLight& DynamicLightManager::getLight(const std::string& instanceName) const
{
    auto found = mLights.find(instanceName);
    if (found == mLights.end())
        noSuchLight(instanceName);
    return *found->second;
}

void DynamicLightManager::destroyLight(const std::string& instanceName)
{
    auto found = mLights.find(instanceName);
    if (found == mLights.end())
        noSuchLight(instanceName);
    // The Ogre light leaves its node before it is destroyed, and the map entry goes last because
    // the light is reached through it.
    Ogre::Light* light = found->second->getLight();
    if (light->isAttached())
        light->detachFromParent();
    mSceneManager->destroyLight(light);
    mLights.erase(found);
}

void DynamicLightManager::clear()
{
    // Takes the first entry anew each time, since destroyLight erases it and would invalidate a
    // running iterator. The name passed is the key inside that entry; this works because
    // destroyLight does not read it after the erase.
    while (!mLights.empty())
        destroyLight(mLights.begin()->first);
}

} // namespace Tarvek
