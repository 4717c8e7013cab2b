#include "ai/NavGraph.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <limits>

namespace Tarvek
{

namespace
{
const Ogre::Vector3 kEyes(0, NavGraph::kSightHeight, 0);
} // namespace

void NavGraph::clear()
{
    mNodes.clear();
    mEdges.clear();
}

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

void NavGraph::addEdge(const NavGraphEdge& edge)
{
    const auto usable = [this](int index)
    { return index >= 0 && index < getNodeCount() && mNodes[index].index != -1; };
    if (!usable(edge.from) || !usable(edge.to))
        return;
    const auto addOnce = [this](const NavGraphEdge& e)
    {
        std::list<NavGraphEdge>& edges = mEdges[e.from];
        if (std::none_of(edges.begin(), edges.end(), [&](const NavGraphEdge& o) { return o.to == e.to; }))
            edges.push_back(e);
    };
    addOnce(edge);
    if (!mDigraph)
        addOnce({edge.to, edge.from, edge.cost});
}

void NavGraph::load(const std::string& levelFolder, const NavSight& sight)
{
    clear();
    const std::string graphFile = levelFolder + "/graph.xml";
    if (!FileUtil::fileExists(graphFile))
        return;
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

    const std::string edgesFile = levelFolder + "/graph_edges.xml";
    if (FileUtil::fileExists(edgesFile))
    {
        TiXmlDocument edgesDoc;
        const TiXmlElement& edges = loadXmlRoot(edgesDoc, edgesFile);
        int e = 0;
        for (const TiXmlElement* edge = edges.FirstChildElement("edge"); edge;
             edge = edge->NextSiblingElement("edge"), ++e)
        {
            try
            {
                const int from = requireIntAttribute(*edge, "node1");
                const int to = requireIntAttribute(*edge, "node2");
                if (from < 0 || to < 0 || from >= getNodeCount() || to >= getNodeCount())
                    throw GameError("The edge joins a node graph.xml does not have");
                addEdge({from, to, 1.0});
            }
            catch (const GameError&)
            {
                rethrowWithPlace(edgesFile + ", edge " + std::to_string(e));
            }
        }
        return;
    }

    TiXmlDocument cache;
    cache.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("edges");
    cache.LinkEndChild(root);
    for (int i = 0; i < getNodeCount(); ++i)
        for (int j = i + 1; j < getNodeCount(); ++j)
            if (!sight.isGraphLinkObstructed(mNodes[i].position + kEyes, mNodes[j].position + kEyes))
            {
                addEdge({i, j, 1.0});
                auto* edge = new TiXmlElement("edge");
                edge->SetAttribute("node1", i);
                edge->SetAttribute("node2", j);
                root->LinkEndChild(edge);
            }
    try
    {
        FileUtil::saveXmlAtomically(cache, edgesFile);
    }
    catch (const GameError&)
    {
        // Only a cache: a read-only data folder computes the edges again next time.
    }
}

std::vector<int> NavGraph::findPath(int source, int target) const
{
    const int count = getNodeCount();
    if (source < 0 || target < 0 || source >= count || target >= count)
        return {};
    std::vector<double> g(count, 0.0), f(count, 0.0);
    std::vector<const NavGraphEdge*> tree(count, nullptr), frontier(count, nullptr);
    std::vector<char> open(count, 0);
    const NavGraphEdge start{source, source, 0.0};
    frontier[source] = &start;
    open[source] = 1;
    int openCount = 1;

    while (openCount > 0)
    {
        int n = -1;
        for (int i = 0; i < count; ++i)
            if (open[i] && (n == -1 || f[i] < f[n]))
                n = i;
        open[n] = 0;
        --openCount;
        tree[n] = frontier[n];
        if (n == target)
            break;
        for (const NavGraphEdge& e : mEdges[n])
        {
            const double h = mNodes[target].position.distance(mNodes[e.to].position);
            const double cost = g[n] + e.cost;
            if (!frontier[e.to])
            {
                f[e.to] = cost + h;
                g[e.to] = cost;
                frontier[e.to] = &e;
                open[e.to] = 1;
                ++openCount;
            }
            else if (cost < g[e.to] && !tree[e.to])
            {
                f[e.to] = cost + h;
                g[e.to] = cost;
                frontier[e.to] = &e;
            }
        }
    }

    std::vector<int> path{target};
    for (int node = target; node != source && tree[node] && tree[node]->from != node;)
    {
        node = tree[node]->from;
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
    return !mSight.isObstructed(a + kEyes, b + kEyes);
}

int PathPlanner::getClosestNodeToPosition(const Ogre::Vector3& position) const
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < mGraph.getNodeCount(); ++i)
    {
        const NavGraphNode& node = mGraph.getNode(i);
        if (node.index == -1)
            continue;
        const float d = node.position.squaredDistance(position);
        if (d <= kMaxNodeDistance * kMaxNodeDistance && d < bestDistance && sees(node.position, position))
        {
            best = i;
            bestDistance = d;
        }
    }
    return best;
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

    path.push_back(from);
    for (int node : mGraph.findPath(entry, exit))
        path.push_back(mGraph.getNode(node).position);
    path.push_back(target);

    // Cut corners: from each point, skip to the farthest later point it sees.
    if (path.size() > 2)
        for (size_t a = 0; a + 1 < path.size(); ++a)
            for (size_t b = a + 2; b < path.size(); ++b)
                if (sees(path[a], path[b]))
                {
                    path.erase(path.begin() + static_cast<long>(a) + 1, path.begin() + static_cast<long>(b));
                    b = a + 1;
                }
    path.erase(path.begin());
    return true;
}

} // namespace Tarvek
