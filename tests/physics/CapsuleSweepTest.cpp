// The closed-form capsule sweep against a triangle, checked on chosen cases and against
// Bullet's own convex cast on many random ones.
#include "physics/CapsuleSweep.h"
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace Tarvek::Physics;

namespace
{

constexpr btScalar kRadius = 30;
constexpr btScalar kHalfHeight = 60;

// An upright capsule centred at centre: the centres of its two spheres.
btVector3 bottom(const btVector3& centre)
{
    return centre - btVector3(0, kHalfHeight, 0);
}
btVector3 top(const btVector3& centre)
{
    return centre + btVector3(0, kHalfHeight, 0);
}

struct Case
{
    const char* what;
    btVector3 centre, motion;
    btVector3 v0, v1, v2;
    bool hits;
    btScalar fraction;
    btVector3 normal;
};

TEST(CapsuleSweep, ChosenCases)
{
    // Half a floor square at y = 0 (where x + z <= 0) and half a wall at x = 100 (where y + z <= 100).
    const btVector3 f0(-200, 0, -200), f1(-200, 0, 200), f2(200, 0, -200);
    const btVector3 w0(100, -100, -200), w1(100, 300, -200), w2(100, -100, 200);
    const Case cases[] = {
        {"falls onto the floor", {-50, 100, -50}, {0, -20, 0}, f0, f1, f2, true, 0.5f, {0, 1, 0}},
        {"walks along the floor just above it", {-50, 91, -50}, {50, 0, 0}, f0, f1, f2, false, 1, {}},
        {"rises off the floor it overlaps", {-50, 85, -50}, {0, 20, 0}, f0, f1, f2, false, 1, {}},
        {"sinks deeper into the floor it overlaps",
         {-50, 85, -50},
         {0, -5, 0},
         f0,
         f1,
         f2,
         true,
         0,
         {0, 1, 0}},
        {"falls short of the floor", {-50, 200, -50}, {0, -50, 0}, f0, f1, f2, false, 1, {}},
        {"falls beside the floor", {300, 100, 0}, {0, -50, 0}, f0, f1, f2, false, 1, {}},
        {"walks into the wall", {0, 100, 0}, {100, 0, 0}, w0, w1, w2, true, 0.7f, {-1, 0, 0}},
        {"walks from behind into the wall", {200, 100, 0}, {-100, 0, 0}, w0, w1, w2, true, 0.7f, {1, 0, 0}},
        {"walks past the wall's end", {0, 100, 260}, {100, 0, 0}, w0, w1, w2, false, 1, {}},
        // A floor edge along z = 0 between x = 0 and 200, met by the capsule's lower sphere from
        // the side: the contact is where the sphere's centre is a radius from the edge.
        {"falls onto an edge",
         {100, 160, -20},
         {0, -100, 0},
         {0, 0, 0},
         {200, 0, 0},
         {0, 0, 200},
         true,
         (100 - btSqrt(kRadius * kRadius - 20 * 20)) / 100,
         btVector3(0, btSqrt(kRadius * kRadius - 400), -20) / kRadius},
        // A corner sticking up beside the capsule's middle, met by its side.
        {"runs its side into a corner",
         {0, 100, 0},
         {100, 0, 0},
         {50, 100, 0},
         {150, 100, 10},
         {150, 100, -10},
         true,
         0.2f,
         {-1, 0, 0}},
        // Another capsule's core is a triangle with two corners in one place.
        {"walks into an upright segment",
         {0, 100, 0},
         {100, 0, 0},
         {80, 0, 0},
         {80, 200, 0},
         {80, 200, 0},
         true,
         0.5f,
         {-1, 0, 0}},
        {"passes beside an upright segment",
         {0, 100, 0},
         {100, 0, 0},
         {80, 0, 40},
         {80, 200, 40},
         {80, 200, 40},
         false,
         1,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CapsuleSweepHit hit;
        const bool hits =
            sweepCapsuleTriangle(bottom(c.centre), top(c.centre), kRadius, c.motion, c.v0, c.v1, c.v2, hit);
        ASSERT_EQ(c.hits, hits);
        if (!hits)
            continue;
        EXPECT_NEAR(c.fraction, hit.fraction, 1e-4f);
        EXPECT_NEAR(c.normal.x(), hit.normal.x(), 1e-4f);
        EXPECT_NEAR(c.normal.y(), hit.normal.y(), 1e-4f);
        EXPECT_NEAR(c.normal.z(), hit.normal.z(), 1e-4f);
    }
}

// The point of a triangle nearest to p (by the triangle's regions: corners, edges, face).
btVector3 nearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c)
{
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The distance between the capsule's core [a, b] and the triangle. It is a convex function of
// the place along the core, so a golden-section search finds its least value.
btScalar coreDistance(const btVector3& a, const btVector3& b, const btVector3 corners[3])
{
    auto distance = [&](btScalar s)
    {
        const btVector3 p = a + (b - a) * s;
        return p.distance(nearestOnTriangle(p, corners[0], corners[1], corners[2]));
    };
    const btScalar golden = 0.618034f;
    btScalar low = 0, high = 1;
    for (int i = 0; i < 60; ++i)
    {
        const btScalar left = high - golden * (high - low), right = low + golden * (high - low);
        if (distance(left) < distance(right))
            high = right;
        else
            low = left;
    }
    return std::min({distance(0), distance(1), distance((low + high) / 2)});
}

// Random capsules moved past random triangles: the contact found is where Bullet's convex cast
// finds it, and where none is found the capsule's core passes the triangle at more than a radius.
TEST(CapsuleSweep, AgreesWithBulletsConvexCast)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-150, 150);
    btCapsuleShape capsule(kRadius, 2 * kHalfHeight);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        SCOPED_TRACE(i);
        const btVector3 centre(place(random), place(random), place(random));
        const btVector3 motion(place(random), place(random), place(random));
        const btVector3 corners[3] = {{place(random), place(random), place(random)},
                                      {place(random), place(random), place(random)},
                                      {place(random), place(random), place(random)}};
        CapsuleSweepHit hit;
        const bool found = sweepCapsuleTriangle(bottom(centre), top(centre), kRadius, motion, corners[0],
                                                corners[1], corners[2], hit);
        // Bullet's cast reports overlaps at the start whichever way the capsule moves: compare
        // only capsules that start clear of the triangle.
        if (coreDistance(bottom(centre), top(centre), corners) <= kRadius + 0.5f)
            continue;

        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btContinuousConvexCollision cast(&capsule, &triangle, &simplex, &depth);
        btConvexCast::CastResult result;
        const bool bulletFound =
            cast.calcTimeOfImpact(btTransform(btQuaternion::getIdentity(), centre),
                                  btTransform(btQuaternion::getIdentity(), centre + motion),
                                  btTransform::getIdentity(), btTransform::getIdentity(), result);
        if (found)
        {
            ++hits;
            const btVector3 core = bottom(centre) + motion * hit.fraction;
            EXPECT_NEAR(kRadius, coreDistance(core, core + btVector3(0, 2 * kHalfHeight, 0), corners), 0.05f);
            ASSERT_TRUE(bulletFound);
            EXPECT_NEAR(result.m_fraction * motion.length(), hit.fraction * motion.length(), 0.5f);
            EXPECT_GT(hit.normal.dot(result.m_normal.normalized()), 0.99f);
        }
        else if (bulletFound)
        {
            // Bullet stops a little short; a miss by less than that is a graze.
            const btVector3 core = bottom(centre) + motion * result.m_fraction;
            EXPECT_GT(coreDistance(core, core + btVector3(0, 2 * kHalfHeight, 0), corners), kRadius - 0.05f);
        }
    }
    EXPECT_GT(hits, 300);
}

// Upright capsules side by side take a shortcut: it finds the contact the triangle form finds.
// Some of the motions rise or fall and some capsules stand above the others, which the shortcut
// leaves to the triangle form.
TEST(CapsuleSweep, UprightCapsulesSideBySideMeetAsTheTriangleFormFinds)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> place(-150, 150);
    std::uniform_int_distribution<int> pick(0, 3);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        SCOPED_TRACE(i);
        const btVector3 centre(place(random), place(random) * 0.3f, place(random));
        const btVector3 other(place(random), pick(random) == 0 ? place(random) * 2 : 0.0f, place(random));
        btVector3 motion(place(random), 0, place(random));
        if (pick(random) == 0)
            motion.setY(place(random));
        CapsuleSweepHit shortcut, triangle;
        const bool found = sweepCapsuleSegment(bottom(centre), top(centre), 2 * kRadius, motion,
                                               bottom(other), top(other), shortcut);
        ASSERT_EQ(found, sweepCapsuleTriangle(bottom(centre), top(centre), 2 * kRadius, motion, bottom(other),
                                              top(other), top(other), triangle));
        if (!found)
            continue;
        ++hits;
        EXPECT_NEAR(shortcut.fraction * motion.length(), triangle.fraction * motion.length(), 0.01f);
        // From an overlap at the start the triangle form may push along a sphere's normal; a walk
        // levels its normals, so the level parts are what must agree.
        btVector3 mine = shortcut.normal, theirs = triangle.normal;
        if (triangle.fraction == 0)
        {
            mine.setY(0);
            theirs.setY(0);
        }
        if (mine.length() > 0.1f && theirs.length() > 0.1f)
        {
            EXPECT_GT(mine.normalized().dot(theirs.normalized()), 0.999f) << "at " << triangle.fraction;
        }
    }
    EXPECT_GT(hits, 300);
}

} // namespace
