/*
 * Loads, saves and runs one level. Both ways in, loadNew for a level's own files and
 * loadSavedState for a saved game, go through loadLevelFile (level file, lights, dynamic light
 * manager), then create the objects, and finish with createTerrain, which drops the loader's level
 * data. The level and its dynamic light manager are offered to others through the shared context
 * and withdrawn from it when they go. While running, beginFrame decides whether a frame counts,
 * and update moves the objects only then.
 */
#include "world/Level.h"
#include "physics/Scene.h"
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "core/DataError.h"
#include "data/MeshManager.h"
#include "effects/DynamicLight.h"
#include "data/ObjectTypeManager.h"
#include "world/LevelLights.h"
#include "world/Terrain.h"
#include <OgreControllerManager.h>
#include <OgreResourceGroupManager.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// The resource group of the level folders (pictures the level's files name, e.g. its minimap).
const char* const kLevelGroup = "LevelGroup";
} // namespace

// Without a scene manager and a physics scene the level can still hold state, but requireScene
// refuses every load.
Level::Level(LevelContext& context)
    : mContext(context), mSight(nullptr), mLights(std::make_unique<LevelLights>(nullptr))
{
    mContext.provide(*this);
}

Level::Level(LevelContext& context, Ogre::SceneManager& sceneManager, Physics::Scene& physicsScene)
    : mContext(context), mSceneManager(&sceneManager), mPhysicsScene(&physicsScene), mSight(&physicsScene),
      mLights(std::make_unique<LevelLights>(&sceneManager))
{
    mContext.provide(*this);
}

Level::~Level()
{
    // Objects go first because their destructors destroy actors through the physics scene. The
    // level leaves the context last, so it can still be looked up there while its parts are torn
    // down.
    mObjects.clear();
    mLights->destroy();
    dropDynamicLights();
    mTerrain.reset();
    mContext.withdraw<Level>();
}

void Level::dropDynamicLights()
{
    // Withdrawn before it is freed, so the context does not offer a dead manager. The same order
    // matters when a load replaces the manager.
    mContext.withdraw<DynamicLightManager>();
    mDynamicLights.reset();
}

std::string Level::folderOf(const std::string& name)
{
    // The name may come from a saved game's attribute, so it is checked before it becomes part of
    // a path.
    requireNameInsideFolder(name);
    return dataPath("/levels/" + name);
}

void Level::requireScene() const
{
    if (!mSceneManager || !mPhysicsScene)
        throw GameError("A level without a scene cannot load a level");
}

void Level::setLightsCastShadows(bool cast)
{
    mLights->setCastShadows(cast);
}

const std::vector<Ogre::Light*>& Level::getLights() const
{
    return mLights->getLights();
}

// ---------------------------------------------------------------------------------------
// Loading

void Level::loadNew(const std::string& name, const TiXmlElement* carriedState)
{
    requireScene();
    mCarriedState = carriedState;
    loadLevelFile(name);
    {
        const std::string file = mFolder + "/objects.xml";
        TiXmlDocument doc;
        const TiXmlElement& root =
            loadXmlRootWithFailure(doc, file, "Can't load object file \"" + file + "\"");
        mNumDestructibles = mLoader.createObjects(root, file, LevelLoader::ObjectSource::LevelFile, false);
    }
    createTerrain();
}

void Level::loadLevelFile(const std::string& name)
{
    // Worked out before any member changes: a refused name throws here and leaves mName and
    // mFolder as they were.
    std::string folder = folderOf(name);
    // Makes beginFrame turn down one frame after the load.
    mSkipNextUpdate = true;
    mName = name;
    mFolder = std::move(folder);
    mLoader.readLevelFile(name, mFolder);

    // Pictures named by the level's files (its minimap) are found in its folder.
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    // A level that is loaded again finds its folder already registered, and this test keeps it
    // from being added twice.
    if (!resources.resourceLocationExists(mFolder, kLevelGroup))
        resources.addResourceLocation(mFolder, "FileSystem", kLevelGroup);

    mLights->create(mFolder + "/lights.xml");
    // The lights that effects switch on and off.
    dropDynamicLights();
    // The scene manager can be dereferenced because both callers have run requireScene first.
    mDynamicLights = std::make_unique<DynamicLightManager>(*mSceneManager, mContext);
    mContext.provide(*mDynamicLights);
}

void Level::createTerrain()
{
    mTerrain = std::make_unique<Terrain>(mLoader.getTerrain(), *mSceneManager, *mPhysicsScene,
                                         mFolder + "/level.xml");
    // Only after the terrain is built, since the constructor above reads its description from the
    // loader.
    mLoader.forgetLevelFile();
}

GameObject& Level::spawnObject(const std::string& blueprint, const std::string& name,
                               const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                               const std::string& script)
{
    return mLoader.spawnObject(blueprint, name, position, rotation, script);
}

int Level::loadObjectsFromFile(const std::string& fileName, bool autoName)
{
    return mLoader.loadObjectsFromFile(mFolder, fileName, autoName);
}

// ---------------------------------------------------------------------------------------
// Saved games

void Level::clear()
{
    // The auto-name counter (a saved game brings its own); the animation callbacks go with
    // their objects.
    mContext.get<AutoIncrement>().reset();
    mObjects.clear();
    mNumDestructibles = 0;
    mLights->destroy();
    dropDynamicLights();
    mTerrain.reset();
    mLoader.forgetLevelFile();
    mMissionComplete = false;
    mDemoComplete = false;
}

std::unique_ptr<TiXmlElement> Level::serialize() const
{
    auto level = std::make_unique<TiXmlElement>("level");
    level->SetAttribute("name", mName);
    level->SetAttribute("currentDifficulty", mContext.get<ObjectTypeManager>().getDifficulty());
    // The level world inserts its managers' parts between these.
    level->LinkEndChild(mContext.get<AutoIncrement>().serialize().release());
    level->LinkEndChild(mContext.get<MeshManager>().serialize().release());
    auto* objects = new TiXmlElement("objects");
    // Linked before it is filled: the level element owns the raw pointer from here on, so nothing
    // leaks if serializing an object throws.
    level->LinkEndChild(objects);
    mObjects.serialize(*objects);
    return level;
}

void Level::deserialize(const TiXmlElement& element)
{
    loadSavedState(element);
}

void Level::loadSavedState(const TiXmlElement& element)
{
    requireScene();
    std::string name;
    // The name itself is what could not be read, so this error's place has to do without it.
    try
    {
        name = requireAttribute(element, "name");
    }
    catch (...)
    {
        rethrowWithPlace("the saved level");
    }
    const std::string place = "the saved level \"" + name + "\"";
    loadLevelFile(name);
    try
    {
        AutoIncrement& counter = mContext.get<AutoIncrement>();
        // Reset first, so a save without an "auto_increment" element does not go on from the
        // running count. The counter and the meshes are restored before the objects are created.
        counter.reset();
        if (const TiXmlElement* saved = element.FirstChildElement("auto_increment"))
            counter.deserialize(*saved);
        if (const TiXmlElement* saved = element.FirstChildElement("meshes"))
            mContext.get<MeshManager>().deserialize(*saved);
    }
    catch (...)
    {
        rethrowWithPlace(place);
    }
    const TiXmlElement* objects = element.FirstChildElement("objects");
    if (!objects)
        throw GameError("The saved level \"" + name + "\" has no \"objects\" element");
    mLoader.createObjects(*objects, place, LevelLoader::ObjectSource::SavedGame, false);
    try
    {
        // A second pass, because an object may refer to one that is created after it.
        for (const auto& entry : mObjects.getObjects())
            entry.second->checkSavedNames();
    }
    catch (...)
    {
        rethrowWithPlace(place);
    }
    createTerrain();
}

bool Level::hasQuickSave(const TiXmlElement* save) const
{
    if (!save)
        return false;
    const char* name = save->Attribute("name");
    int difficulty = -1;
    // The null test must come before the comparison with mName. A save of this level made at
    // difficulty 1 matches while the current difficulty is 1, but not once it is 2; a missing or
    // unreadable difficulty never matches.
    return name && mName == name &&
           save->QueryIntAttribute("currentDifficulty", &difficulty) == TIXML_SUCCESS &&
           difficulty == mContext.get<ObjectTypeManager>().getDifficulty();
}

void Level::loadQuickSave(const TiXmlElement& quickSave)
{
    // A copy: the profile manager keeps its element only until its next read.
    std::unique_ptr<TiXmlNode> save(quickSave.Clone());
    // loadSavedState does not call clear itself, so the old objects, lights and terrain have to go
    // here.
    clear();
    loadSavedState(*save->ToElement());
}

// ---------------------------------------------------------------------------------------
// Running

void Level::setPaused(bool paused)
{
    mPaused = paused;
    if (mPhysicsScene)
        mPhysicsScene->setPaused(paused);
    // A time factor of 0 stops the time fed to Ogre's controllers and 1 lets it run at normal
    // speed. The pointer is null while Ogre is not running.
    if (auto* controllers = Ogre::ControllerManager::getSingletonPtr())
        controllers->setTimeFactor(paused ? 0.0f : 1.0f);
}

bool Level::beginFrame()
{
    if (mPaused || mMissionComplete)
        return false;
    // Tested after the pause, so paused frames do not use up the skip: a level loaded while paused
    // still skips its first running frame.
    if (mSkipNextUpdate)
    {
        mSkipNextUpdate = false;
        return false;
    }
    return true;
}

bool Level::update(float dt)
{
    if (!beginFrame())
        return false;
    updateObjects(dt);
    return true;
}

void Level::reloadLights()
{
    requireScene();
    mLights->reload(mFolder + "/lights.xml");
}

} // namespace Tarvek
