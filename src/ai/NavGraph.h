// The level's navigation graph: waypoints from "graph.xml" joined by edges wherever two
// waypoints see each other (cached in "graph_edges.xml"), and the A* search walking enemies
// plan their way with. Owned by the in-game state's level world; refilled at each level load.
#pragma once
#include "core/Singleton.h"
#include <OgreVector.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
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
    // Whether the floor runs on without a drop or a wall higher than a step between two
    // feet positions at different heights (a stair or a ramp, not the edge of a raised
    // floor); every floor is whole by default.
    virtual bool isFloorContinuous(const Ogre::Vector3& a, const Ogre::Vector3& b) const
    {
        (void)a;
        (void)b;
        return true;
    }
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
    NavGraph(const NavGraph&) = delete;
    NavGraph& operator=(const NavGraph&) = delete;
    // Visibility is tested this high above waypoints and positions (a walker's eyes)...
    static constexpr float kSightHeight = 100.0f;
    // ...and, for a way to walk straight, this high too (its knees): a raised floor's edge
    // or a low wall hides nothing from the eyes but cannot be walked through.
    static constexpr float kKneeHeight = 30.0f;

    // Feet positions closer in height than this stand on the same floor.
    static constexpr float kStepHeight = 20.0f;

    // A walker can go straight from one feet position to the other: the eyes' and the knees'
    // lines are clear (of what links waypoints, or of everything solid) and, between
    // different heights, the floor runs on.
    static bool isWalkable(const NavSight& sight, const Ogre::Vector3& a, const Ogre::Vector3& b,
                           bool graphLink);

    // The graph of a level whose sight tests are `sight` (not owned; it outlives the graph).
    explicit NavGraph(const NavSight& sight, bool digraph = false);
    ~NavGraph();

    void clear();
    // A node whose index is below the node count replaces that node; any other is appended.
    int addNode(const NavGraphNode& node);
    // Marks a node removed and drops every edge to or from it.
    void removeNode(int index);
    // Added only between existing nodes and only once; a non-digraph adds the reverse too.
    void addEdge(const NavGraphEdge& edge);

    int getNodeCount() const { return static_cast<int>(mNodes.size()); }
    const NavGraphNode& getNode(int index) const { return mNodes.at(index); }
    const std::list<NavGraphEdge>& getEdges(int index) const { return mEdges.at(index); }
    const NavSight& getSight() const { return mSight; }

    // Reads "graph.xml" of a level folder (none: an empty graph; malformed: GameError naming
    // the file and the node) and the edges from its cache "graph_edges.xml". The cache is
    // used only when it carries the fingerprint of this "graph.xml" and reads whole; otherwise
    // (missing, stale, truncated, an index out of range) the edges are computed from sight and
    // the cache is written anew, atomically (a failed write only loses the cache).
    void load(const std::string& levelFolder);
    // Computes the edges of "graph.xml" from sight and writes the cache; false when the write
    // failed (the edges are in the graph either way).
    bool buildEdgeCache(const std::string& levelFolder);

    // The fingerprint of a "graph.xml" text the cache must carry: node count and text hash.
    static std::string fingerprint(int nodeCount, const std::string& graphText);

    // The nodes from source to target in walking order by A* with the straight-line distance
    // as heuristic (ties go to the lower node index); empty when the target cannot be reached
    // or either end is not a live node.
    std::vector<int> findPath(int source, int target) const;

private:
    // Reads the nodes; returns the fingerprint of the file read.
    std::string loadNodes(const std::string& graphFile);
    // The edges of a cache carrying `print`; false (and no edges) when it cannot be used.
    bool loadCache(const std::string& edgesFile, const std::string& print);
    void computeEdges();
    bool writeCache(const std::string& edgesFile, const std::string& print) const;

    const NavSight& mSight;
    bool mDigraph;
    std::vector<NavGraphNode> mNodes;
    std::vector<std::list<NavGraphEdge>> mEdges;
    // The search's work arrays, kept between searches so that planning allocates nothing.
    struct Search;
    mutable std::unique_ptr<Search> mSearch;
};

// Plans one walking enemy's way to a point: straight when it sees the point, otherwise
// through the graph, smoothed where corners can be cut. Owned by its enemy.
class PathPlanner
{
public:
    // Waypoints farther than this from a position are never its entry or exit of the graph.
    static constexpr float kMaxNodeDistance = 10000.0f;

    explicit PathPlanner(const NavGraph& graph) : mGraph(graph), mSight(graph.getSight()) {}

    // Refills path with the points to walk through from `from` to target (target last);
    // false (and an empty path) when the graph has no entry near `from` or no exit near target.
    // When the graph does not join entry and exit, the path leads straight to the exit node
    // and on to the target. Positions are real feet positions; the straight ways between
    // them are tested at the eyes' and the knees' heights above them.
    bool createPathToPosition(const Ogre::Vector3& from, const Ogre::Vector3& target,
                              std::vector<Ogre::Vector3>& path);
    // Keeps `path` leading from `feet` to `goal` as a walker follows it: plans anew when it is
    // empty or its end lies more than √stillGoodSq from the goal (flat), drops the waypoints
    // within 50 units of the feet; the next waypoint into `next`, false when none is left.
    bool followPath(const Ogre::Vector3& feet, const Ogre::Vector3& goal, float stillGoodSq,
                    std::vector<Ogre::Vector3>& path, Ogre::Vector3& next);
    // The nearest node seen from position within kMaxNodeDistance, or -1.
    int getClosestNodeToPosition(const Ogre::Vector3& position) const;
    const Ogre::Vector3& getDestination() const { return mDestination; }

private:
    bool sees(const Ogre::Vector3& a, const Ogre::Vector3& b) const;

    const NavGraph& mGraph;
    const NavSight& mSight;
    Ogre::Vector3 mDestination = Ogre::Vector3::ZERO;
    // The nodes within reach of a position by distance, kept between calls.
    mutable std::vector<std::pair<float, int>> mCandidates;
};

} // namespace Tarvek
