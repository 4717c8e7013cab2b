// The running mission: loads a level folder ("/levels/<name>/" in the data folder) or a
// saved "level" element into its object registry, lights and terrain, runs the world once
// per frame, and writes the whole mission into a saved-game element "level".
//
// One instance, owned by the level world of the in-game state; deleting it deletes every
// object, the level lights and the terrain. The per-level managers (blueprints, meshes,
// auto names, ...) belong to the level world too.
#pragma once
#include "core/ISerializable.h"
#include "core/Singleton.h"
#include "world/LevelLoader.h"
#include "world/LineOfSight.h"
#include "world/ObjectRegistry.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre
{
class Light;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

namespace Physics
{
class Scene;
}

class DynamicLightManager;
class LevelContext;
class LevelLights;
class Terrain;

class Level : public ISerializable, public Singleton<Level>
{
public:
    // A level without a scene keeps objects only (nothing can be loaded into it). The level
    // lists itself, and its dynamic lights while it has them, in `context`, whose managers its
    // objects use.
    explicit Level(LevelContext& context);
    // A level whose lights and terrain go into sceneManager and whose bodies live in physicsScene.
    Level(LevelContext& context, Ogre::SceneManager& sceneManager, Physics::Scene& physicsScene);
    ~Level() override;

    // The folder of a level in the data folder; a name leaving "/levels/" is refused.
    static std::string folderOf(const std::string& name);

    // Level lights, and the player's light, cast shadows only when these are on (configuration
    // choices).
    void setLightsCastShadows(bool cast);
    void setPlayerLightCastsShadows(bool cast) { mPlayerLightCastsShadows = cast; }
    bool getPlayerLightCastsShadows() const { return mPlayerLightCastsShadows; }

    // Whether the campaign counts a level as finished: what the player learnt or picked up there
    // is carried into the next mission only then. Without a test set, no level counts.
    using FinishedTest = std::function<bool(const std::string& level)>;
    void setFinishedTest(FinishedTest finished) { mFinished = std::move(finished); }
    bool isFinished(const std::string& level) const { return mFinished && mFinished(level); }

    // A fresh start of the mission `name`. carriedState, the player's progress record kept by
    // the mission map (not owned, may be null), is kept for the CE powers.
    void loadNew(const std::string& name, const TiXmlElement* carriedState = nullptr);
    // quickSave (the current profile's, may be null) is a save of this level at the current
    // difficulty.
    bool hasQuickSave(const TiXmlElement* quickSave) const;
    // Replaces the running mission by a saved "level" element of it.
    void loadQuickSave(const TiXmlElement& quickSave);

    // The saved-game element "level" (see Level.cpp for its children).
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Loads a saved "level" element into this new, empty level.
    void deserialize(const TiXmlElement& element) override;

    // The level's objects by name, category and AI type.
    ObjectRegistry& getRegistry() { return mObjects; }
    const ObjectRegistry& getRegistry() const { return mObjects; }
    // Unknown names throw "There's no object named \"<name>\"".
    GameObject* getObject(const std::string& name) const { return mObjects.getObject(name); }
    bool hasObject(const std::string& name) const { return mObjects.hasObject(name); }
    // Takes the object out of the categories now and deletes it after the next physics step.
    void removeObject(const std::string& name) { mObjects.removeObject(name); }
    // Creates an object of a blueprint during play, at a pose, running `script` on its events.
    GameObject& spawnObject(const std::string& blueprint, const std::string& name,
                            const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                            const std::string& script);
    // Creates every object of a file of the "objects.xml" form inside the level folder; with
    // autoName each is named "__auto_name__<n>" from the auto-name counter. An unreadable
    // file throws "Can't load \"<file>\"". Returns the destructibles it made.
    int loadObjectsFromFile(const std::string& fileName, bool autoName);

    // While paused nothing advances, Ogre's controllers (animated textures, particles) included.
    void setPaused(bool paused);
    bool isPaused() const { return mPaused; }
    void setMissionComplete(bool complete) { mMissionComplete = complete; }
    bool isMissionComplete() const { return mMissionComplete; }
    void setDemoComplete(bool complete) { mDemoComplete = complete; }
    bool isDemoComplete() const { return mDemoComplete; }

    // Whether this frame runs: false while paused, complete or in the first frame after a load,
    // whose step holds the loading time; the level's managers run only in a frame that runs.
    bool beginFrame();
    // Every object in name order.
    void updateObjects(float dt) { mObjects.update(dt); }
    // A frame of the objects alone (beginFrame, then updateObjects); whether it ran.
    bool update(float dt);

    // The sight tests through the level's physics scene.
    const LineOfSight& getSight() const { return mSight; }

    // Reads "lights.xml" again and applies it to the lights of the same names.
    void reloadLights();
    const std::vector<Ogre::Light*>& getLights() const;

    // The root of the level's "player_light.xml" and its path, read with the level's files;
    // throws "Can't load object file \"<file>\" (<reason>)" when it could not be read.
    const TiXmlElement& getPlayerLight() const { return mLoader.getPlayerLight(); }
    const std::string& getPlayerLightFile() const { return mLoader.getPlayerLightFile(); }

    const std::string& getName() const { return mName; }
    const std::string& getFolder() const { return mFolder; }
    const TiXmlElement* getCarriedState() const { return mCarriedState; }
    // Breakable objects of "objects.xml", for the statistics.
    int getNumDestructibles() const { return mNumDestructibles; }
    Terrain* getTerrain() const { return mTerrain.get(); }

private:
    // The level file, its lights and the dynamic-light manager: the start of every load.
    void loadLevelFile(const std::string& name);
    void createTerrain();
    void loadSavedState(const TiXmlElement& element);
    // Everything of the running mission goes; the level is as after construction.
    void clear();
    void requireScene() const;
    // The dynamic lights go, and leave the context first.
    void dropDynamicLights();

    LevelContext& mContext;
    Ogre::SceneManager* mSceneManager = nullptr;
    Physics::Scene* mPhysicsScene = nullptr;
    bool mPlayerLightCastsShadows = false;

    std::string mName;
    std::string mFolder;
    ObjectRegistry mObjects{mContext};
    LevelLoader mLoader{mContext, mObjects};
    LineOfSight mSight;
    std::unique_ptr<LevelLights> mLights;
    std::unique_ptr<Terrain> mTerrain;
    std::unique_ptr<DynamicLightManager> mDynamicLights;
    int mNumDestructibles = 0;

    bool mPaused = false;
    bool mMissionComplete = false;
    bool mDemoComplete = false;
    bool mSkipNextUpdate = false;
    const TiXmlElement* mCarriedState = nullptr;
    FinishedTest mFinished;
};

} // namespace Tarvek
