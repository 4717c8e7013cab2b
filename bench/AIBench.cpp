// The enemies' thinking, measured without a window:
// - AStarAgainstBoost: our A* against boost::astar_search (same graph, same start and goal
//   pairs, the same straight-line heuristic) on level01's graph and on a 100 × 100 grid with
//   walls; counters: our and Boost's µs per search and their ratio (goal: at most 1.0).
// - PlanningOnLevel01: 1000 random plans between points near level01's waypoints, on the
//   level's real terrain; counters: median and worst µs of CPU per plan, sight rays and floor
//   checks per plan.
// - TwoHundredSoldiers: 200 soldiers spread over level01's graph (half seeking, half
//   shooting the player in the training hall), 1000 frames at a fixed 1/50 s: the level's
//   frame (AI, bullets, effects) and the physics step; counters: ms per frame (goal: 4), its
//   two parts, and the CPU time per frame.
// - MixedEnemies: about 200 machines and soldiers round the player in level01 (60 robots,
//   60 turrets, 40 kamikaze robots, 8 enemy generators releasing up to 48 soldiers), 1000
//   frames at a fixed 1/50 s: ms per frame of the level's frame and the physics step (goal:
//   4) and its CPU time, and the worst frame in which a generator released a soldier (goal:
//   8), in wall and CPU time. The generators stand from the start but are switched on, as
//   a script would, once the level has run 50 frames: the level's first frames, in which
//   every enemy makes its first plans and the new bodies settle, are reported on their own
//   (worst_warm_up_frame_ms) instead of counting as spawn frames.
#include "ai/BasicSoldier.h"
#include "ai/BasicSoldierStates.h"
#include "ai/EnemyGenerator.h"
#include "ai/RobotStates.h"
#include "ai/LevelSight.h"
#include "ai/NavGraph.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/DataError.h"
#include "core/Random.h"
#include "effects/PointGravityAffector.h"
#include "ingame/LevelWorld.h"
#include "physics/World.h"
#include "player/Player.h"
#include "script/GameScript.h"
#include "world/GameCamera.h"
#include "world/Level.h"
#include "world/Terrain.h"
#include "HeadlessOgre.h"
#include "Level01World.h"
#include "script/NoScriptHooks.h"
#include "script/Objectives.h"
#include "core/DataPath.h"
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <tinyxml.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace Tarvek;
using TestKit::Level01World;

namespace
{

const std::string kLevel01 = std::string(ZELVANE_GAME_DIR) + "/data_DEMO/levels/level01";

using Clock = std::chrono::steady_clock;
double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The CPU time this thread has used, in µs: on a shared machine a wall clock counts the
// time other programs take too.
double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// Counts the sight questions asked through it; with `level` it asks the running level, else
// everything is in sight.
struct CountingSight : NavSight
{
    const NavSight* level = nullptr;
    mutable long rays = 0, floorChecks = 0;
    bool isObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        ++rays;
        return level && level->isObstructed(a, b);
    }
    bool isGraphLinkObstructed(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        ++rays;
        return level && level->isGraphLinkObstructed(a, b);
    }
    bool isFloorContinuous(const Ogre::Vector3& a, const Ogre::Vector3& b) const override
    {
        ++floorChecks;
        return !level || level->isFloorContinuous(a, b);
    }
};

// ---------------------------------------------------------------------------------------
// A* against Boost

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal
{
};

struct GoalVisitor : boost::default_astar_visitor
{
    explicit GoalVisitor(Vertex goal) : goal(goal) {}
    void examine_vertex(Vertex u, const BoostGraph&) const
    {
        if (u == goal)
            throw FoundGoal();
    }
    Vertex goal;
};

struct StraightLine : boost::astar_heuristic<BoostGraph, double>
{
    StraightLine(const std::vector<Ogre::Vector3>& positions, Vertex goal) : positions(&positions), goal(goal)
    {
    }
    double operator()(Vertex v) const { return (*positions)[goal].distance((*positions)[v]); }
    const std::vector<Ogre::Vector3>* positions;
    Vertex goal;
};

// A grid of side × side waypoints 100 apart joined to their four neighbours, with walls
// every 20 columns that leave a gap at alternating ends.
void buildGrid(NavGraph& graph, int side)
{
    const auto at = [side](int x, int z) { return x * side + z; };
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            graph.addNode({-1, Ogre::Vector3(x * 100.0f, 0, z * 100.0f)});
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
        {
            if (x + 1 < side)
                graph.addEdge({at(x, z), at(x + 1, z), 1.0});
            if (z + 1 < side)
                graph.addEdge({at(x, z), at(x, z + 1), 1.0});
        }
    for (int x = 10, n = 0; x < side; x += 20, ++n)
        for (int z = 0; z < side; ++z)
            if (n % 2 == 0 ? z < side - 3 : z >= 3)
                graph.removeNode(at(x, z));
}

void compareWithBoost(benchmark::State& state, NavGraph& graph)
{
    const int count = graph.getNodeCount();
    std::vector<Ogre::Vector3> positions;
    std::vector<int> live;
    BoostGraph boostGraph(count);
    for (int i = 0; i < count; ++i)
    {
        positions.push_back(graph.getNode(i).position);
        if (graph.getNode(i).index != -1)
            live.push_back(i);
        for (const NavGraphEdge& edge : graph.getEdges(i))
            if (edge.from < edge.to)
                boost::add_edge(edge.from, edge.to, edge.cost, boostGraph);
    }
    std::mt19937 random(17);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 200; ++i)
        pairs.emplace_back(live[random() % live.size()], live[random() % live.size()]);

    std::vector<Vertex> predecessors(count);
    std::vector<double> distances(count);
    double ours = 0, theirs = 0;
    long ourNodes = 0, theirNodes = 0, searches = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        for (const auto& [from, to] : pairs)
            ourNodes += static_cast<long>(graph.findPath(from, to).size());
        const Clock::time_point middle = Clock::now();
        for (const auto& [from, to] : pairs)
        {
            try
            {
                boost::astar_search(boostGraph, from, StraightLine(positions, to),
                                    boost::predecessor_map(predecessors.data())
                                        .distance_map(distances.data())
                                        .visitor(GoalVisitor(to)));
            }
            catch (const FoundGoal&)
            {
                for (Vertex v = to; v != static_cast<Vertex>(from); v = predecessors[v])
                    ++theirNodes;
                ++theirNodes;
            }
        }
        const Clock::time_point end = Clock::now();
        ours += microseconds(middle - start);
        theirs += microseconds(end - middle);
        searches += static_cast<long>(pairs.size());
    }
    state.counters["ours_us"] = ours / searches;
    state.counters["boost_us"] = theirs / searches;
    state.counters["ratio"] = ours / theirs;
    state.counters["ours_path_nodes"] = static_cast<double>(ourNodes) / searches;
    state.counters["boost_path_nodes"] = static_cast<double>(theirNodes) / searches;
}

void AStarAgainstBoostOnLevel01(benchmark::State& state)
{
    CountingSight sight;
    NavGraph graph(sight);
    graph.load(kLevel01);
    if (graph.getNodeCount() == 0 || sight.rays != 0)
    {
        state.SkipWithError("level01's graph or its edge cache is missing: build the game data first");
        return;
    }
    compareWithBoost(state, graph);
}
BENCHMARK(AStarAgainstBoostOnLevel01)->Unit(benchmark::kMillisecond)->UseRealTime();

void AStarAgainstBoostOnAGrid(benchmark::State& state)
{
    CountingSight sight;
    NavGraph graph(sight);
    buildGrid(graph, 100);
    compareWithBoost(state, graph);
}
BENCHMARK(AStarAgainstBoostOnAGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------
// Level01 without a window

void PlanningOnLevel01(benchmark::State& state)
{
    Level01World base;
    Physics::Scene* scene = base.world->createScene("Main", base.sceneManager, "gravity:0 -980 0, floor:no");
    {
        TiXmlDocument doc;
        const TiXmlElement& level = loadXmlRoot(doc, kLevel01 + "/level.xml");
        LevelContext context;
        context.provide(*scene);
        Level running(context, *base.sceneManager, *scene);
        Terrain terrain(*level.FirstChildElement("terrain"), *base.sceneManager, *scene,
                        kLevel01 + "/level.xml");
        LevelSight levelSight(context);
        CountingSight sight;
        sight.level = &levelSight;
        NavGraph graph(sight);
        graph.load(kLevel01);
        PathPlanner planner(graph);

        std::mt19937 random(5);
        std::uniform_real_distribution<float> offset(-80, 80);
        const auto near = [&]
        {
            const Ogre::Vector3& node =
                graph.getNode(static_cast<int>(random() % graph.getNodeCount())).position;
            return node + Ogre::Vector3(offset(random), 0, offset(random));
        };
        std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> pairs;
        for (int i = 0; i < 1000; ++i)
            pairs.emplace_back(near(), near());
        std::vector<double> times;
        std::vector<Ogre::Vector3> path;
        long planned = 0;
        sight.rays = sight.floorChecks = 0;
        for (auto _ : state)
            for (const auto& [from, to] : pairs)
            {
                const double start = threadMicroseconds();
                planned += planner.createPathToPosition(from, to, path);
                times.push_back(threadMicroseconds() - start);
            }
        std::sort(times.begin(), times.end());
        state.counters["median_us"] = times[times.size() / 2];
        state.counters["worst_us"] = times.back();
        state.counters["rays_per_plan"] = static_cast<double>(sight.rays) / times.size();
        state.counters["floor_checks_per_plan"] = static_cast<double>(sight.floorChecks) / times.size();
        state.counters["planned_share"] = static_cast<double>(planned) / times.size();
    }
    base.world->destroyScene("Main");
}
BENCHMARK(PlanningOnLevel01)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---------------------------------------------------------------------------------------
// 200 soldiers

void TwoHundredSoldiers(benchmark::State& state)
{
    Level01World base;
    Tarvek::NoScriptHooks hooks;
    double levelSeconds = 0, physicsSeconds = 0, cpuMicroseconds = 0;
    long frames = 0;
    {
        LevelWorld level(*base.sceneManager, *base.world, "level01", hooks);
        level.useFloatingBars(*base.bars);
        level.loadNew("level01", nullptr);
        auto& player = dynamic_cast<Player&>(*level.getLevel().getObject("player"));
        // In the middle of the training hall, where every waypoint is within the soldiers' reach,
        // and not to be killed.
        player.setPose({1000, 0, 100}, Ogre::Quaternion::IDENTITY);
        player.setEndOfLevel(true);
        const NavGraph& graph = level.getNavGraph();
        for (int i = 0; i < 200; ++i)
        {
            // Round each waypoint in turn, a capsule's width apart.
            const Ogre::Radian angle(Ogre::Math::TWO_PI * static_cast<float>(i / graph.getNodeCount()) / 6);
            const Ogre::Vector3 at = graph.getNode(i % graph.getNodeCount()).position +
                                     Ogre::Vector3(Ogre::Math::Cos(angle), 0, Ogre::Math::Sin(angle)) * 65.0f;
            auto& soldier = dynamic_cast<BasicSoldier&>(level.getLevel().spawnObject(
                "BasicSoldier", "bench_soldier_" + std::to_string(i), at, Ogre::Quaternion::IDENTITY, ""));
            if (i % 2 == 0)
                soldier.machine().changeState(soldier.states().seeking);
            else
                soldier.machine().changeState(soldier.states().shooting);
        }
        const float dt = 0.02f;
        for (auto _ : state)
            for (int frame = 0; frame < 1000; ++frame, ++frames)
            {
                const double cpuStart = threadMicroseconds();
                const Clock::time_point start = Clock::now();
                level.update(dt);
                const Clock::time_point middle = Clock::now();
                base.world->simulate(dt);
                levelSeconds += std::chrono::duration<double>(middle - start).count();
                physicsSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
                cpuMicroseconds += threadMicroseconds() - cpuStart;
            }
    }
    state.counters["ms_per_frame"] = (levelSeconds + physicsSeconds) * 1000.0 / frames;
    state.counters["cpu_ms_per_frame"] = cpuMicroseconds / 1000.0 / frames;
    state.counters["level_ms"] = levelSeconds * 1000.0 / frames;
    state.counters["physics_ms"] = physicsSeconds * 1000.0 / frames;
}
BENCHMARK(TwoHundredSoldiers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---------------------------------------------------------------------------------------
// Mixed enemies

void MixedEnemies(benchmark::State& state)
{
    Level01World base;
    Tarvek::NoScriptHooks hooks;
    double seconds = 0, cpuMicroseconds = 0, worstWarmUpFrame = 0, worstSpawnFrame = 0,
           worstSpawnFrameCpu = 0;
    long frames = 0, spawnFrames = 0;
    size_t enemies = 0;
    {
        LevelWorld level(*base.sceneManager, *base.world, "level01", hooks);
        level.useFloatingBars(*base.bars);
        level.loadNew("level01", nullptr);
        Level& world = level.getLevel();
        auto& player = dynamic_cast<Player&>(*world.getObject("player"));
        player.setPose({1000, 0, 100}, Ogre::Quaternion::IDENTITY);
        player.setEndOfLevel(true);
        const NavGraph& graph = level.getNavGraph();
        const char* kinds[] = {"Robot1Gun", "Robot2Guns", "Turret", "TurretAimOnly", "Kamikaze"};
        const int counts[] = {30, 30, 30, 30, 40};
        int made = 0;
        for (int kind = 0; kind < 5; ++kind)
            for (int i = 0; i < counts[kind]; ++i, ++made)
            {
                const Ogre::Radian angle(Ogre::Math::TWO_PI *
                                         static_cast<float>(made / graph.getNodeCount()) / 6);
                const Ogre::Vector3 at =
                    graph.getNode(made % graph.getNodeCount()).position +
                    Ogre::Vector3(Ogre::Math::Cos(angle), 0, Ogre::Math::Sin(angle)) * 110.0f;
                GameObject& enemy = world.spawnObject(kinds[kind], "bench_enemy_" + std::to_string(made), at,
                                                      Ogre::Quaternion::IDENTITY, "");
                if (auto* robot = dynamic_cast<Robot*>(&enemy))
                    robot->machine().changeState(robot->states().seeking);
            }
        // Generators round the hall, each within reach of the player.
        const Ogre::Vector3 generators[] = {{500, 0, -150}, {500, 0, 350}, {1500, 0, -150}, {1500, 0, 350},
                                            {-300, 0, 0},   {300, 0, 0},   {1000, 0, 550},  {1000, 0, -250}};
        std::vector<EnemyGenerator*> switched;
        for (size_t i = 0; i < 8; ++i)
        {
            switched.push_back(&dynamic_cast<EnemyGenerator&>(
                world.spawnObject("EnemyGenerator", "bench_generator_" + std::to_string(i), generators[i],
                                  Ogre::Quaternion::IDENTITY, "")));
            switched.back()->setActive(false);
        }
        const int generatorsFrom = 50;
        const Statistics& statistics = level.getContext().get<Statistics>();
        const float dt = 0.02f;
        for (auto _ : state)
            for (int frame = 0; frame < 1000; ++frame, ++frames)
            {
                if (frame == generatorsFrom)
                    for (EnemyGenerator* generator : switched)
                        generator->setActive(true);
                const int enemiesBefore = statistics.getNumEnemies();
                const double cpuStart = threadMicroseconds();
                const Clock::time_point start = Clock::now();
                level.update(dt);
                base.world->simulate(dt);
                const double frameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
                const double frameCpu = threadMicroseconds() - cpuStart;
                seconds += frameSeconds;
                cpuMicroseconds += frameCpu;
                if (frame < generatorsFrom)
                    worstWarmUpFrame = std::max(worstWarmUpFrame, frameSeconds);
                // Every soldier a generator makes joins the enemies' total.
                if (statistics.getNumEnemies() > enemiesBefore)
                {
                    ++spawnFrames;
                    worstSpawnFrame = std::max(worstSpawnFrame, frameSeconds);
                    worstSpawnFrameCpu = std::max(worstSpawnFrameCpu, frameCpu);
                }
            }
        enemies = world.getRegistry().getEnemies().size();
    }
    state.counters["ms_per_frame"] = seconds * 1000.0 / frames;
    state.counters["cpu_ms_per_frame"] = cpuMicroseconds / 1000.0 / frames;
    state.counters["worst_warm_up_frame_ms"] = worstWarmUpFrame * 1000.0;
    state.counters["worst_spawn_frame_ms"] = worstSpawnFrame * 1000.0;
    state.counters["worst_spawn_frame_cpu_ms"] = worstSpawnFrameCpu / 1000.0;
    state.counters["spawn_frames"] = static_cast<double>(spawnFrames);
    state.counters["enemies_at_end"] = static_cast<double>(enemies);
}
BENCHMARK(MixedEnemies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
