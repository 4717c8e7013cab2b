// The level's navigation graph: waypoints from "graph.xml" joined by edges wherever two
// waypoints see each other (cached in "graph_edges.xml"), and the A* search walking enemies
// plan their way with. Owned by the in-game state's level world; refilled at each level load.
#pragma once
#include <OgreVector.h>

#include <list>
#include <string>
#include <vector>

namespace Tarvek
{

// The level's line-of-sight tests the graph and the planners use (the level implements it).
class NavSight
{
public:
    virtual ~NavSight() = default;
    // Anything solid between a and b (closed doors and breakable objects included).
    virtual bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const = 0;
    // The same without doors and breakable objects: what joins two waypoints for good.
    virtual bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const = 0;
};

struct NavGraphNode
{
    int index = -1; // -1: removed
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct NavGraphEdge
{
    int from = -1;
    int to = -1;
    double cost = 1.0;
};

class NavGraph
{
public:
    // Visibility is tested this high above waypoints and positions (a walker's eyes).
    static constexpr float kSightHeight = 100.0f;

    explicit NavGraph(bool digraph = false) : mDigraph(digraph) {}

    void clear();
    // A node whose index is below the node count replaces that node; any other is appended.
    int addNode(const NavGraphNode& node);
    // Added only between existing nodes and only once; a non-digraph adds the reverse too.
    void addEdge(const NavGraphEdge& edge);

    int getNodeCount() const { return static_cast<int>(mNodes.size()); }
    const NavGraphNode& getNode(int index) const { return mNodes.at(index); }
    const std::list<NavGraphEdge>& getEdges(int index) const { return mEdges.at(index); }

    // Reads "graph.xml" of a level folder (none: an empty graph) and the edges from
    // "graph_edges.xml"; without that file the edges are computed from sight and the file
    // is written as a cache (a failed write only loses the cache). Malformed files throw
    // GameError naming the file and the element.
    void load(const std::string& levelFolder, const NavSight& sight);

    // The nodes from source to target in walking order by A* with the straight-line
    // distance as heuristic; an unreached target gives [target] alone.
    std::vector<int> findPath(int source, int target) const;

private:
    bool mDigraph;
    std::vector<NavGraphNode> mNodes;
    std::vector<std::list<NavGraphEdge>> mEdges;
};

// Plans one walking enemy's way to a point: straight when it sees the point, otherwise
// through the graph, smoothed where corners can be cut. Owned by its enemy.
class PathPlanner
{
public:
    // Waypoints farther than this from a position are never its entry or exit of the graph.
    static constexpr float kMaxNodeDistance = 10000.0f;

    PathPlanner(const NavGraph& graph, const NavSight& sight) : mGraph(graph), mSight(sight) {}

    // Refills path with the points to walk through from `from` to target (target last);
    // false when the graph has no entry near `from` or no exit near target.
    bool createPathToPosition(const Ogre::Vector3& from, const Ogre::Vector3& target,
                              std::vector<Ogre::Vector3>& path);
    // The nearest node seen from position within kMaxNodeDistance, or -1.
    int getClosestNodeToPosition(const Ogre::Vector3& position) const;
    const Ogre::Vector3& getDestination() const { return mDestination; }

private:
    bool sees(const Ogre::Vector3& a, const Ogre::Vector3& b) const;

    const NavGraph& mGraph;
    const NavSight& mSight;
    Ogre::Vector3 mDestination = Ogre::Vector3::ZERO;
};

} // namespace Tarvek
