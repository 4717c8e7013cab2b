// Pooled particle effects: every particle effect of a level is an Ogre particle system made
// from a template and carried by its own scene node. A stopped effect (a timed one whose time
// is up, an endless one its owner stopped) stays in its template's pool to be started again by
// a later spawn, with that spawn's duration, so repeated effects (shots, hits, a beam switched
// on and off) never create and destroy particle systems while the level runs.
//
// Owner: the level world, one ParticleFXManager per running level, which updates it every
// frame and clears it when the level reloads. Running effects are not
// saved.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ogre
{
class ParticleSystem;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class AutoIncrement;

class ParticleFX : public ISerializable
{
public:
    // A running effect named templateName + the next number of `names`, on a new child node
    // of parentNode (the scene's root node when null). duration < 0 runs until cleared.
    // An unknown template throws Ogre's own error.
    ParticleFX(Ogre::SceneManager& sceneManager, AutoIncrement& names, const std::string& templateName,
               float duration, Ogre::SceneNode* parentNode);
    ~ParticleFX() override;
    ParticleFX(const ParticleFX&) = delete;
    ParticleFX& operator=(const ParticleFX&) = delete;

    // Restarts the clock for duration (< 0: until stopped), enables every emitter and shows
    // the system.
    void start(float duration);
    // Disables every emitter and hides the system: its particles vanish at once.
    void stop();

    const std::string& getTemplateName() const { return mTemplateName; }
    const std::string& getName() const { return mName; }
    Ogre::SceneNode* getNode() const { return mNode; }
    Ogre::ParticleSystem* getSystem() const { return mSystem; }
    float getDuration() const { return mDuration; }
    float getCurrentTime() const { return mCurrentTime; }
    bool isActive() const { return mActive; }
    bool isEndless() const { return mDuration < 0.0f; }

    // Advances the clock of an active effect and stops it when its duration is over.
    void advance(float dt);

    // Nothing of a particle effect is saved.
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement&) override;

private:
    Ogre::SceneManager* mSceneManager;
    std::string mTemplateName;
    std::string mName;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::ParticleSystem* mSystem = nullptr;
    float mDuration;
    float mCurrentTime = 0.0f;
    bool mActive = true;
};

class ParticleFXManager : public ISerializable
{
public:
    ParticleFXManager(const ParticleFXManager&) = delete;
    ParticleFXManager& operator=(const ParticleFXManager&) = delete;
    using Pool = std::vector<std::unique_ptr<ParticleFX>>;
    // Effects are pooled by template and by the node they hang under: a reused effect must
    // show where its new caller is (an enemy's muzzle flash never at the player's gun). A node
    // destroyed while its effects live leaves them without a parent: the pool of a later node
    // at the same address drops them rather than hand them out.
    using PoolKey = std::pair<std::string, const Ogre::SceneNode*>;

    // Effects are named from the level's auto-name counter `names`.
    ParticleFXManager(Ogre::SceneManager& sceneManager, AutoIncrement& names);
    ~ParticleFXManager() override;

    // A running effect of templateName at the pose under parentNode (the root node when
    // null) for duration (< 0: until stopped): a stopped effect of the same template under
    // the same node is reused, otherwise a new one is made.
    ParticleFX& spawn(const std::string& templateName, const Ogre::Vector3& position,
                      const Ogre::Quaternion& orientation, float duration,
                      Ogre::SceneNode* parentNode = nullptr);
    // Advances every active effect; timed ones whose time is up stop and stay pooled.
    void update(float dt);
    // Destroys every effect, running or stopped (a level reload or restart).
    void clear();

    // The pool of a template under a node (the root node when null); empty when there is none.
    const Pool& getPool(const std::string& templateName, const Ogre::SceneNode* parentNode = nullptr) const;
    Ogre::SceneManager& getSceneManager() const { return *mSceneManager; }

    // The level neither saves nor restores particle effects.
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement&) override;

private:
    Ogre::SceneManager* mSceneManager;
    AutoIncrement* mNames;
    std::map<PoolKey, Pool> mPools;
};

} // namespace Tarvek
