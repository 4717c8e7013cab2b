/*
 * Finds walkable ways through a level. The graph reads its nodes from "graph.xml" and links the
 * pairs that isWalkable accepts; as that takes many sight tests, the links are cached beside it
 * under a fingerprint of the source file. findPath runs A* over the links, and PathPlanner turns
 * its node indices into waypoints for one walker, preferring a straight line and cutting corners.
 * Nodes and edge lists share one index, which stays valid after removeNode because slots are
 * marked with -1 and not erased.
 */
#include "ai/NavGraph.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"

#include <OgreLogManager.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>

namespace Tarvek
{

namespace
{

// Binary mode keeps line ends as they are, so the fingerprint covers the file's exact bytes. A
// file that cannot be opened gives an empty string.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Without a log manager, as in a program that never started Ogre, the message is dropped.
void note(const std::string& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}
} // namespace

// The open list of A*: a binary min-heap of node indices on (F cost, index) with each node's
// place in the heap, so a lowered cost moves its node up in place.
struct NavGraph::Search
{
    // g is the cost from the source and f adds the estimate to the goal. frontier holds the best
    // edge found into a node, null while it is unseen; tree holds the edge it was settled with,
    // null until it is popped.
    std::vector<double> g, f;
    std::vector<const NavGraphEdge*> tree, frontier;
    std::vector<int> heap, place;

    void reset(int count)
    {
        g.assign(count, 0.0);
        f.assign(count, 0.0);
        tree.assign(count, nullptr);
        frontier.assign(count, nullptr);
        place.assign(count, -1);
        heap.clear();
    }
    // Equal costs go to the lower index, so the same graph and endpoints give the same path each
    // time.
    bool before(int a, int b) const { return f[a] < f[b] || (f[a] == f[b] && a < b); }
    // Heap and place change together; a stale place would make a later up start from the wrong
    // slot.
    void swapAt(int i, int j)
    {
        std::swap(heap[i], heap[j]);
        place[heap[i]] = i;
        place[heap[j]] = j;
    }
    // The parent of slot i is (i - 1) / 2, so slots 5 and 6 both compare with slot 2.
    void up(int i)
    {
        while (i > 0 && before(heap[i], heap[(i - 1) / 2]))
        {
            swapAt(i, (i - 1) / 2);
            i = (i - 1) / 2;
        }
    }
    void down(int i)
    {
        const int n = static_cast<int>(heap.size());
        for (;;)
        {
            int best = i;
            for (int child : {2 * i + 1, 2 * i + 2})
                if (child < n && before(heap[child], heap[best]))
                    best = child;
            if (best == i)
                return;
            swapAt(i, best);
            i = best;
        }
    }
    void push(int node)
    {
        heap.push_back(node);
        place[node] = static_cast<int>(heap.size()) - 1;
        up(place[node]);
    }
    // The heap must not be empty. The last node takes the root's slot and sinks to its level; when
    // the popped node was the only one, nothing is left to sink.
    int pop()
    {
        const int top = heap.front();
        swapAt(0, static_cast<int>(heap.size()) - 1);
        heap.pop_back();
        place[top] = -1;
        if (!heap.empty())
            down(0);
        return top;
    }
};

// The way must be clear at two heights, so that a low obstacle blocks it as well as a wall. Ends
// within a step of each other in height pass at once; only steeper ways need the floor probed,
// which is what tells a stair from a ledge.
bool NavGraph::isWalkable(const NavSight& sight, const Ogre::Vector3& a, const Ogre::Vector3& b,
                          bool graphLink)
{
    const auto obstructed = [&](float height)
    {
        const Ogre::Vector3 up(0, height, 0);
        return graphLink ? sight.isGraphLinkObstructed(a + up, b + up) : sight.isObstructed(a + up, b + up);
    };
    if (obstructed(kSightHeight) || obstructed(kKneeHeight))
        return false;
    return std::abs(a.y - b.y) <= kStepHeight || sight.isFloorContinuous(a, b);
}

NavGraph::NavGraph(const NavSight& sight, bool digraph)
    : mSight(sight), mDigraph(digraph), mSearch(std::make_unique<Search>())
{
}

// Defined here because the unique_ptr needs the complete Search to delete it, and the header only
// declares that type.
NavGraph::~NavGraph() = default;

void NavGraph::clear()
{
    mNodes.clear();
    mEdges.clear();
}

// An index already in the graph replaces that node and keeps its edges. Any other index is ignored
// and the node is appended: with 5 nodes, both -1 and 9 become 5.
int NavGraph::addNode(const NavGraphNode& node)
{
    if (node.index >= 0 && node.index < getNodeCount())
    {
        mNodes[node.index] = node;
        return node.index;
    }
    NavGraphNode added = node;
    added.index = getNodeCount();
    mNodes.push_back(added);
    mEdges.emplace_back();
    return added.index;
}

void NavGraph::removeNode(int index)
{
    if (index < 0 || index >= getNodeCount() || mNodes[index].index == -1)
        return;
    // The slot stays, so the indices of the other nodes and the edges naming them remain right.
    mNodes[index].index = -1;
    // In a two-way graph each neighbour holds the twin of an edge, so visiting the neighbours is
    // enough. A digraph may have edges into this node from anywhere, hence the full sweep below.
    for (const NavGraphEdge& edge : mEdges[index])
        mEdges[edge.to].remove_if([index](const NavGraphEdge& e) { return e.to == index; });
    mEdges[index].clear();
    if (mDigraph)
        for (auto& edges : mEdges)
            edges.remove_if([index](const NavGraphEdge& e) { return e.to == index; });
}

void NavGraph::addEdge(const NavGraphEdge& edge)
{
    const auto usable = [this](int index)
    { return index >= 0 && index < getNodeCount() && mNodes[index].index != -1; };
    // Edges to removed or unknown nodes are dropped silently.
    if (!usable(edge.from) || !usable(edge.to))
        return;
    const auto addOnce = [this](const NavGraphEdge& e)
    {
        std::list<NavGraphEdge>& edges = mEdges[e.from];
        // Between the same two nodes the first edge wins, and a later one with another cost
        // changes nothing.
        if (std::none_of(edges.begin(), edges.end(), [&](const NavGraphEdge& o) { return o.to == e.to; }))
            edges.push_back(e);
    };
    addOnce(edge);
    if (!mDigraph)
        addOnce({edge.to, edge.from, edge.cost});
}

std::string NavGraph::fingerprint(int nodeCount, const std::string& graphText)
{
    // FNV-1a over the file's bytes: any edit of "graph.xml" changes it.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : graphText)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    std::ostringstream print;
    // The count is written before the stream turns to hex, so 12 nodes read "12", a space and 16
    // padded digits.
    print << nodeCount << ' ' << std::hex << std::setw(16) << std::setfill('0') << hash;
    return print.str();
}

// Nodes are numbered in file order from 0, and the cache refers to them by these numbers. A bad
// position is reported with the file and the node's number.
std::string NavGraph::loadNodes(const std::string& graphFile)
{
    TiXmlDocument graphDoc;
    const TiXmlElement& graph = loadXmlRoot(graphDoc, graphFile);
    int n = 0;
    for (const TiXmlElement* node = graph.FirstChildElement("node"); node;
         node = node->NextSiblingElement("node"), ++n)
    {
        try
        {
            addNode({-1, requireVector3Attribute(*node, "position")});
        }
        catch (const GameError&)
        {
            rethrowWithPlace(graphFile + ", node " + std::to_string(n));
        }
    }
    return fingerprint(getNodeCount(), readWholeFile(graphFile));
}

// False tells load to compute the edges. The nodes must be loaded already, since each index is
// checked against their count.
bool NavGraph::loadCache(const std::string& edgesFile, const std::string& print)
{
    if (!FileUtil::fileExists(edgesFile))
        return false;
    TiXmlDocument doc;
    if (!FileUtil::loadXml(doc, edgesFile) || !doc.RootElement())
    {
        note("The navigation cache \"" + edgesFile + "\" is unreadable: it is built again");
        return false;
    }
    const TiXmlElement& root = *doc.RootElement();
    const char* stored = root.Attribute("graph");
    // A cache made from other text is refused even when its indices would fit, because the nodes
    // may have moved.
    if (!stored || print != stored)
    {
        note("The navigation cache \"" + edgesFile + "\" belongs to another graph.xml: it is built again");
        return false;
    }
    int e = 0;
    for (const TiXmlElement* edge = root.FirstChildElement("edge"); edge;
         edge = edge->NextSiblingElement("edge"), ++e)
    {
        int from = -1, to = -1;
        if (edge->QueryIntAttribute("node1", &from) != TIXML_SUCCESS ||
            edge->QueryIntAttribute("node2", &to) != TIXML_SUCCESS || from < 0 || to < 0 ||
            from >= getNodeCount() || to >= getNodeCount())
        {
            note("The navigation cache \"" + edgesFile + "\" has a broken edge " + std::to_string(e) +
                 ": it is built again");
            // The edges accepted before the broken one go too, so a refused cache leaves no
            // partial graph.
            for (auto& edges : mEdges)
                edges.clear();
            return false;
        }
        addEdge({from, to, 1.0});
    }
    return true;
}

// Each pair is tested once, and addEdge supplies the way back. The work grows with the square of
// the node count: 100 nodes make 4950 pairs, each with one or more sight tests.
void NavGraph::computeEdges()
{
    for (auto& edges : mEdges)
        edges.clear();
    for (int i = 0; i < getNodeCount(); ++i)
        for (int j = i + 1; j < getNodeCount(); ++j)
            if (isWalkable(mSight, mNodes[i].position, mNodes[j].position, true))
                addEdge({i, j, 1.0});
}

bool NavGraph::writeCache(const std::string& edgesFile, const std::string& print) const
{
    TiXmlDocument cache;
    cache.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("edges");
    root->SetAttribute("graph", print);
    cache.LinkEndChild(root);
    for (int i = 0; i < getNodeCount(); ++i)
        for (const NavGraphEdge& e : mEdges[i])
            if (e.from < e.to)
            {
                auto* edge = new TiXmlElement("edge");
                edge->SetAttribute("node1", e.from);
                edge->SetAttribute("node2", e.to);
                root->LinkEndChild(edge);
            }
    try
    {
        FileUtil::saveXmlAtomically(cache, edgesFile);
        return true;
    }
    catch (const GameError&)
    {
        // Only a cache: a read-only data folder computes the edges again next time.
        return false;
    }
}

// A level without "graph.xml" ends up with an empty graph, in which findPath returns no path. A
// failed cache write is ignored here, as the edges are already in memory.
void NavGraph::load(const std::string& levelFolder)
{
    clear();
    const std::string graphFile = levelFolder + "/graph.xml";
    if (!FileUtil::fileExists(graphFile))
        return;
    const std::string print = loadNodes(graphFile);
    const std::string edgesFile = levelFolder + "/graph_edges.xml";
    if (loadCache(edgesFile, print))
        return;
    computeEdges();
    writeCache(edgesFile, print);
}

// Skips loadCache, so the edges are computed afresh even when the stored cache matches.
bool NavGraph::buildEdgeCache(const std::string& levelFolder)
{
    clear();
    const std::string graphFile = levelFolder + "/graph.xml";
    const std::string print = loadNodes(graphFile);
    computeEdges();
    return writeCache(levelFolder + "/graph_edges.xml", print);
}

// Returns the node indices from source to target, both included, or nothing when either is gone or
// no way exists. Though const, it works in the shared mSearch, so two searches on one graph must
// not overlap.
std::vector<int> NavGraph::findPath(int source, int target) const
{
    const int count = getNodeCount();
    const auto live = [&](int i) { return i >= 0 && i < count && mNodes[i].index != -1; };
    if (!live(source) || !live(target))
        return {};
    Search& s = *mSearch;
    s.reset(count);
    // A loop on the source marks it as seen. The search keeps a pointer to this local, which is
    // valid only during this call; the next reset clears it.
    const NavGraphEdge start{source, source, 0.0};
    s.frontier[source] = &start;
    s.push(source);
    const Ogre::Vector3& goal = mNodes[target].position;

    while (!s.heap.empty())
    {
        const int n = s.pop();
        s.tree[n] = s.frontier[n];
        if (n == target)
            break;
        for (const NavGraphEdge& e : mEdges[n])
        {
            const double g = s.g[n] + e.cost;
            if (!s.frontier[e.to])
            {
                s.g[e.to] = g;
                // Loaded edges cost 1 while the estimate is in world units, so the distance to the
                // goal leads the order: a node 300 away after 5 edges (305) goes before one 400
                // away after 2 (402).
                s.f[e.to] = g + goal.distance(mNodes[e.to].position);
                s.frontier[e.to] = &e;
                s.push(e.to);
            }
            else if (g < s.g[e.to] && !s.tree[e.to])
            {
                // The old f minus the old g is the estimate, so it need not be computed again: f
                // 305 with g 5 becomes 304 when g falls to 4.
                s.f[e.to] = g + (s.f[e.to] - s.g[e.to]);
                s.g[e.to] = g;
                s.frontier[e.to] = &e;
                s.up(s.place[e.to]);
            }
        }
    }
    if (!s.tree[target])
        return {};
    std::vector<int> path{target};
    // Follows the settling edges back to the source, then reverses them. When source and target
    // are the same, the path is that one node.
    for (int node = target; node != source;)
    {
        node = s.tree[node]->from;
        path.push_back(node);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool PathPlanner::sees(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    // Segments too short to hold anything count as clear.
    if (a.squaredDistance(b) <= 0.0001f * 0.0001f)
        return true;
    return NavGraph::isWalkable(mSight, a, b, false);
}

int PathPlanner::getClosestNodeToPosition(const Ogre::Vector3& position) const
{
    // Nearest first (the lower index among equals): the first one in sight is the answer,
    // so sight is tested only until then.
    std::vector<std::pair<float, int>>& candidates = mCandidates;
    candidates.clear();
    for (int i = 0; i < mGraph.getNodeCount(); ++i)
    {
        const NavGraphNode& node = mGraph.getNode(i);
        const float d = node.position.squaredDistance(position);
        // Removed nodes keep their slot and position, so they must be skipped here.
        if (node.index != -1 && d <= kMaxNodeDistance * kMaxNodeDistance)
            candidates.emplace_back(d, i);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [distance, index] : candidates)
        if (sees(mGraph.getNode(index).position, position))
            return index;
    return -1;
}

bool PathPlanner::followPath(const Ogre::Vector3& feet, const Ogre::Vector3& goal, float stillGoodSq,
                             std::vector<Ogre::Vector3>& path, Ogre::Vector3& next)
{
    // Waypoints count as reached within 50 units (compared flat, squared).
    const float arrivedSq = 2500.0f;
    auto flatSq = [](const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return dx * dx + dz * dz;
    };
    // The path is kept while its end is near the goal, which spares a search each frame. With
    // 250000 allowed, a goal that moved 400 from the end (160000) keeps it and one that moved 600
    // (360000) does not.
    if ((path.empty() || flatSq(path.back(), goal) > stillGoodSq) && !createPathToPosition(feet, goal, path))
        path.clear();
    auto reached = path.begin();
    // Stops at the first waypoint not reached, so one further on is kept even if the way passes
    // close to it. When all are reached the call returns false and leaves next untouched.
    while (reached != path.end() && flatSq(feet, *reached) <= arrivedSq)
        ++reached;
    path.erase(path.begin(), reached);
    if (path.empty())
        return false;
    next = path.front();
    return true;
}

bool PathPlanner::createPathToPosition(const Ogre::Vector3& from, const Ogre::Vector3& target,
                                       std::vector<Ogre::Vector3>& path)
{
    path.clear();
    mDestination = target;
    if (sees(from, target))
    {
        path.push_back(target);
        return true;
    }
    const int entry = getClosestNodeToPosition(from);
    const int exit = getClosestNodeToPosition(target);
    if (entry == -1 || exit == -1)
        return false;

    std::vector<int> nodes = mGraph.findPath(entry, exit);
    // No way through the graph: head for the node nearest the target all the same. Walking
    // toward it may bring the target into view or let the walker slide round what is between;
    // standing still behind a wall never does.
    if (nodes.empty())
        nodes.push_back(exit);
    // The start joins the path so that corners can be cut from it too; it is taken off again at
    // the end, as the walker already stands there.
    path.push_back(from);
    for (int node : nodes)
        path.push_back(mGraph.getNode(node).position);
    path.push_back(target);

    // Cut corners: from each point, skip to the farthest later point it sees.
    if (path.size() > 2)
        for (size_t a = 0; a + 1 < path.size(); ++a)
            for (size_t b = a + 2; b < path.size(); ++b)
                if (sees(path[a], path[b]))
                {
                    // With a at 0 and b at 3, points 1 and 2 go and the old point 3 becomes 1.
                    // Setting b to a + 1 lets the loop go on at 2, the point after it.
                    path.erase(path.begin() + static_cast<long>(a) + 1, path.begin() + static_cast<long>(b));
                    b = a + 1;
                }
    path.erase(path.begin());
    return true;
}

} // namespace Tarvek
