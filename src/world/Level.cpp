#include "world/Level.h"
#include "physics/Scene.h"
#include "core/AutoIncrement.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "data/MeshManager.h"
#include "data/ObjectTypeManager.h"
#include "data/PropertySet.h"
#include "core/TextForms.h"
#include "effects/DynamicLight.h"
#include "world/FilteredRaycast.h"
#include "data/Difficulty.h"
#include "world/Terrain.h"
#include <OgreControllerManager.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

// The resource group of the level folders (pictures the level's files name, e.g. its minimap).
const char* const kLevelGroup = "LevelGroup";
const char* const kAutoNamePrefix = "__auto_name__";

Ogre::Real requireRealAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    Ogre::Real value = 0;
    if (!parseReals(text, &value, 1))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected a real number)");
    return value;
}

// "r g b a" or "r g b" (alpha 1).
Ogre::ColourValue requireColourAttribute(const TiXmlElement& element, const char* attribute)
{
    const std::string text = requireAttribute(element, attribute);
    Ogre::Real rgba[4] = {0, 0, 0, 1};
    if (!parseReals(text, rgba, 4) && !parseReals(text, rgba, 3))
        throw GameError(std::string("\"") + element.Value() + "\" element has the malformed \"" + attribute +
                        "\" value \"" + text + "\" (expected a colour \"r g b a\")");
    return Ogre::ColourValue(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// An object's "script" names a file of the level's "scripts" folder.
void checkScriptOf(const TiXmlElement& object)
{
    const PropertySet properties = PropertySet::fromChildOf(object);
    if (properties.has("script") && !properties.get("script").asString().empty())
        requireNameInsideFolder(properties.get("script").asString());
}

// Loads a level file; failing, throws `failure` followed by the reason in brackets.
const TiXmlElement& loadLevelXml(TiXmlDocument& doc, const std::string& file, const std::string& failure)
{
    try
    {
        return loadXmlRoot(doc, file);
    }
    catch (const GameError& e)
    {
        throw GameError(failure + " (" + e.what() + ")");
    }
}

} // namespace

Level::Level() = default;

Level::Level(Ogre::SceneManager& sceneManager, Physics::Scene& physicsScene)
    : mSceneManager(&sceneManager), mPhysicsScene(&physicsScene)
{
}

Level::~Level()
{
    deleteAllObjects();
    destroyLights();
    mDynamicLights.reset();
    // Then the objective manager, the navigation graph and the trigger callbacks of
    // teleporters and items go, as they join the game.
    mTerrain.reset();
}

std::string Level::folderOf(const std::string& name)
{
    requireNameInsideFolder(name);
    return dataPath("/levels/" + name);
}

void Level::requireScene() const
{
    if (!mSceneManager || !mPhysicsScene)
        throw GameError("A level without a scene cannot load a level");
}

// ---------------------------------------------------------------------------------------
// Loading

void Level::loadNew(const std::string& name, const TiXmlElement* carriedState)
{
    requireScene();
    mCarriedState = carriedState;
    // 1-4: the level file, its world extent, the lights (and the dynamic-light manager).
    loadLevelFile(name);
    // 5. The trigger manager is cleared and loads "/triggers.xml" (with the triggers).
    // 6. The known CE powers are emptied; with a carried state EMP, Heal and Destruction
    //    restore themselves from its "emp", "heal_power" and "destruction_power" (with the powers).
    // 7. Every objective is removed (with the objectives).
    // 8. The objects.
    {
        const std::string file = mFolder + "/objects.xml";
        TiXmlDocument doc;
        const TiXmlElement& root = loadLevelXml(doc, file, "Can't load object file \"" + file + "\"");
        createObjects(root, file, ObjectSource::LevelFile, false);
        // Statistics gets the number of enemies and destructibles and resets its timer (with the statistics).
    }
    // 9. The terrain.
    createTerrain();
    // 10. The navigation graph (with the navigation graph).
    // 11. "/scripts/init.lua" runs through the script host (with the script host).
    // 12. The key-card display shows the flags "card_B" and "card_C" (with the heads-up display).
}

void Level::loadLevelFile(const std::string& name)
{
    std::string folder = folderOf(name);
    mSkipNextUpdate = true;
    mName = name;
    mFolder = std::move(folder);
    const std::string file = mFolder + "/level.xml";
    auto doc = std::make_unique<TiXmlDocument>();
    const TiXmlElement& root = loadLevelXml(*doc, file, "Can't level \"" + name + "\"");
    if (const TiXmlElement* world = root.FirstChildElement("world"))
    {
        try
        {
            mWorldMin = requireVector3Attribute(*world, "min");
            mWorldMax = requireVector3Attribute(*world, "max");
        }
        catch (...)
        {
            rethrowWithPlace(file + ", \"world\" element");
        }
    }
    mLevelDoc = std::move(doc);

    // Pictures named by the level's files (its minimap) are found in its folder.
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    if (!resources.resourceLocationExists(mFolder, kLevelGroup))
        resources.addResourceLocation(mFolder, "FileSystem", kLevelGroup);

    createLights();
    // 4. The lights that effects switch on and off.
    mDynamicLights = std::make_unique<DynamicLightManager>(*mSceneManager);
}

void Level::createTerrain()
{
    const std::string file = mFolder + "/level.xml";
    const TiXmlElement* terrain = mLevelDoc->RootElement()->FirstChildElement("terrain");
    const TiXmlElement empty("terrain");
    mTerrain = std::make_unique<Terrain>(terrain ? *terrain : empty, *mSceneManager, *mPhysicsScene, file);
    mLevelDoc.reset();
}

void Level::createObjects(const TiXmlElement& parent, const std::string& file, ObjectSource source,
                          bool autoName)
{
    int number = 0;
    for (const TiXmlElement* element = parent.FirstChildElement("object"); element;
         element = element->NextSiblingElement("object"))
    {
        ++number;
        const char* fileName = element->Attribute("name");
        try
        {
            const std::string type = requireAttribute(*element, "type");
            const std::string name =
                autoName ? kAutoNamePrefix + std::to_string(AutoIncrement::getSingleton().next())
                         : requireAttribute(*element, "name");
            checkScriptOf(*element);
            GameObject& object = createObject(type, name);
            if (source == ObjectSource::SavedGame)
                object.deserialize(*element);
            else
                object.initialize(*element);
            // Breakable structures count too once structures read their "breakable" key.
            if (source == ObjectSource::LevelFile && object.getType()->getKind() == "breakable_object")
                ++mNumDestructibles;
        }
        catch (...)
        {
            rethrowWithPlace(fileName ? placeOf(file, "object", fileName)
                                      : file + ", \"object\" element number " + std::to_string(number));
        }
    }
}

GameObject& Level::createObject(const std::string& blueprint, const std::string& name)
{
    ObjectType& type = ObjectTypeManager::getSingleton().getBlueprint(blueprint);
    if (hasObject(name))
        throw GameError("There's already an object named \"" + name + "\"");
    return addObject(type.createObject(name));
}

GameObject& Level::addObject(std::unique_ptr<GameObject> object)
{
    const std::string name = object->getName();
    if (hasObject(name))
        throw GameError("There's already an object named \"" + name + "\"");
    GameObject& added = *object;
    mObjects.emplace(name, std::move(object));
    if (ObjectMap* category = categoryOf(added))
        (*category)[name] = &added;
    mObjectsByAIType[added.getAIType()].push_back(&added);
    return added;
}

Level::ObjectMap* Level::categoryOf(const GameObject& object)
{
    if (!object.getType())
        return nullptr;
    const std::string& kind = object.getType()->getKind();
    if (kind == "door")
        return &mDoors;
    if (kind == "breakable_object")
        return &mBreakables;
    if (kind == "structure")
        return &mStructures;
    if (kind == "enemy_generator")
        return &mEnemyGenerators;
    if (kind == "turret" || kind == "robot" || kind == "basic_soldier" || kind == "kamikaze")
        return &mEnemies;
    if (kind == "land_mine")
        return &mLandMines;
    return nullptr;
}

GameObject& Level::spawnObject(const std::string& blueprint, const std::string& name,
                               const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                               const std::string& script)
{
    if (!script.empty())
        requireNameInsideFolder(script);
    GameObject& object = createObject(blueprint, name);
    PropertySet properties;
    properties.add("script", script);
    properties.add("position", position);
    properties.add("rotation", rotation);
    TiXmlElement element("object");
    element.SetAttribute("name", name);
    element.SetAttribute("type", blueprint);
    element.LinkEndChild(properties.serialize().release());
    object.initialize(element);
    return object;
}

void Level::loadObjectsFromFile(const std::string& fileName, bool autoName)
{
    requireNameInsideFolder(fileName);
    const std::string file = mFolder + "/" + fileName;
    TiXmlDocument doc;
    createObjects(loadLevelXml(doc, file, "Can't load \"" + file + "\""), file, ObjectSource::ExtraFile,
                  autoName);
}

// ---------------------------------------------------------------------------------------
// Restarting and saved games

void Level::restart()
{
    const std::string name = mName;
    clear(true);
    loadNew(name, mCarriedState);
}

void Level::clear(bool fullReset)
{
    // The auto-name counter; on a restart the decoration meshes' visibility. The animation
    // callbacks go with their objects.
    AutoIncrement::getSingleton().reset();
    if (fullReset)
        MeshManager::getSingleton().resetVisibility();
    deleteAllObjects();
    destroyLights();
    mDynamicLights.reset();
    mTerrain.reset();
    mLevelDoc.reset();
    // The script flags and variables are cleared here (with the script variables), and on a
    // restart every registered CE power is reset (with the powers).
    mMissionComplete = false;
    mDemoComplete = false;
}

std::unique_ptr<TiXmlElement> Level::serialize() const
{
    auto level = std::make_unique<TiXmlElement>("level");
    level->SetAttribute("name", mName);
    level->SetAttribute("currentDifficulty", currentDifficulty);
    // Children in this order: "triggers" (with the triggers), "auto_increment", "emp",
    // "heal_power", "destruction_power" (with the powers), "map" (with the mission map),
    // "statistics", "script_vars", "script_flags" (with their managers), "minimap_points"
    // (with the minimap), "meshes", "objectives" (with the objectives), "objects".
    level->LinkEndChild(AutoIncrement::getSingleton().serialize().release());
    level->LinkEndChild(MeshManager::getSingleton().serialize().release());

    // "player" first, then the enemies in their ordinary states, then everything but the
    // player, each group in name order. Objects already removed are not saved: they would
    // come back on loading.
    auto* objects = new TiXmlElement("objects");
    level->LinkEndChild(objects);
    auto saved = [this](const std::string& name)
    { return std::find(mPendingRemoval.begin(), mPendingRemoval.end(), name) == mPendingRemoval.end(); };
    const auto player = mObjects.find("player");
    if (player != mObjects.end() && saved(player->first))
        objects->LinkEndChild(player->second->serialize().release());
    for (const auto& [name, object] : mObjects)
    {
        if (object->kind == ObjectKind::Enemy && name != "player" && saved(name))
            objects->LinkEndChild(object->serialize().release());
    }
    for (const auto& [name, object] : mObjects)
    {
        if (object->kind != ObjectKind::Enemy && object->kind != ObjectKind::Player && name != "player" &&
            saved(name))
            objects->LinkEndChild(object->serialize().release());
    }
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
    try
    {
        name = requireAttribute(element, "name");
    }
    catch (...)
    {
        rethrowWithPlace("the saved level");
    }
    const std::string place = "the saved level \"" + name + "\"";
    // 1-4 as for a fresh start.
    loadLevelFile(name);
    try
    {
        // "triggers" into the cleared trigger manager (with the triggers).
        AutoIncrement& counter = AutoIncrement::getSingleton();
        counter.reset();
        if (const TiXmlElement* saved = element.FirstChildElement("auto_increment"))
            counter.deserialize(*saved);
        // The known CE powers are emptied, then EMP from "emp", Heal from "heal_power" and
        // Destruction from "destruction_power" (with the powers); the mission map from "map",
        // the statistics from "statistics", the minimap's points from "minimap_points".
        if (const TiXmlElement* saved = element.FirstChildElement("meshes"))
            MeshManager::getSingleton().deserialize(*saved);
        // Every objective is removed (with the objectives).
    }
    catch (...)
    {
        rethrowWithPlace(place);
    }
    const TiXmlElement* objects = element.FirstChildElement("objects");
    if (!objects)
        throw GameError("The saved level \"" + name + "\" has no \"objects\" element");
    createObjects(*objects, place, ObjectSource::SavedGame, false);
    createTerrain();
    // Then, as they join the game: the navigation graph; "/scripts/init.lua"; the script
    // variables from "script_vars" and the flags from "script_flags" (each cleared first); the
    // objectives from "objectives"; the key-card display.
}

bool Level::hasQuickSave(const TiXmlElement* save) const
{
    if (!save)
        return false;
    const char* name = save->Attribute("name");
    int difficulty = -1;
    return name && mName == name &&
           save->QueryIntAttribute("currentDifficulty", &difficulty) == TIXML_SUCCESS &&
           difficulty == currentDifficulty;
}

void Level::loadQuickSave(const TiXmlElement& quickSave)
{
    // A copy: the profile manager keeps its element only until its next read.
    std::unique_ptr<TiXmlNode> save(quickSave.Clone());
    clear(false);
    loadSavedState(*save->ToElement());
}

// ---------------------------------------------------------------------------------------
// Running

GameObject* Level::getObject(const std::string& name) const
{
    const auto found = mObjects.find(name);
    if (found == mObjects.end())
        throw GameError("There's no object named \"" + name + "\"");
    return found->second.get();
}

GameObject* Level::getDoor(const std::string& name) const
{
    const auto found = mDoors.find(name);
    if (found == mDoors.end())
        throw GameError("There's no object named \"" + name + "\"");
    return found->second;
}

void Level::removeObject(const std::string& name)
{
    GameObject* object = getObject(name);
    for (ObjectMap* category : {&mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
    {
        const auto found = category->find(name);
        if (found != category->end() && found->second == object)
            category->erase(found);
    }
    mPendingRemoval.push_back(name);
}

void Level::runPostStepWork()
{
    // Deleting may queue more names (an object's destructor removing another): take the list.
    std::vector<std::string> pending;
    pending.swap(mPendingRemoval);
    for (const std::string& name : pending)
        deleteObject(name);
    for (const auto& entry : mObjects)
        entry.second->postStep();
}

void Level::deleteObject(const std::string& name)
{
    const auto found = mObjects.find(name);
    if (found == mObjects.end())
        return;
    GameObject* object = found->second.get();
    for (auto& entry : mObjectsByAIType)
        entry.second.remove(object);
    for (ObjectMap* category :
         {&mDoors, &mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        category->erase(name);
    // Through its NxCustomData part, as anything holding only the physics side would.
    NxCustomData* data = found->second.release();
    mObjects.erase(found);
    delete data;
}

void Level::deleteAllObjects()
{
    for (ObjectMap* category :
         {&mDoors, &mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        category->clear();
    mObjectsByAIType.clear();
    mPendingRemoval.clear();
    mNumDestructibles = 0;
    mObjects.clear();
}

void Level::setPaused(bool paused)
{
    mPaused = paused;
    if (mPhysicsScene)
        mPhysicsScene->setPaused(paused);
    if (auto* controllers = Ogre::ControllerManager::getSingletonPtr())
        controllers->setTimeFactor(paused ? 0.0f : 1.0f);
}

bool Level::update(float dt)
{
    if (mPaused || mMissionComplete)
        return false;
    if (mSkipNextUpdate)
    {
        mSkipNextUpdate = false;
        return false;
    }
    // Objects spawned meanwhile join the map without disturbing the walk; removed ones stay
    // until the physics step has ended.
    for (const auto& entry : mObjects)
        entry.second->update(dt);
    return true;
}

void Level::collect(std::vector<ExplosionTarget>& targets)
{
    for (const ObjectMap* category : {&mBreakables, &mStructures, &mEnemyGenerators, &mEnemies, &mLandMines})
        for (const auto& entry : *category)
            targets.push_back({entry.second, entry.second->getPosition()});
    auto player = mObjects.find("player");
    if (player != mObjects.end())
        targets.push_back({player->second.get(), player->second->getPosition()});
}

void Level::damage(const void* object, int power)
{
    // Every target collect() gives is one of the level's objects.
    const_cast<GameObject*>(static_cast<const GameObject*>(object))->damage(power);
}

bool Level::isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, ObstructedMask);
}

bool Level::isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, GraphLinkMask);
}

bool Level::isTurretViewObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    return isObstructed(a, b, TurretViewMask);
}

bool Level::isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b, int mask) const
{
    Ogre::Vector3 direction = b - a;
    const float length = direction.length();
    if (length <= 0.0001f || !mPhysicsScene)
        return false;
    direction /= length;
    FilteredRaycast ray(mask, a, direction, length, Physics::RayCastType::All, mPhysicsScene);
    return ray.castShape(Physics::ActorFilter::All) && !ray.getHits().empty();
}

// ---------------------------------------------------------------------------------------
// Lights

void Level::createLights()
{
    const std::string file = mFolder + "/lights.xml";
    TiXmlDocument doc;
    applyLights(loadLevelXml(doc, file, "Can't load object file \"" + file + "\""), true);
}

void Level::reloadLights()
{
    requireScene();
    const std::string file = mFolder + "/lights.xml";
    TiXmlDocument doc;
    applyLights(loadXmlRoot(doc, file), false);
}

void Level::applyLights(const TiXmlElement& root, bool create)
{
    const std::string file = mFolder + "/lights.xml";
    for (const TiXmlElement* element = root.FirstChildElement("light"); element;
         element = element->NextSiblingElement("light"))
    {
        const char* nameText = element->Attribute("name");
        try
        {
            const std::string name = requireAttribute(*element, "name");
            Ogre::Light* light;
            if (create)
            {
                if (mSceneManager->hasLight(name) || mSceneManager->hasSceneNode(name + "_node"))
                    throw GameError("There's already a light named \"" + name + "\"");
                light = mSceneManager->createLight(name);
                mLights.push_back(light);
                // Lights shine along their node's -Z, as cameras look.
                light->setDirection(Ogre::Vector3::NEGATIVE_UNIT_Z);
                mSceneManager->getRootSceneNode()->createChildSceneNode(name + "_node")->attachObject(light);
            }
            else
            {
                const auto found = std::find_if(mLights.begin(), mLights.end(),
                                                [&name](Ogre::Light* l) { return l->getName() == name; });
                if (found == mLights.end())
                    continue; // a light added to the file since the level was loaded
                light = *found;
            }
            Ogre::SceneNode* node = light->getParentSceneNode();

            const char* type = element->Attribute("type");
            if (type && std::string(type) == "omni")
                light->setType(Ogre::Light::LT_POINT);
            else if (type && std::string(type) == "spot")
                light->setType(Ogre::Light::LT_SPOTLIGHT);
            else if (type && std::string(type) == "directional")
                light->setType(Ogre::Light::LT_DIRECTIONAL);
            const char* shadows = element->Attribute("castShadows");
            light->setCastShadows(mLightsCastShadows && shadows && Ogre::StringConverter::parseBool(shadows));

            if (const TiXmlElement* child = element->FirstChildElement("position"))
                node->setPosition(requireVector3Attribute(*child, "value"));
            if (const TiXmlElement* child = element->FirstChildElement("attenuation"))
                light->setAttenuation(
                    requireRealAttribute(*child, "range"), requireRealAttribute(*child, "constant"),
                    requireRealAttribute(*child, "linear"), requireRealAttribute(*child, "quadratic"));
            if (const TiXmlElement* child = element->FirstChildElement("direction"))
            {
                const Ogre::Vector3 direction = requireVector3Attribute(*child, "value");
                if (direction.isZeroLength())
                    throw GameError("\"direction\" element has a zero \"value\"");
                node->setDirection(direction, Ogre::Node::TS_PARENT, Ogre::Vector3::NEGATIVE_UNIT_Z);
            }
            if (const TiXmlElement* child = element->FirstChildElement("colours"))
            {
                light->setDiffuseColour(requireColourAttribute(*child, "diffuse"));
                light->setSpecularColour(requireColourAttribute(*child, "specular"));
            }
            if (const TiXmlElement* child = element->FirstChildElement("spotlight_range"))
                light->setSpotlightRange(Ogre::Radian(requireRealAttribute(*child, "inner_angle")),
                                         Ogre::Radian(requireRealAttribute(*child, "outer_angle")),
                                         requireRealAttribute(*child, "falloff"));
        }
        catch (...)
        {
            rethrowWithPlace(placeOf(file, "light", nameText ? nameText : ""));
        }
    }
}

void Level::destroyLights()
{
    for (Ogre::Light* light : mLights)
    {
        Ogre::SceneNode* node = light->getParentSceneNode();
        mSceneManager->destroyLight(light);
        if (node)
            mSceneManager->destroySceneNode(node);
    }
    mLights.clear();
}

} // namespace Tarvek
