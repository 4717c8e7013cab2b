// The first contact of a moving capsule with a triangle, found in closed form. Characters
// sweep against the level's triangle meshes several times a frame; Bullet's general convex
// cast iterates GJK on every triangle, which is most of a crowded level's frame.
#pragma once

#include <LinearMath/btVector3.h>

namespace Tarvek::Physics
{

struct CapsuleSweepHit
{
    // Part of the motion travelled before the contact, in [0, 1].
    btScalar fraction = 1;
    // Unit normal pointing from the triangle to the capsule at the contact.
    btVector3 normal{0, 0, 0};
    // The point of the triangle touched.
    btVector3 point{0, 0, 0};
};

// The capsule is the segment [a, b] (its spheres' centres at the start) inflated by radius, moved
// by motion; the triangle is (v0, v1, v2). Returns false when the capsule does not touch the
// triangle during the motion. A capsule that already overlaps the triangle counts as a contact at
// fraction 0 only if the motion takes it deeper; moving out of an overlap is free.
bool sweepCapsuleTriangle(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                          const btVector3& v0, const btVector3& v1, const btVector3& v2,
                          CapsuleSweepHit& hit);

// A triangle with its unit face normal worked out once (zero when it has no area), for sweeps
// that meet the same triangles again and again.
struct SweepTriangle
{
    btVector3 corners[3];
    btVector3 normal;
};
SweepTriangle makeSweepTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2);
bool sweepCapsuleTriangle(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                          const SweepTriangle& triangle, CapsuleSweepHit& hit);

// The capsule against a segment [c, d] (another capsule's core, the radii summed in radius).
// Upright cores side by side through a level motion, as characters walking past each other
// are, meet as two circles in the plan; anything else as a triangle with two corners at d.
bool sweepCapsuleSegment(const btVector3& a, const btVector3& b, btScalar radius, const btVector3& motion,
                         const btVector3& c, const btVector3& d, CapsuleSweepHit& hit);

} // namespace Tarvek::Physics
