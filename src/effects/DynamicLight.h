// Dynamic lights: Ogre lights described by name in "/levels/dyn_lights.xml", created on
// demand (a special effect's light piece) and optionally animated by diffuse-colour key
// frames.
//
// Owners: the level world holds the DynamicLightLibrary while a level runs; the level creates
// the DynamicLightManager when it loads and destroys it on teardown.
// The manager owns its lights; a light points at its definition's animation without owning it.
#pragma once
#include "core/Singleton.h"
#include <OgreColourValue.h>
#include <OgreVector.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class Light;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

struct DynamicLightAnimation
{
    struct KeyFrame
    {
        float time;
        Ogre::ColourValue diffuse;
    };
    float startTime = 0.0f;
    float lifeTime = 0.0f;
    std::vector<KeyFrame> keyFrames;

    // Appends a key frame; one earlier than the last throws "AnimationDynamicLight key frame error".
    void addKeyFrame(float time, const Ogre::ColourValue& diffuse);
};

struct DynamicLightDef
{
    std::string name;
    std::string type; // "omni", "spot" or "directional"
    bool castShadows = false;
    Ogre::ColourValue diffuse = Ogre::ColourValue::White;
    Ogre::ColourValue specular = Ogre::ColourValue::White;
    float range = 100000.0f;
    float constant = 1.0f;
    float linear = 0.0f;
    float quadratic = 0.0f;
    float innerAngle = 30.0f; // degrees
    float outerAngle = 40.0f; // degrees
    float falloff = 1.0f;
    // Where a spot or directional light shines in the frame of the effect that plays it.
    Ogre::Vector3 direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
    std::unique_ptr<DynamicLightAnimation> animation;
};

class DynamicLightLibrary
{
public:
    DynamicLightLibrary(const DynamicLightLibrary&) = delete;
    DynamicLightLibrary& operator=(const DynamicLightLibrary&) = delete;
    // Reads the file (normally dataPath("/levels/dyn_lights.xml")); errors name the file and
    // the light.
    explicit DynamicLightLibrary(const std::string& path);
    ~DynamicLightLibrary();

    // An unknown name throws "\"<name>\" dynamic light doesn't exist".
    const DynamicLightDef& getDefinition(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<DynamicLightDef>>& getDefinitions() const
    {
        return mDefinitions;
    }
    const std::string& getPath() const { return mPath; }

private:
    std::string mPath;
    std::map<std::string, std::unique_ptr<DynamicLightDef>> mDefinitions;
};

class DynamicLight
{
public:
    DynamicLight(const std::string& name, Ogre::Light* light, const DynamicLightAnimation* animation);

    // "omni", "spot" or "directional"; anything else throws "\"<type>\" type doesn't exist".
    void setType(const std::string& type);
    void setPosition(const Ogre::Vector3& position);
    // Shines along `direction` (in the frame of the light's node); omni lights ignore it.
    void setDirection(const Ogre::Vector3& direction);
    void setVisible(bool visible);
    void setSpotlightRange(float innerDegrees, float outerDegrees, float falloff);
    // Moves an animated light's clock (the effect time at which its piece started).
    void setTime(float time);
    // Advances the colour animation, if any; after the last key the colour stays.
    void update(float dt);

    const std::string& getName() const { return mName; }
    Ogre::Light* getLight() const { return mLight; }
    float getTime() const { return mTime; }

private:
    std::string mName;
    Ogre::Light* mLight;
    const DynamicLightAnimation* mAnimation;
    size_t mKeyIndex = 0;
    float mTime = 0.0f;
};

class LevelContext;

class DynamicLightManager
{
public:
    DynamicLightManager(const DynamicLightManager&) = delete;
    DynamicLightManager& operator=(const DynamicLightManager&) = delete;
    // Lights made from the definitions of the DynamicLightLibrary of `level`.
    DynamicLightManager(Ogre::SceneManager& sceneManager, const LevelContext& level);
    ~DynamicLightManager();

    // A hidden light named instanceName made from a definition of the library; a name in
    // use throws "\"<name>\" dynamic light do exist". The light is attached to parentNode
    // (the root node when null).
    DynamicLight& createLight(const std::string& definitionName, const std::string& instanceName,
                              Ogre::SceneNode* parentNode = nullptr);
    // An unknown name throws "\"<name>\" dynamic light doesn't exist".
    DynamicLight& getLight(const std::string& instanceName) const;
    void destroyLight(const std::string& instanceName);
    // Destroys every light (the level is torn down).
    void clear();

    const std::map<std::string, std::unique_ptr<DynamicLight>>& getLights() const { return mLights; }

private:
    Ogre::SceneManager* mSceneManager;
    const LevelContext& mLevel;
    std::map<std::string, std::unique_ptr<DynamicLight>> mLights;
};

} // namespace Tarvek
