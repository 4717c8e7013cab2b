// Running special effects: play(name, ...) builds the pieces of a definition at a pose; the
// effect's clock starts each piece at its start time (until the definition's life time has
// passed, or for ever when endless) and the effect is destroyed at the first update in which
// none of its pieces runs.
//
// Owner: the level world (one per running level), which updates it every frame and clears it
// when the level reloads. Running effects are not saved.
// Clear it together with the ParticleFXManager: its particle pieces point into that pool.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"
#include "effects/SFXItem.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <list>
#include <memory>
#include <vector>

namespace Ogre
{
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

namespace Physics
{
class Scene;
}

class LevelContext;
struct SpecialEffectDef;

class SpecialEffect
{
public:
    SpecialEffect(const SpecialEffectDef& definition, std::vector<std::unique_ptr<SFXItem>> items);
    ~SpecialEffect();

    // Starts the pieces whose moment has come, then updates every piece.
    void update(float dt);
    // Stops every piece (endless ones end) and starts no more.
    void stop();

    const SpecialEffectDef& getDefinition() const { return *mDefinition; }
    const std::vector<std::unique_ptr<SFXItem>>& getItems() const { return mItems; }
    float getElapsed() const { return mElapsed; }
    bool isAlive() const { return mAlive; }

private:
    const SpecialEffectDef* mDefinition;
    std::vector<std::unique_ptr<SFXItem>> mItems;
    size_t mNext = 0;
    float mElapsed = 0.0f;
    bool mStartingDone = false;
    bool mAlive = true;
};

class SpecialEffectManager : public ISerializable, public Singleton<SpecialEffectManager>
{
public:
    // physicsScene carries the debris of "physics_mesh" pieces (none without one); it must
    // outlive the manager. The definitions, particles, lights, names and sounds come from the
    // level's `level` context.
    SpecialEffectManager(Ogre::SceneManager& sceneManager, Physics::Scene* physicsScene,
                         const LevelContext& level);
    ~SpecialEffectManager() override;

    // How "sound" pieces are heard; by default through the SoundManager, when there is one.
    void setSoundPlayer(SFXSound::Player player) { mSoundPlayer = std::move(player); }

    // A new running effect of the definition `name` at the pose, under parentNode (the root
    // node when null). The manager owns it; the pointer stays valid until the effect ends.
    // Throws "Special effect \"<name>\" not found." and, for pieces out of start-time order,
    // "A SFXItem with a higher time stamp was already in the queue."
    SpecialEffect* play(const std::string& name, const Ogre::Vector3& position,
                        const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                        Ogre::SceneNode* parentNode = nullptr);
    // Stops every piece of a running effect; it ends when its pieces stop running.
    void stop(SpecialEffect* effect);
    // Stops `effect` if it still runs here; one cleared with the others (a reload) is not
    // followed. Nothing for null.
    void stopIfRunning(SpecialEffect* effect);
    void update(float dt);
    // Destroys every running effect.
    void clear();

    const std::list<std::unique_ptr<SpecialEffect>>& getRunning() const { return mRunning; }

    // Nothing of a running effect is saved.
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement&) override;

private:
    std::unique_ptr<SFXItem> makeItem(const SFXItemDef& definition, const Ogre::Vector3& position,
                                      const Ogre::Quaternion& orientation, Ogre::SceneNode* parentNode);

    Ogre::SceneManager* mSceneManager;
    Physics::Scene* mPhysicsScene;
    const LevelContext& mLevel;
    SFXSound::Player mSoundPlayer;
    std::list<std::unique_ptr<SpecialEffect>> mRunning;
};

} // namespace Tarvek
