// The pieces of a running special effect: each starts at its definition's start time and
// runs for its life time (forever when endless). Visuals are made hidden when the effect is
// triggered and shown when the piece starts, so starting a piece costs no loading.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <functional>
#include <string>

namespace Ogre
{
class AnimationState;
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

struct SFXItemDef;
class DynamicLight;
class DynamicLightManager;
class LevelContext;
class ParticleFX;
class ParticleFXManager;

struct SFXItem
{
    SFXItem(const SFXItemDef& definition, Ogre::SceneNode* parentNode)
        : parentNode(parentNode), definition(&definition)
    {
    }
    virtual ~SFXItem() = default;
    SFXItem(const SFXItem&) = delete;
    SFXItem& operator=(const SFXItem&) = delete;

    // The piece's moment has come; effectTime is the effect's clock.
    virtual void start(float effectTime) { currentTime = 0.0f; }
    // Ends a timed piece whose life is over, then advances the clock of a running one.
    virtual void update(float dt);
    // The effect is stopped: an endless piece ends (a timed one is left to finish).
    virtual void stop();

    bool isEndless() const;

    Ogre::SceneNode* parentNode; // the effect's node (the scene's root node when none was given)
    const SFXItemDef* definition;
    float currentTime = 0.0f;
    bool running = true;
};

// A mesh, with an optional animation, shown while the piece runs.
struct SFXModel : SFXItem
{
    SFXModel(const SFXItemDef& definition, Ogre::SceneManager& sceneManager, const std::string& name,
             const Ogre::Vector3& position, const Ogre::Quaternion& orientation, Ogre::SceneNode* parentNode);
    ~SFXModel() override;
    void start(float effectTime) override;
    void update(float dt) override;

    Ogre::SceneManager* sceneManager;
    std::string name;
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::AnimationState* animation = nullptr;
};

// A sound played once when the piece starts, at its position in the effect's node.
struct SFXSound : SFXItem
{
    using Player = std::function<void(const std::string& soundName, const Ogre::Vector3& position)>;
    SFXSound(const SFXItemDef& definition, const Ogre::Vector3& position, const Player& player,
             Ogre::SceneNode* parentNode)
        : SFXItem(definition, parentNode), position(position), player(&player)
    {
    }
    void start(float effectTime) override;

    Ogre::Vector3 position;
    const Player* player;
};

// A pooled particle effect spawned when the piece starts, running for the piece's life time.
struct SFXParticleSystem : SFXItem
{
    SFXParticleSystem(const SFXItemDef& definition, ParticleFXManager& particles,
                      const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                      Ogre::SceneNode* parentNode)
        : SFXItem(definition, parentNode), particles(&particles), position(position), orientation(orientation)
    {
    }
    void start(float effectTime) override;
    void stop() override;

    ParticleFXManager* particles;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    ParticleFX* effect = nullptr; // owned by the ParticleFXManager
};

// A dynamic light enabled while the piece runs; its colour animation follows the effect's clock.
// A spot or directional light's direction turns with the effect, as the effect's meshes do.
struct SFXLight : SFXItem
{
    // The light comes from the level's DynamicLightManager.
    SFXLight(const SFXItemDef& definition, const LevelContext& level, const std::string& name,
             const Ogre::Vector3& position, const Ogre::Quaternion& orientation, Ogre::SceneNode* parentNode);
    ~SFXLight() override;
    void start(float effectTime) override;
    void update(float dt) override;

    const LevelContext* level;
    DynamicLightManager* lights;
    std::string name;
    DynamicLight* light = nullptr; // owned by the DynamicLightManager
};

} // namespace Tarvek
