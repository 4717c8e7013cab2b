#include "ErrorOf.h"
#include "TestFiles.h"
#include "ai/NavGraph.h"

#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// Walls as segments on the floor plane; doors block sight but not graph links.
struct FloorPlan : NavSight
{
    struct Wall
    {
        Ogre::Vector2 a, b;
        bool door = false;
    };
    std::vector<Wall> walls;
    mutable int tests = 0;

    static bool crosses(const Ogre::Vector2& p, const Ogre::Vector2& q, const Wall& w)
    {
        const auto side = [](const Ogre::Vector2& a, const Ogre::Vector2& b, const Ogre::Vector2& c)
        { return (b - a).crossProduct(c - a); };
        return side(p, q, w.a) * side(p, q, w.b) < 0 && side(w.a, w.b, p) * side(w.a, w.b, q) < 0;
    }
    bool blocked(const Ogre::Vector3& a, const Ogre::Vector3& b, bool doors) const
    {
        ++tests;
        EXPECT_TRUE(a.y == NavGraph::kSightHeight || a.y == NavGraph::kKneeHeight) << a.y;
        const Ogre::Vector2 p(a.x, a.z), q(b.x, b.z);
        return std::any_of(walls.begin(), walls.end(),
                           [&](const Wall& w) { return (doors || !w.door) && crosses(p, q, w); });
    }
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        return blocked(a, b, true);
    }
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        return blocked(a, b, false);
    }
};

Ogre::Vector3 at(float x, float z)
{
    return {x, 0, z};
}

// A wall along x = 0 from z = -500 to 500; waypoints round its north end.
struct NavGraphTest : testing::Test
{
    NavGraphTest()
    {
        plan.walls.push_back({{0, -500}, {0, 500}});
        writeGraph({at(-300, 0), at(-300, 700), at(300, 700), at(300, 0), at(9000, 9000)});
    }
    void writeGraph(const std::vector<Ogre::Vector3>& nodes)
    {
        std::string text = "<graph>";
        for (const auto& n : nodes)
            text += "<node position=\"" + std::to_string(n.x) + " 0 " + std::to_string(n.z) + "\"/>";
        TestFiles::writeAll(folder.path / "graph.xml", text + "</graph>");
    }
    std::string folderName() const { return folder.path.string(); }

    TestFiles::TempDir folder{"zelvane_navgraph"};
    FloorPlan plan;
    NavGraph graph{plan};
};

} // namespace

TEST_F(NavGraphTest, EdgesJoinWaypointsThatSeeEachOtherAndAreCachedInOrder)
{
    graph.load(folderName());
    ASSERT_EQ(graph.getNodeCount(), 5);
    EXPECT_EQ(graph.getEdges(0).size(), 1u); // the wall hides 2, 3 and 4
    EXPECT_EQ(graph.getEdges(1).size(), 3u); // 0, and over the wall's end to 2 and 4
    std::vector<size_t> edgeCounts;
    for (int i = 0; i < graph.getNodeCount(); ++i)
        edgeCounts.push_back(graph.getEdges(i).size());
    const std::string cache = TestFiles::readAll(folder.path / "graph_edges.xml");
    EXPECT_NE(cache.find("<edge node1=\"0\" node2=\"1\" />"), std::string::npos);
    EXPECT_EQ(cache.find("node1=\"0\" node2=\"3\""), std::string::npos);

    // A second load reads the cache and asks no sight question.
    plan.tests = 0;
    graph.load(folderName());
    EXPECT_EQ(plan.tests, 0);
    for (int i = 0; i < graph.getNodeCount(); ++i)
        ASSERT_EQ(graph.getEdges(i).size(), edgeCounts[i]) << i;
    std::filesystem::remove(folder.path / "graph_edges.xml");
    graph.load(folderName());
    EXPECT_EQ(TestFiles::readAll(folder.path / "graph_edges.xml"), cache);
}

TEST_F(NavGraphTest, AStaleOrBrokenCacheIsBuiltAgainNeverTrusted)
{
    graph.load(folderName());
    const std::string edgesFile = (folder.path / "graph_edges.xml").string();
    const std::string cache = TestFiles::readAll(edgesFile);
    const auto edgeCount = [this]
    {
        size_t count = 0;
        for (int i = 0; i < graph.getNodeCount(); ++i)
            count += graph.getEdges(i).size();
        return count;
    };
    const size_t edges = edgeCount();
    const struct
    {
        const char* what;
        std::string text;
    } broken[] = {
        {"truncated", cache.substr(0, cache.size() / 2)},
        {"without a fingerprint", "<edges><edge node1=\"0\" node2=\"3\"/></edges>"},
        {"an index out of range",
         std::string(cache).replace(cache.find("</edges>"), 0, "<edge node1=\"0\" node2=\"77\"/>")},
        {"an index that is no number",
         std::string(cache).replace(cache.find("</edges>"), 0, "<edge node1=\"x\" node2=\"1\"/>")},
        {"empty", ""},
    };
    for (const auto& c : broken)
    {
        TestFiles::writeAll(edgesFile, c.text);
        plan.tests = 0;
        graph.load(folderName());
        EXPECT_GT(plan.tests, 0) << c.what;
        EXPECT_EQ(edgeCount(), edges) << c.what;
        EXPECT_EQ(TestFiles::readAll(edgesFile), cache) << c.what;
    }

    // Moving a waypoint (same node count) makes the cache stale: node 1 no longer sees 2.
    writeGraph({at(-300, 0), at(-300, -700), at(300, 700), at(300, 0), at(9000, 9000)});
    graph.load(folderName());
    EXPECT_EQ(graph.getEdges(1).size(), 1u);
    EXPECT_NE(TestFiles::readAll(edgesFile), cache);
}

TEST_F(NavGraphTest, PlansStraightWhenInViewRoundTheWallOtherwiseAndCutsCorners)
{
    graph.load(folderName());
    PathPlanner planner(graph);
    std::vector<Ogre::Vector3> path;

    plan.tests = 0;
    ASSERT_TRUE(planner.createPathToPosition(at(-300, -200), at(-100, 300), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-100, 300)}));
    EXPECT_EQ(plan.tests, 2); // the eyes' line and the knees' line

    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 0), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-300, 700), at(300, 700), at(300, 0)}));
    // From a point that sees round the corner, the first waypoint is skipped.
    ASSERT_TRUE(planner.createPathToPosition(at(-100, 480), at(300, 0), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(300, 700), at(300, 0)}));
    EXPECT_EQ(planner.getDestination(), at(300, 0));
}

TEST_F(NavGraphTest, EntriesMustBeNearAndInSightAndUnconnectedGraphsLeadStraightToTheTargetsNode)
{
    graph.load(folderName());
    PathPlanner planner(graph);
    std::vector<Ogre::Vector3> path{at(1, 1)};
    // Far beyond the graph: only node 4 is within reach, and it hides behind nothing but is
    // more than 10000 away from the start.
    EXPECT_FALSE(planner.createPathToPosition(at(-30000, 0), at(300, 0), path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(planner.getClosestNodeToPosition(at(9100, 9100)), 4);

    // Cut the graph in two with a wall between the top nodes.
    plan.walls.push_back({{-100, 600}, {-100, 2000}});
    std::filesystem::remove(folder.path / "graph_edges.xml");
    graph.load(folderName());
    path = {at(1, 1)};
    EXPECT_TRUE(graph.findPath(0, 3).empty());
    // The node nearest the target, then the target.
    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 50), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(300, 0), at(300, 50)}));
    EXPECT_EQ(graph.findPath(2, 2), (std::vector<int>{2}));
}

TEST_F(NavGraphTest, DoorsJoinWaypointsButBlockPlannedSight)
{
    plan.walls = {{{0, -500}, {0, 500}, true}};
    writeGraph({at(-300, 0), at(300, 0)});
    graph.load(folderName());
    EXPECT_EQ(graph.getEdges(0).size(), 1u);
    PathPlanner planner(graph);
    std::vector<Ogre::Vector3> path;
    // The way leads through the door, and no corner is cut through it.
    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 100), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-300, 0), at(300, 0), at(300, 100)}));
}

TEST_F(NavGraphTest, MissingFilesGiveAnEmptyGraphAndBrokenOnesNameTheirPlace)
{
    std::filesystem::remove(folder.path / "graph.xml");
    graph.load(folderName());
    EXPECT_EQ(graph.getNodeCount(), 0);

    const std::string graphFile = (folder.path / "graph.xml").string();
    const std::string edgesFile = (folder.path / "graph_edges.xml").string();
    const struct
    {
        std::string graph, edges, place;
    } cases[] = {
        {"<graph><node position=\"1 2\"/></graph>", "", graphFile + ", node 0"},
        {"<graph><node/></graph>", "", graphFile + ", node 0"},
        {"<graph><node", "", graphFile},
    };
    for (const auto& c : cases)
    {
        TestFiles::writeAll(graphFile, c.graph);
        std::filesystem::remove(edgesFile);
        if (!c.edges.empty())
            TestFiles::writeAll(edgesFile, c.edges);
        const std::string error = TestKit::errorOf([&] { graph.load(folderName()); });
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
}

namespace
{

// A graph given as a table: node positions on the floor and the edges between them.
struct GraphTable
{
    std::vector<Ogre::Vector3> nodes;
    std::vector<std::pair<int, int>> edges;
};

} // namespace

TEST(NavGraphSearch, FindsTheWayOnSmallTables)
{
    FloorPlan open;
    // A square 0-1-2-3 with a long detour 0-4-2 and a lone node 5.
    const GraphTable square{{at(0, 0), at(100, 0), at(100, 100), at(0, 100), at(-500, 50), at(900, 900)},
                            {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}}};
    // Two ways of equal length and equal heuristic (mirror images): the lower node index wins.
    const GraphTable diamond{{at(0, 0), at(100, -100), at(100, 100), at(200, 0)},
                             {{0, 2}, {0, 1}, {2, 3}, {1, 3}}};
    const struct
    {
        const char* what;
        const GraphTable& table;
        int from, to;
        std::vector<int> removed;
        std::vector<int> path;
    } cases[] = {
        {"a neighbour", square, 0, 1, {}, {0, 1}},
        {"the corner opposite", square, 0, 2, {}, {0, 1, 2}},
        {"itself", square, 3, 3, {}, {3}},
        {"round a removed node", square, 0, 2, {1}, {0, 3, 2}},
        {"the detour when both short ways are gone", square, 0, 2, {1, 3}, {0, 4, 2}},
        {"a node without edges cannot be reached", square, 0, 5, {}, {}},
        {"a removed target cannot be reached", square, 0, 1, {1}, {}},
        {"a removed start finds nothing", square, 1, 2, {1}, {}},
        {"nodes outside the graph", square, 0, 17, {}, {}},
        {"ties go to the lower index", diamond, 0, 3, {}, {0, 1, 3}},
    };
    for (const auto& c : cases)
    {
        NavGraph graph(open);
        for (const Ogre::Vector3& position : c.table.nodes)
            graph.addNode({-1, position});
        for (const auto& [a, b] : c.table.edges)
            graph.addEdge({a, b, 1.0});
        for (int node : c.removed)
            graph.removeNode(node);
        EXPECT_EQ(graph.findPath(c.from, c.to), c.path) << c.what;
        for (int node : c.removed)
            EXPECT_TRUE(graph.getEdges(node).empty()) << c.what;
    }
}

TEST(NavGraphSearch, SmoothingCutsTheCornersOfACorridorButNotThroughItsWalls)
{
    // An L-shaped corridor 200 wide: east along z in [-100, 100] to x = 1000, then north
    // (toward -z) along x in [800, 1000].
    FloorPlan corridor;
    corridor.walls = {{{-100, -100}, {800, -100}},
                      {{800, -100}, {800, -2000}},
                      {{-100, 100}, {1000, 100}},
                      {{1000, 100}, {1000, -2000}}};
    NavGraph graph(corridor);
    for (const Ogre::Vector3& p : {at(0, 0), at(400, 0), at(900, 0), at(900, -800), at(900, -1600)})
        graph.addNode({-1, p});
    for (int i = 0; i + 1 < graph.getNodeCount(); ++i)
        graph.addEdge({i, i + 1, 1.0});
    PathPlanner planner(graph);
    std::vector<Ogre::Vector3> path;
    ASSERT_TRUE(planner.createPathToPosition(at(10, 0), at(900, -1700), path));
    // The straight waypoints are skipped; the corner stays, and the way ends at the target.
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(900, 0), at(900, -1700)}));
}

TEST(NavGraphSearch, PlansFromRealHeights)
{
    // The planner tests sight from the real positions (a gallery 300 above the floor), each
    // raised by the eyes' and the knees' heights.
    struct Heights : NavSight
    {
        mutable std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> asked;
        bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
        {
            asked.emplace_back(a, b);
            return false;
        }
        bool isGraphLinkObstructed(const Ogre::Vector3&, const Ogre::Vector3&) const override
        {
            return false;
        }
    } heights;
    NavGraph graph(heights);
    PathPlanner planner(graph);
    std::vector<Ogre::Vector3> path;
    ASSERT_TRUE(planner.createPathToPosition({0, 300, 0}, {500, 0, 0}, path));
    ASSERT_EQ(heights.asked.size(), 2u);
    EXPECT_EQ(heights.asked[0].first, Ogre::Vector3(0, 300 + NavGraph::kSightHeight, 0));
    EXPECT_EQ(heights.asked[0].second, Ogre::Vector3(500, NavGraph::kSightHeight, 0));
    EXPECT_EQ(heights.asked[1].first, Ogre::Vector3(0, 300 + NavGraph::kKneeHeight, 0));
    EXPECT_EQ(heights.asked[1].second, Ogre::Vector3(500, NavGraph::kKneeHeight, 0));
}
