// Explosion rings: growth, damage once per object, the ground-plane distance, removal.
#include "effects/ExplosionManager.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace Tarvek;

namespace
{

// Named objects standing at positions; records the damage dealt, in order.
class FakeTargets : public ExplosionTargets
{
public:
    // The identity handed out is the address of the map key. Nodes of a std::map do not move, so
    // an object keeps the same pointer from one update to the next, which is what lets a ring
    // recognise an object it has already hit.
    void collect(std::vector<ExplosionTarget>& targets) override
    {
        for (const auto& [name, position] : objects)
            targets.push_back({&name, position});
    }
    // Undoes the cast made in collect, so it may be given only pointers that came from there. The
    // hit is recorded before the callback runs, which keeps the list in order when the callback
    // sets off more explosions.
    void damage(const void* object, int power) override
    {
        const std::string& name = *static_cast<const std::string*>(object);
        hits.push_back(name + ":" + std::to_string(power));
        if (onDamage)
            onDamage(name);
    }
    std::map<std::string, Ogre::Vector3> objects;
    std::vector<std::string> hits;
    // Runs inside the manager's update, so a callback may call back into the manager while it is
    // working through its rings. Left empty, it is skipped.
    std::function<void(const std::string&)> onDamage;
};

TEST(ExplosionManagerTest, RingDamagesEachObjectOnceAsItGrows)
{
    FakeTargets targets;
    targets.objects = {{"near", {50, 0, 0}}, {"far", {0, 0, 250}}, {"outside", {400, 0, 0}}};
    ExplosionManager manager(&targets);
    manager.createExplosion({0, 0, 0}, 100.0f, 300.0f, 7);
    std::vector<size_t> hitsAfterUpdate;
    for (int i = 0; i < 5; ++i)
    {
        manager.update(1.0f);
        hitsAfterUpdate.push_back(targets.hits.size());
    }
    EXPECT_EQ(targets.hits, (std::vector<std::string>{"near:7", "far:7"}));
    // Radius 100, 200, 300: "near" in the first update, "far" in the third, then removed.
    EXPECT_EQ(hitsAfterUpdate, (std::vector<size_t>{1, 1, 2, 2, 2}));
    EXPECT_TRUE(manager.getExplosions().empty());
}

TEST(ExplosionManagerTest, EdgeCases)
{
    struct Case
    {
        const char* what;
        Ogre::Vector3 explosionAt;
        Ogre::Vector3 objectAt;
        float speed;
        float radius;
        float dt;
        // Running total of hits after each update. Its length also sets how many updates the case
        // runs.
        std::vector<size_t> hitsAfterUpdates;
        size_t explosionsLeft;
    };
    // Radii after each 1 s update: the fast ring would be at 1000, past its limit of 300, and
    // still hits at 290. The slow one is at 100, which does not count as reaching an object at
    // 100, then at 200. On the ground plane the third object is 80 away, inside 100. The last ring
    // stands at 100 and then reaches its limit of 150, just beyond 149.
    const Case cases[] = {
        {"a fast ring reaches its radius at once, hits once and is removed",
         {0, 0, 0},
         {290, 0, 0},
         1000,
         300,
         1,
         {1, 1},
         0},
        {"an object exactly on the ring is not hit in that update",
         {0, 0, 0},
         {100, 0, 0},
         100,
         1000,
         1,
         {0, 1},
         1},
        {"heights are ignored", {0, 5000, 0}, {0, -300, 80}, 100, 1000, 1, {1, 1}, 1},
        {"the last update still hits at the full radius", {0, 0, 0}, {0, 0, 149}, 100, 150, 1, {0, 1}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeTargets targets;
        targets.objects = {{"object", c.objectAt}};
        ExplosionManager manager(&targets);
        manager.createExplosion(c.explosionAt, c.speed, c.radius, 3);
        // The height is dropped when the ring is created, 5000 included. This is read before the
        // first update because a fast ring is gone after it, and front() needs an element.
        EXPECT_EQ(manager.getExplosions().front().position.y, 0.0f);
        std::vector<size_t> hits;
        for (size_t i = 0; i < c.hitsAfterUpdates.size(); ++i)
        {
            manager.update(c.dt);
            hits.push_back(targets.hits.size());
        }
        EXPECT_EQ(hits, c.hitsAfterUpdates);
        EXPECT_EQ(manager.getExplosions().size(), c.explosionsLeft);
    }
}

TEST(ExplosionManagerTest, ChainedExplosionsAndSeparateRings)
{
    FakeTargets targets;
    targets.objects = {{"barrel", {100, 0, 0}}, {"crate", {500, 0, 0}}};
    ExplosionManager manager(&targets);
    // The barrel blows up when hit: its ring starts growing in the next update.
    bool barrelBlown = false;
    // The flag stops a chain without end: the barrel's own ring hits the barrel again, and without
    // it that hit would start a third ring.
    targets.onDamage = [&](const std::string& name)
    {
        if (name == "barrel" && !barrelBlown)
            manager.createExplosion(targets.objects["barrel"], 1000.0f, 500.0f, 5);
        barrelBlown = barrelBlown || name == "barrel";
    };
    manager.createExplosion({0, 0, 0}, 200.0f, 200.0f, 9);
    manager.update(1.0f);
    EXPECT_EQ(targets.hits, (std::vector<std::string>{"barrel:9"}));
    ASSERT_EQ(manager.getExplosions().size(), 1u);
    // A ring created during an update does not grow in that same update, or the crate could be hit
    // a step early.
    EXPECT_EQ(manager.getExplosions().front().currentRadius, 0.0f);
    manager.update(1.0f);
    // Each explosion keeps its own record: the barrel's ring hits the barrel itself too.
    EXPECT_EQ(targets.hits, (std::vector<std::string>{"barrel:9", "barrel:5", "crate:5"}));
    EXPECT_TRUE(manager.getExplosions().empty());
}

TEST(ExplosionManagerTest, WithoutTargetsRingsStillRunOut)
{
    ExplosionManager manager;
    // The radius is 100 after one update, short of 150, and the second update reaches the limit.
    manager.createExplosion({0, 0, 0}, 100.0f, 150.0f, 1);
    manager.update(1.0f);
    EXPECT_EQ(manager.getExplosions().size(), 1u);
    manager.update(1.0f);
    EXPECT_TRUE(manager.getExplosions().empty());
}

} // namespace
