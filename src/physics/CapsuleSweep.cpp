#include "physics/CapsuleSweep.h"
#include <algorithm>
#include <cmath>

namespace Tarvek::Physics
{
namespace
{

// The earliest contact found so far. Every candidate offered is a moment at which a point of the
// capsule's core lies exactly one radius from a point of the triangle, so the earliest candidate
// is the first contact: the first contact is always met by one of the pairs of features tried.
struct Earliest
{
    CapsuleSweepHit& hit;
    bool found = false;

    void offer(btScalar fraction, const btVector3& normal, const btVector3& point)
    {
        if (fraction > hit.fraction || (found && fraction == hit.fraction))
            return;
        hit.fraction = fraction;
        hit.normal = normal;
        hit.point = point;
        found = true;
    }
    // The normal runs from the triangle's point to the capsule's core point; when they meet
    // (a deep overlap) the fallback direction is used.
    void offer(btScalar fraction, const btVector3& core, const btVector3& point, const btVector3& fallback)
    {
        const btVector3 apart = core - point;
        const btScalar length = apart.length();
        offer(fraction, length > SIMD_EPSILON ? apart / length : fallback, point);
    }
};

// A point moving along motion against the round surface at distance radius from the segment
// [e0, e1], where the nearest point of the segment is inside it (the ends are tried as spheres).
// Gives the moment of contact and where along the segment it is.
bool pointAgainstCylinder(const btVector3& point, const btVector3& motion, const btVector3& e0,
                          const btVector3& e1, btScalar radius, btScalar& fraction, btScalar& along)
{
    const btVector3 axis = e1 - e0;
    const btScalar axisLength2 = axis.length2();
    if (axisLength2 < SIMD_EPSILON)
        return false;
    const btVector3 offset = point - e0;
    const btVector3 offsetAcross = offset - axis * (offset.dot(axis) / axisLength2);
    const btVector3 motionAcross = motion - axis * (motion.dot(axis) / axisLength2);
    const btScalar a = motionAcross.length2();
    const btScalar b = offsetAcross.dot(motionAcross);
    const btScalar c = offsetAcross.length2() - radius * radius;
    if (c <= 0)
    {
        // Inside already: a contact now only if the motion goes deeper.
        if (b >= 0)
            return false;
        fraction = 0;
    }
    else
    {
        const btScalar discriminant = b * b - a * c;
        if (b >= 0 || a < SIMD_EPSILON || discriminant < 0)
            return false;
        fraction = (-b - std::sqrt(discriminant)) / a;
    }
    along = (offset + motion * fraction).dot(axis) / axisLength2;
    return along >= 0 && along <= 1;
}

// A point moving along motion against the sphere of the radius round centre.
bool pointAgainstSphere(const btVector3& point, const btVector3& motion, const btVector3& centre,
                        btScalar radius, btScalar& fraction)
{
    const btVector3 offset = point - centre;
    const btScalar a = motion.length2();
    const btScalar b = offset.dot(motion);
    const btScalar c = offset.length2() - radius * radius;
    if (b >= 0)
        return false;
    if (c <= 0)
    {
        fraction = 0;
        return true;
    }
    const btScalar discriminant = b * b - a * c;
    if (a < SIMD_EPSILON || discriminant < 0)
        return false;
    fraction = (-b - std::sqrt(discriminant)) / a;
    return true;
}

// How far along the line p + u * d and the line q + s * g their nearest points are.
void nearestOnLines(const btVector3& p, const btVector3& d, const btVector3& q, const btVector3& g,
                    btScalar& u, btScalar& s)
{
    const btVector3 r = p - q;
    const btScalar dd = d.dot(d), dg = d.dot(g), gg = g.dot(g);
    const btScalar dr = d.dot(r), gr = g.dot(r);
    const btScalar denominator = dd * gg - dg * dg;
    u = (dg * gr - dr * gg) / denominator;
    s = (dg * u + gr) / gg;
}

} // namespace

SweepTriangle makeSweepTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2)
{
    SweepTriangle triangle{{v0, v1, v2}, (v1 - v0).cross(v2 - v0)};
    if (triangle.normal.length2() > SIMD_EPSILON)
        triangle.normal.normalize();
    else
        triangle.normal.setZero();
    return triangle;
}

bool sweepCapsuleTriangle(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                          const btVector3& v0, const btVector3& v1, const btVector3& v2, CapsuleSweepHit& hit)
{
    return sweepCapsuleTriangle(a, b, radius, motion, makeSweepTriangle(v0, v1, v2), hit);
}

bool sweepCapsuleTriangle(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                          const SweepTriangle& triangle, CapsuleSweepHit& hit)
{
    hit = CapsuleSweepHit{};
    Earliest earliest{hit};
    const btVector3* corners = triangle.corners;
    const btVector3& v0 = corners[0];
    const btVector3 ends[2] = {a, b};
    const btVector3 core = b - a;
    const btVector3& faceNormal = triangle.normal;
    const bool hasFace = !faceNormal.isZero();
    const btVector3 fallback = hasFace ? faceNormal : -motion.normalized();
    if (hasFace)
    {
        const btScalar heights[2] = {faceNormal.dot(a - v0), faceNormal.dot(b - v0)};
        const btScalar towards = faceNormal.dot(motion);
        // A capsule that stays more than a radius off the triangle's plane, on one side all the
        // way, cannot touch it: most triangles a character's sweep meets are floor beside or
        // under a capsule moving sideways or up.
        const btScalar lowest =
            std::min({heights[0], heights[1], heights[0] + towards, heights[1] + towards});
        const btScalar highest =
            std::max({heights[0], heights[1], heights[0] + towards, heights[1] + towards});
        if (lowest > radius || highest < -radius)
            return false;

        // The ends of the core against the triangle's face.
        btScalar planeMet = SIMD_INFINITY;
        bool planeMetInside = false;
        for (int e = 0; e < 2; ++e)
        {
            const btScalar height = heights[e];
            const btScalar side = height >= 0 ? 1 : -1;
            if (side * towards >= 0)
                continue;
            const btScalar fraction = std::abs(height) <= radius ? 0 : (side * radius - height) / towards;
            if (fraction > hit.fraction)
                continue;
            const btVector3 touched =
                ends[e] + motion * fraction - faceNormal * (height + towards * fraction);
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i)
                inside = (corners[(i + 1) % 3] - corners[i]).cross(touched - corners[i]).dot(faceNormal) >= 0;
            if (fraction < planeMet)
                planeMetInside = inside;
            else if (fraction == planeMet)
                planeMetInside = planeMetInside || inside;
            planeMet = std::min(planeMet, fraction);
            if (inside)
                earliest.offer(fraction, faceNormal * side, touched);
        }
        // Starting clear of the plane on one side, the capsule meets no part of the triangle
        // before it meets the plane: met inside the triangle, that is the first contact, and
        // the edges and corners need no testing (most contacts a walk makes end here).
        const bool clear =
            (heights[0] > radius && heights[1] > radius) || (heights[0] < -radius && heights[1] < -radius);
        if (clear && planeMetInside)
            return true;
    }

    // A segment given as a triangle with two corners in one place has its first edge again as its
    // third.
    const int edges = !hasFace && corners[1] == corners[2] ? 2 : 3;
    for (int i = 0; i < edges; ++i)
    {
        const btVector3& e0 = corners[i];
        const btVector3& e1 = corners[(i + 1) % 3];
        const btVector3 edge = e1 - e0;
        btScalar fraction, along;
        for (const btVector3& end : ends)
        {
            // The ends of the core against the triangle's edges and corners.
            if (pointAgainstCylinder(end, motion, e0, e1, radius, fraction, along))
                earliest.offer(fraction, end + motion * fraction, e0 + edge * along, fallback);
            if (pointAgainstSphere(end, motion, e0, radius, fraction))
                earliest.offer(fraction, end + motion * fraction, e0, fallback);
        }
        // The triangle's corners against the side of the capsule; the corner moves by -motion
        // relative to the capsule.
        if (pointAgainstCylinder(e0, -motion, a, b, radius, fraction, along))
            earliest.offer(fraction, a + core * along + motion * fraction, e0, fallback);

        // The triangle's edges against the side of the capsule, away from either's ends: their
        // nearest points lie on the line across both.
        btVector3 across = edge.cross(core);
        if (across.length2() <= SIMD_EPSILON * edge.length2() * core.length2())
            continue;
        across.normalize();
        const btScalar gap = across.dot(a - e0);
        const btScalar towards = across.dot(motion);
        const btScalar side = gap >= 0 ? 1 : -1;
        if (side * towards >= 0)
            continue;
        fraction = std::abs(gap) <= radius ? 0 : (side * radius - gap) / towards;
        if (fraction > hit.fraction)
            continue;
        btScalar onCore;
        nearestOnLines(e0, edge, a + motion * fraction, core, along, onCore);
        if (along >= 0 && along <= 1 && onCore >= 0 && onCore <= 1)
            earliest.offer(fraction, across * side, e0 + edge * along);
    }
    return earliest.found;
}

bool sweepCapsuleSegment(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                         const btVector3& c, const btVector3& d, CapsuleSweepHit& hit)
{
    const btScalar low = std::min(c.y(), d.y()), high = std::max(c.y(), d.y());
    const bool upright = a.x() == b.x() && a.z() == b.z() && c.x() == d.x() && c.z() == d.z();
    if (!upright || motion.y() != 0 || std::max(a.y(), b.y()) < low || std::min(a.y(), b.y()) > high)
        return sweepCapsuleTriangle(a, b, radius, motion, c, d, d, hit);
    hit = CapsuleSweepHit{};
    const btScalar offsetX = a.x() - c.x(), offsetZ = a.z() - c.z();
    const btScalar squared = motion.x() * motion.x() + motion.z() * motion.z();
    const btScalar towards = offsetX * motion.x() + offsetZ * motion.z();
    const btScalar gap = offsetX * offsetX + offsetZ * offsetZ - radius * radius;
    // Moving apart, or along: no contact, even from an overlap.
    if (towards >= 0)
        return false;
    btScalar fraction = 0;
    if (gap > 0)
    {
        const btScalar discriminant = towards * towards - squared * gap;
        if (squared < SIMD_EPSILON || discriminant < 0)
            return false;
        fraction = (-towards - std::sqrt(discriminant)) / squared;
        if (fraction > 1)
            return false;
    }
    btVector3 normal(offsetX + motion.x() * fraction, 0, offsetZ + motion.z() * fraction);
    const btScalar length = normal.length();
    hit.fraction = fraction;
    hit.normal = length > SIMD_EPSILON ? normal / length : -motion.normalized();
    // The cores touch along their common height; its middle stands for it.
    hit.point = btVector3(
        c.x(), (std::max(std::min(a.y(), b.y()), low) + std::min(std::max(a.y(), b.y()), high)) / 2, c.z());
    return true;
}

} // namespace Tarvek::Physics
