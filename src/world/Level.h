// The running mission: reads a level folder ("/levels/<name>/" in the data folder), creates
// its lights, terrain and objects, keeps every game object by name (owning), by category
// and by AI type, runs the world once per frame, removes objects after the physics step,
// and writes the whole mission into a saved-game element "level" and reads it back.
//
// One instance, created and destroyed by the in-game state; deleting it deletes every
// object, the level lights and the terrain. The per-level managers (blueprints, meshes,
// auto names, ...) belong to the in-game state: the level uses those that exist.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"
#include "effects/ExplosionManager.h"
#include "world/GameObject.h"
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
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
class Terrain;

// What explosions damage comes from the level's registries (getExplosionTargets).
class Level : public ISerializable, public Singleton<Level>, private ExplosionTargets
{
public:
    using ObjectMap = std::map<std::string, GameObject*>;

    // Kind masks of the line-of-sight tests.
    enum SightMask : int
    {
        ObstructedMask = 0x1770, // everything solid: terrain, doors, breakables, structures...
        GraphLinkMask = 0x1740,  // the same without doors and breakable objects
        TurretViewMask = 0x1570  // the same as ObstructedMask without see-through terrain
    };

    // A level without a scene keeps objects only (nothing can be loaded into it).
    Level();
    // A level whose lights and terrain go into sceneManager and whose bodies live in physicsScene.
    Level(Ogre::SceneManager& sceneManager, Physics::Scene& physicsScene);
    ~Level() override;

    // The folder of a level in the data folder; a name leaving "/levels/" is refused.
    static std::string folderOf(const std::string& name);

    // Level lights, and the player's light, cast shadows only when these are on (configuration
    // choices).
    void setLightsCastShadows(bool cast) { mLightsCastShadows = cast; }
    void setPlayerLightCastsShadows(bool cast) { mPlayerLightCastsShadows = cast; }
    bool getPlayerLightCastsShadows() const { return mPlayerLightCastsShadows; }

    // A fresh start of the mission `name`. carriedState, the player's progress record kept by
    // the mission map (not owned, may be null), is kept for the CE powers.
    void loadNew(const std::string& name, const TiXmlElement* carriedState = nullptr);
    // Starts the mission again from its files.
    void restart();
    // quickSave (the current profile's, may be null) is a save of this level at the current
    // difficulty.
    bool hasQuickSave(const TiXmlElement* quickSave) const;
    // Replaces the running mission by a saved "level" element of it.
    void loadQuickSave(const TiXmlElement& quickSave);

    // The saved-game element "level" (see Level.cpp for its children).
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Loads a saved "level" element into this new, empty level.
    void deserialize(const TiXmlElement& element) override;

    // Unknown names throw "There's no object named \"<name>\"".
    GameObject* getObject(const std::string& name) const;
    GameObject* getDoor(const std::string& name) const;
    bool hasObject(const std::string& name) const { return mObjects.count(name) != 0; }

    // Registers an object made elsewhere by name, category and AI type; a name in use throws.
    GameObject& addObject(std::unique_ptr<GameObject> object);
    // Creates an object of a blueprint during play, at a pose, running `script` on its events.
    GameObject& spawnObject(const std::string& blueprint, const std::string& name,
                            const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                            const std::string& script);
    // Creates every object of a file of the "objects.xml" form inside the level folder; with
    // autoName each is named "__auto_name__<n>" from the auto-name counter. An unreadable
    // file throws "Can't load \"<file>\"".
    void loadObjectsFromFile(const std::string& fileName, bool autoName);
    // Takes the object out of the category registries now (doors stay) and deletes it after
    // the next physics step; until then getObject still finds it.
    void removeObject(const std::string& name);
    // After each physics step (called by the physics listener unless paused or complete):
    // deletes the queued objects in queue order (a name queued twice is deleted once), then
    // runs every object's post-step work in name order.
    void runPostStepWork();

    // While paused nothing advances, Ogre's controllers (animated textures, particles) included.
    void setPaused(bool paused);
    bool isPaused() const { return mPaused; }
    void setMissionComplete(bool complete) { mMissionComplete = complete; }
    bool isMissionComplete() const { return mMissionComplete; }
    void setDemoComplete(bool complete) { mDemoComplete = complete; }
    bool isDemoComplete() const { return mDemoComplete; }

    // Once per frame: every object in name order. False (and nothing updated) while paused,
    // complete or in the first frame after a load, whose step holds the loading time; the
    // level's managers follow only a true frame.
    bool update(float dt);

    // True when something of the mask lies between a and b.
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isTurretViewObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const;
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b, int mask) const;

    // Reads "lights.xml" again and applies it to the lights of the same names.
    void reloadLights();

    // What explosions damage: the objects of the categories below, then the player.
    ExplosionTargets& getExplosionTargets() { return *this; }

    const std::string& getName() const { return mName; }
    const std::string& getFolder() const { return mFolder; }
    const TiXmlElement* getCarriedState() const { return mCarriedState; }
    const std::map<std::string, std::unique_ptr<GameObject>>& getObjects() const { return mObjects; }
    const std::map<int, std::list<GameObject*>>& getObjectsByAIType() const { return mObjectsByAIType; }
    const ObjectMap& getDoors() const { return mDoors; }
    const ObjectMap& getBreakables() const { return mBreakables; }
    const ObjectMap& getStructures() const { return mStructures; }
    const ObjectMap& getEnemyGenerators() const { return mEnemyGenerators; }
    const ObjectMap& getEnemies() const { return mEnemies; }
    const ObjectMap& getLandMines() const { return mLandMines; }
    // Breakable objects and breakable structures of "objects.xml", for the statistics.
    int getNumDestructibles() const { return mNumDestructibles; }
    const std::vector<Ogre::Light*>& getLights() const { return mLights; }
    Terrain* getTerrain() const { return mTerrain.get(); }

private:
    // Steps 1 to 4 of every load: the level file, its world extent and the lights.
    void loadLevelFile(const std::string& name);
    void createTerrain();
    // Creates the objects of an object file (full path); with initialize each is set up
    // from its entry, otherwise restored from a saved "object" element.
    enum class ObjectSource
    {
        LevelFile,
        ExtraFile,
        SavedGame
    };
    void createObjects(const TiXmlElement& parent, const std::string& file, ObjectSource source,
                       bool autoName);
    GameObject& createObject(const std::string& blueprint, const std::string& name);
    void loadSavedState(const TiXmlElement& element);
    // Everything of the running mission goes; the level is as after construction.
    void clear(bool fullReset);
    void deleteAllObjects();
    void deleteObject(const std::string& name);
    ObjectMap* categoryOf(const GameObject& object);

    void createLights();
    void applyLights(const TiXmlElement& root, bool create);
    void destroyLights();
    void requireScene() const;

    // Breakable objects, structures, enemy generators, enemies, land mines, then the player.
    void collect(std::vector<ExplosionTarget>& targets) override;
    void damage(const void* object, int power) override;

    Ogre::SceneManager* mSceneManager = nullptr;
    Physics::Scene* mPhysicsScene = nullptr;
    bool mLightsCastShadows = false;
    bool mPlayerLightCastsShadows = false;

    std::string mName;
    std::string mFolder;
    Ogre::Vector3 mWorldMin = Ogre::Vector3::ZERO;
    Ogre::Vector3 mWorldMax = Ogre::Vector3::ZERO;
    std::unique_ptr<TiXmlDocument> mLevelDoc; // "level.xml", kept for its "terrain" element
    std::vector<Ogre::Light*> mLights;
    std::unique_ptr<Terrain> mTerrain;
    std::unique_ptr<DynamicLightManager> mDynamicLights;

    std::map<std::string, std::unique_ptr<GameObject>> mObjects;
    ObjectMap mDoors, mBreakables, mStructures, mEnemyGenerators, mEnemies, mLandMines;
    std::map<int, std::list<GameObject*>> mObjectsByAIType;
    std::vector<std::string> mPendingRemoval;
    int mNumDestructibles = 0;

    bool mPaused = false;
    bool mMissionComplete = false;
    bool mDemoComplete = false;
    bool mSkipNextUpdate = false;
    const TiXmlElement* mCarriedState = nullptr;
};

} // namespace Tarvek
