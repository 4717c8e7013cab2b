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
        EXPECT_FLOAT_EQ(a.y, NavGraph::kSightHeight);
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
    NavGraph graph;
};

} // namespace

TEST_F(NavGraphTest, EdgesJoinWaypointsThatSeeEachOtherAndAreCachedInOrder)
{
    graph.load(folderName(), plan);
    ASSERT_EQ(graph.getNodeCount(), 5);
    EXPECT_EQ(graph.getEdges(0).size(), 1u); // the wall hides 2, 3 and 4
    EXPECT_EQ(graph.getEdges(1).size(), 3u); // 0, and over the wall's end to 2 and 4
    const std::string cache = TestFiles::readAll(folder.path / "graph_edges.xml");
    EXPECT_NE(cache.find("<edge node1=\"0\" node2=\"1\" />"), std::string::npos);
    EXPECT_EQ(cache.find("node1=\"0\" node2=\"3\""), std::string::npos);

    // A second load reads the cache and asks no sight question.
    plan.tests = 0;
    NavGraph again;
    again.load(folderName(), plan);
    EXPECT_EQ(plan.tests, 0);
    for (int i = 0; i < graph.getNodeCount(); ++i)
        ASSERT_EQ(again.getEdges(i).size(), graph.getEdges(i).size()) << i;
    std::filesystem::remove(folder.path / "graph_edges.xml");
    again.load(folderName(), plan);
    EXPECT_EQ(TestFiles::readAll(folder.path / "graph_edges.xml"), cache);
}

TEST_F(NavGraphTest, PlansStraightWhenInViewRoundTheWallOtherwiseAndCutsCorners)
{
    graph.load(folderName(), plan);
    PathPlanner planner(graph, plan);
    std::vector<Ogre::Vector3> path;

    plan.tests = 0;
    ASSERT_TRUE(planner.createPathToPosition(at(-300, -200), at(-100, 300), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-100, 300)}));
    EXPECT_EQ(plan.tests, 1);

    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 0), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-300, 700), at(300, 700), at(300, 0)}));
    // From a point that sees round the corner, the first waypoint is skipped.
    ASSERT_TRUE(planner.createPathToPosition(at(-100, 480), at(300, 0), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(300, 700), at(300, 0)}));
    EXPECT_EQ(planner.getDestination(), at(300, 0));
}

TEST_F(NavGraphTest, EntriesMustBeNearAndInSightAndUnconnectedGraphsGoStraightToTheLastNode)
{
    graph.load(folderName(), plan);
    PathPlanner planner(graph, plan);
    std::vector<Ogre::Vector3> path{at(1, 1)};
    // Far beyond the graph: only node 4 is within reach, and it hides behind nothing but is
    // more than 10000 away from the start.
    EXPECT_FALSE(planner.createPathToPosition(at(-30000, 0), at(300, 0), path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(planner.getClosestNodeToPosition(at(9100, 9100)), 4);

    // Cut the graph in two with a wall between the top nodes.
    plan.walls.push_back({{-100, 600}, {-100, 2000}});
    std::filesystem::remove(folder.path / "graph_edges.xml");
    graph.load(folderName(), plan);
    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 0), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(300, 0), at(300, 0)}));
    EXPECT_EQ(graph.findPath(0, 3), (std::vector<int>{3}));
    EXPECT_EQ(graph.findPath(2, 2), (std::vector<int>{2}));
}

TEST_F(NavGraphTest, DoorsJoinWaypointsButBlockPlannedSight)
{
    plan.walls = {{{0, -500}, {0, 500}, true}};
    writeGraph({at(-300, 0), at(300, 0)});
    graph.load(folderName(), plan);
    EXPECT_EQ(graph.getEdges(0).size(), 1u);
    PathPlanner planner(graph, plan);
    std::vector<Ogre::Vector3> path;
    // The way leads through the door, and no corner is cut through it.
    ASSERT_TRUE(planner.createPathToPosition(at(-300, 0), at(300, 100), path));
    EXPECT_EQ(path, (std::vector<Ogre::Vector3>{at(-300, 0), at(300, 0), at(300, 100)}));
}

TEST_F(NavGraphTest, MissingFilesGiveAnEmptyGraphAndBrokenOnesNameTheirPlace)
{
    std::filesystem::remove(folder.path / "graph.xml");
    graph.load(folderName(), plan);
    EXPECT_EQ(graph.getNodeCount(), 0);

    const std::string graphFile = (folder.path / "graph.xml").string();
    const std::string edgesFile = (folder.path / "graph_edges.xml").string();
    const struct
    {
        std::string graph, edges, place;
    } cases[] = {
        {"<graph><node position=\"1 2\"/></graph>", "", graphFile + ", node 0"},
        {"<graph><node/></graph>", "", graphFile + ", node 0"},
        {"<graph><node position=\"0 0 0\"/></graph>", "<edges><edge node1=\"0\" node2=\"5\"/></edges>",
         edgesFile + ", edge 0"},
        {"<graph><node position=\"0 0 0\"/></graph>", "<edges><edge node1=\"x\" node2=\"0\"/></edges>",
         edgesFile + ", edge 0"},
        {"<graph><node", "", graphFile},
    };
    for (const auto& c : cases)
    {
        TestFiles::writeAll(graphFile, c.graph);
        std::filesystem::remove(edgesFile);
        if (!c.edges.empty())
            TestFiles::writeAll(edgesFile, c.edges);
        const std::string error = TestKit::errorOf([&] { graph.load(folderName(), plan); });
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
}
