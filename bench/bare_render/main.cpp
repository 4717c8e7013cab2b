// The yardstick for the game's frame time: the same level rendered by Ogre alone, with the
// game's configuration (render system, video mode, shadows), its lights, terrain and
// decoration meshes, from a given camera pose, without the game's logic, physics steps,
// sound or GUI. Run in a game folder:
//   zelvane_bare_render LEVEL FRAMES X Y Z QW QX QY QZ NEAR FAR FOVY
// (the pose as `zelvane --log-camera` prints it). Prints "median_ms <t>", the median time
// of one frame (window messages and Ogre's whole frame). The level's objects are not
// created: give it a level whose "objects.xml" is empty, and, as "standins.xml", the object
// list to stand in for: each entry becomes an entity of its blueprint's mesh at its pose,
// and the player also gets its light ("player_light.xml").
#include "app/Config.h"
#include "app/OgreSetUp.h"
#include "app/Startup.h"
#include "core/DataPath.h"
#include "core/LevelContext.h"
#include "core/DataError.h"
#include "data/MeshManager.h"
#include "data/PropertySet.h"
#include "data/ObjectTypeManager.h"
#include "physics/World.h"
#include "player/PlayerLight.h"
#include "world/Level.h"

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

using namespace Tarvek;

namespace
{
// The "meshName" of every blueprint.
std::map<std::string, std::string> blueprintMeshes()
{
    std::map<std::string, std::string> meshes;
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, dataPath("/levels/object_types.xml"));
    for (const TiXmlElement* type = root.FirstChildElement("type"); type;
         type = type->NextSiblingElement("type"))
        if (type->FirstChildElement("property_set"))
        {
            const PropertySet properties = PropertySet::fromChildOf(*type);
            if (properties.has("meshName"))
                meshes[requireAttribute(*type, "name")] = properties.get("meshName").asString();
        }
    return meshes;
}

void addStandIns(Ogre::SceneManager& scene, const std::string& levelFolder, bool playerLightCastsShadows)
{
    const std::string file = levelFolder + "/standins.xml";
    if (!std::filesystem::exists(file))
        return;
    const std::map<std::string, std::string> meshes = blueprintMeshes();
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, file);
    for (const TiXmlElement* object = root.FirstChildElement("object"); object;
         object = object->NextSiblingElement("object"))
    {
        const std::string name = requireAttribute(*object, "name");
        auto mesh = meshes.find(requireAttribute(*object, "type"));
        if (mesh == meshes.end() || !object->FirstChildElement("property_set"))
            continue;
        const PropertySet properties = PropertySet::fromChildOf(*object);
        Ogre::SceneNode* node = scene.getRootSceneNode()->createChildSceneNode(
            properties.get("position").asVector3(), properties.get("rotation").asQuaternion());
        node->attachObject(scene.createEntity(name, mesh->second));
        if (name == "player")
        {
            TiXmlDocument lightDoc;
            Ogre::Light* light = scene.createLight("player_light");
            light->setType(Ogre::Light::LT_SPOTLIGHT);
            light->setCastShadows(playerLightCastsShadows);
            Ogre::SceneNode* lightNode = node->createChildSceneNode();
            lightNode->attachObject(light);
            readPlayerLight(loadXmlRoot(lightDoc, levelFolder + "/player_light.xml"), *light, *lightNode);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 13)
    {
        std::cerr << "usage: zelvane_bare_render LEVEL FRAMES X Y Z QW QX QY QZ NEAR FAR FOVY\n";
        return 2;
    }
    const std::string levelName = argv[1];
    const int frames = std::atoi(argv[2]);
    float v[10];
    for (int i = 0; i < 10; ++i)
        v[i] = std::strtof(argv[3 + i], nullptr);
    try
    {
        const ConfigValues config = ConfigFile::load("config.xml").readValues();
        auto* logs = new Ogre::LogManager();
        logs->createLog("bare_render.log", true, false, false);
        Ogre::Root root("", "", "");
        for (const std::string& plugin : readPluginList("plugins.cfg"))
            root.loadPlugin(plugin);
        Ogre::RenderWindow* window = openRenderWindow(root, config, "bare render");
        OgreBites::WindowEventUtilities::_addRenderWindow(window);

        Ogre::SceneManager* scene = root.createSceneManager();
        applySceneLook(*scene, config);
        Ogre::Camera* camera = scene->createCamera("MainCamera");
        Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        cameraNode->setPosition(v[0], v[1], v[2]);
        cameraNode->setOrientation(Ogre::Quaternion(v[3], v[4], v[5], v[6]));
        camera->setNearClipDistance(v[7]);
        camera->setFarClipDistance(v[8]);
        camera->setFOVy(Ogre::Degree(v[9]));
        Ogre::Viewport* viewport = window->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
        camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                               Ogre::Real(viewport->getActualHeight()));

        addResourceLocations("resources_DEMO.xml");

        double median = 0;
        {
            Physics::World world;
            Physics::Scene* physicsScene = world.createScene("Main", scene, "gravity:0 -980 0, floor:no");
            ObjectTypeManager blueprints;
            MeshManager meshes(*scene, MeshManager::fileOfLevel(levelName));
            LevelContext context{blueprints, meshes, *physicsScene};
            Level level(context, *scene, *physicsScene);
            level.setLightsCastShadows(config.levelLightsCastShadows);
            level.loadNew(levelName);
            addStandIns(*scene, level.getFolder(), config.playerLightCastsShadows);

            std::vector<double> times;
            times.reserve(frames);
            for (int i = 0; i < frames && !window->isClosed(); ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                OgreBites::WindowEventUtilities::messagePump();
                root.renderOneFrame(1.0f / 60.0f);
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            if (times.empty())
                throw std::runtime_error("no frame was rendered");
            std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
            median = times[times.size() / 2];
        }
        OgreBites::WindowEventUtilities::_removeRenderWindow(window);
        std::printf("median_ms %.3f\n", median);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "ERROR: " << e.what() << '\n';
        return 1;
    }
}
