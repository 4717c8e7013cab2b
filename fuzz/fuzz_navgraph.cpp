// A level's navigation graph ("graph.xml"): read, its edges computed and cached, the cache
// read back, and a path searched across it.
#include "FuzzInput.h"
#include "ai/NavGraph.h"

namespace
{

// Waypoints see each other within a short distance: enough to give the graph edges.
struct NearSight : Tarvek::NavSight
{
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        return a.squaredDistance(b) > 600.0f * 600.0f;
    }
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        return isObstructed(a, b);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::writeInput(data, size, "level/graph.xml");
    const std::string folder = path.substr(0, path.rfind('/'));
    std::remove((folder + "/graph_edges.xml").c_str());
    NearSight sight;
    for (int pass = 0; pass < 2; ++pass)
    {
        Fuzz::load(
            [&]
            {
                Tarvek::NavGraph graph(sight);
                graph.load(folder);
                if (graph.getNodeCount() > 1)
                    graph.findPath(0, graph.getNodeCount() - 1);
            });
    }
    return 0;
}
