// navcache: computes the navigation graph's edge cache ("graph_edges.xml") of shipped levels
// at build time, so that the first run of a level does not wait for its sight tests.
// Usage: zelvane_navcache <data folder> <level>...
// Each level's terrain is loaded into a physics scene without a window; the edges are the
// game's own (NavGraph::buildEdgeCache), fingerprinted with the level's "graph.xml".
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "physics/World.h"
#include "world/Level.h"
#include "world/Terrain.h"
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <tinyxml.h>
#include <iostream>
#include <memory>

using namespace Tarvek;

namespace
{

int buildCache(const std::string& dataFolder, const std::string& name, Ogre::SceneManager& sceneManager)
{
    const std::string folder = dataFolder + "/levels/" + name;
    const std::string levelFile = folder + "/level.xml";
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, levelFile);
    const TiXmlElement* terrainElement = root.FirstChildElement("terrain");
    if (!terrainElement)
        throw GameError("\"" + levelFile + "\" has no \"terrain\" element");
    Physics::World world;
    Physics::Scene* scene = world.createScene("Main", &sceneManager, "gravity:0 -980 0, floor:no");
    int edges = 0;
    {
        LevelContext context{*scene};
        Level level(context, sceneManager, *scene);
        Terrain terrain(*terrainElement, sceneManager, *scene, levelFile);
        LevelSight sight(context);
        NavGraph graph(sight);
        if (!graph.buildEdgeCache(folder))
            throw GameError("Can't write \"" + folder + "/graph_edges.xml\"");
        for (int i = 0; i < graph.getNodeCount(); ++i)
            edges += static_cast<int>(graph.getEdges(i).size());
        std::cout << name << ": " << graph.getNodeCount() << " waypoints, " << edges / 2 << " edges\n";
    }
    world.destroyScene("Main");
    return edges;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: zelvane_navcache <data folder> <level>...\n";
        return 2;
    }
    try
    {
        Ogre::LogManager logs;
        logs.createLog("navcache", true, false, true);
        Ogre::Root root("", "", "");
        auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        resources.addResourceLocation(std::string(argv[1]) + "/meshes", "FileSystem", "navcache");
        resources.initialiseResourceGroup("navcache");
        Ogre::SceneManager* sceneManager = root.createSceneManager();
        for (int i = 2; i < argc; ++i)
            buildCache(argv[1], argv[i], *sceneManager);
        root.destroySceneManager(sceneManager);
        // The meshes' buffers go before the buffer manager, which goes before the root.
        Ogre::MeshManager::getSingleton().removeAll();
        buffers.reset();
    }
    catch (const std::exception& e)
    {
        std::cerr << "ERROR: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
