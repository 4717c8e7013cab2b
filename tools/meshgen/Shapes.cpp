/*
 * Turns one parsed part into vertices and triangle indices. buildPart picks a builder by shape,
 * and the builder works around the origin with texture coordinates in world units. Triangles go
 * through Geometry, which corrects their winding from the vertex normals, so builders must supply
 * outward normals but need not care about corner order. Only then does buildPart rotate and move
 * the result and scale the texture coordinates.
 */
#include "Shapes.h"

#include <OgreMath.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace MeshGen
{

namespace
{

const float kTwoPi = Ogre::Math::TWO_PI;

// Twice the signed area of the triangle a, b, c: positive when c lies to the left of the line from
// a to b. (0,0), (1,0), (0,1) gives 1.
float cross2(const Ogre::Vector2& a, const Ogre::Vector2& b, const Ogre::Vector2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sums the cross products of neighbouring points, wrapping from last to first. The sign tells the
// direction: a unit square gives 1 counter-clockwise and -1 clockwise.
float signedArea(const std::vector<Ogre::Vector2>& outline)
{
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Ogre::Vector2& p = outline[i];
        const Ogre::Vector2& q = outline[(i + 1) % outline.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Each face gets four vertices of its own, 24 in all, since corners shared between faces could not
// hold a separate flat normal and texture position for each.
void buildBox(const Part& part, Geometry& g)
{
    Ogre::Vector3 half(part.args[0] * 0.5f, part.args[1] * 0.5f, part.args[2] * 0.5f);
    // Each face: its normal and the two in-plane axes used for the texture (u, v up the face).
    struct Face
    {
        Ogre::Vector3 normal, u, v;
    };
    const Face faces[] = {
        {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y},
        {Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y},
        {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y},
        {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Y},
        {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_Z},
        {Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z},
    };
    for (const Face& f : faces)
    {
        uint32_t corner[4];
        const float su[4] = {-1, 1, 1, -1};
        const float sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i)
        {
            // The sum is a corner of a cube from -1 to 1, scaled per axis by half. For sizes 2 4 6
            // the first corner of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3), with texture
            // position (-3, 2).
            Ogre::Vector3 p = (f.normal + f.u * su[i] + f.v * sv[i]) * half;
            corner[i] = g.vertex(p, f.normal, Ogre::Vector2(p.dotProduct(f.u), -p.dotProduct(f.v)));
        }
        g.quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

// Serves both cylinder and prism; they differ only in the side normals. The bottom uses the radius
// from args, the top the taper if one was given.
void buildCylinder(const Part& part, bool smooth, Geometry& g)
{
    float r0 = part.args[0];
    float h = part.args[1];
    int sides = int(part.args[2]);
    float r1 = part.topRadius < 0.0f ? r0 : part.topRadius;
    // Tilts the side normals up when the top is narrower: radii 2 and 1 over height 4 give 0.25.
    // Without a taper it is 0 and the normals are horizontal.
    float slope = (r0 - r1) / h;
    // A tapered side has no single circumference, so the texture is laid out along the mean
    // radius.
    float uRadius = (r0 + r1) * 0.5f;
    auto ring = [&](float a, float r, float y) { return Ogre::Vector3(r * std::cos(a), y, r * std::sin(a)); };
    auto sideNormal = [&](float a)
    { return Ogre::Vector3(std::cos(a), slope, std::sin(a)).normalisedCopy(); };
    for (int i = 0; i < sides; ++i)
    {
        float a0 = kTwoPi * float(i) / float(sides);
        float a1 = kTwoPi * float(i + 1) / float(sides);
        // Smooth sides take the normal at each edge's own angle, so neighbouring segments agree
        // there; a prism uses the middle angle for the whole segment, which keeps it flat.
        Ogre::Vector3 n0 = smooth ? sideNormal(a0) : sideNormal((a0 + a1) * 0.5f);
        Ogre::Vector3 n1 = smooth ? sideNormal(a1) : n0;
        uint32_t b0 = g.vertex(ring(a0, r0, -h * 0.5f), n0, Ogre::Vector2(a0 * uRadius, h * 0.5f));
        uint32_t b1 = g.vertex(ring(a1, r0, -h * 0.5f), n1, Ogre::Vector2(a1 * uRadius, h * 0.5f));
        uint32_t t1 = g.vertex(ring(a1, r1, h * 0.5f), n1, Ogre::Vector2(a1 * uRadius, -h * 0.5f));
        uint32_t t0 = g.vertex(ring(a0, r1, h * 0.5f), n0, Ogre::Vector2(a0 * uRadius, -h * 0.5f));
        g.quad(b0, b1, t1, t0);
    }
    for (int cap = 0; cap < 2; ++cap)
    {
        float r = cap == 0 ? r0 : r1;
        // A taper of 0 makes a cone, whose tip needs no cap.
        if (r <= 0.0f)
            continue;
        float y = cap == 0 ? -h * 0.5f : h * 0.5f;
        Ogre::Vector3 n = cap == 0 ? Ogre::Vector3::NEGATIVE_UNIT_Y : Ogre::Vector3::UNIT_Y;
        uint32_t centre = g.vertex(Ogre::Vector3(0, y, 0), n, Ogre::Vector2::ZERO);
        for (int i = 0; i < sides; ++i)
        {
            Ogre::Vector3 p0 = ring(kTwoPi * float(i) / float(sides), r, y);
            Ogre::Vector3 p1 = ring(kTwoPi * float(i + 1) / float(sides), r, y);
            g.triangle(centre, g.vertex(p0, n, Ogre::Vector2(p0.x, p0.z)),
                       g.vertex(p1, n, Ogre::Vector2(p1.x, p1.z)));
        }
    }
}

// Stacks rings of vertices from pole to pole and joins each ring to the one before it. The equator
// appears twice, at the bottom and top of the body, and the band between those two rows is the
// straight side.
void buildCapsule(const Part& part, Geometry& g)
{
    float r = part.args[0];
    float h = part.args[1];
    int sides = int(part.args[2]);
    // Rows per half sphere follow the side count: 12 sides give 3 steps, and the minimum of 2
    // keeps the ends rounded for small counts.
    int rings = std::max(2, sides / 4);
    float halfBody = h * 0.5f - r;
    // Rows from the bottom pole to the top pole: latitude and the centre height of its hemisphere.
    std::vector<std::pair<float, float>> rows;
    for (int k = 0; k <= rings; ++k)
        rows.emplace_back(-Ogre::Math::HALF_PI + Ogre::Math::HALF_PI * float(k) / float(rings), -halfBody);
    for (int k = 0; k <= rings; ++k)
        rows.emplace_back(Ogre::Math::HALF_PI * float(k) / float(rings), halfBody);
    std::vector<uint32_t> previous;
    for (const auto& row : rows)
    {
        float lat = row.first;
        std::vector<uint32_t> current;
        // One vertex more than there are sides: the last repeats the first position but with the
        // texture coordinate of a full turn, so the texture does not run backwards across the
        // seam.
        for (int i = 0; i <= sides; ++i)
        {
            float a = kTwoPi * float(i) / float(sides);
            Ogre::Vector3 n(std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a));
            Ogre::Vector3 p = n * r + Ogre::Vector3(0, row.second, 0);
            current.push_back(g.vertex(p, n, Ogre::Vector2(a * r, -p.y)));
        }
        if (!previous.empty())
            for (int i = 0; i < sides; ++i)
                g.quad(previous[i], previous[i + 1], current[i + 1], current[i]);
        previous = current;
    }
}

void buildExtrusion(const Part& part, Geometry& g)
{
    float depth = part.args[0];
    std::vector<Ogre::Vector2> outline;
    for (size_t i = 1; i + 1 < part.args.size(); i += 2)
        outline.emplace_back(part.args[i], part.args[i + 1]);
    float area = signedArea(outline);
    if (std::fabs(area) < 1e-6f)
        throw std::runtime_error(part.where + ": the extrusion outline has no area");
    // The outward edge normals below depend on a counter-clockwise outline, so one given clockwise
    // is turned round first.
    if (area < 0.0f)
        std::reverse(outline.begin(), outline.end());
    std::vector<uint32_t> triangles = triangulate(outline);
    for (int side = 0; side < 2; ++side)
    {
        float z = side == 0 ? depth * 0.5f : -depth * 0.5f;
        Ogre::Vector3 n = side == 0 ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::NEGATIVE_UNIT_Z;
        // The triangle list counts from 0 within the outline, so each side adds the index of its
        // own first vertex. Both sides use the same list; the opposite normal makes
        // Geometry::triangle flip the back one.
        uint32_t first = uint32_t(g.vertices.size());
        for (const Ogre::Vector2& p : outline)
            g.vertex(Ogre::Vector3(p.x, p.y, z), n, Ogre::Vector2(p.x, -p.y));
        for (size_t i = 0; i < triangles.size(); i += 3)
            g.triangle(first + triangles[i], first + triangles[i + 1], first + triangles[i + 2]);
    }
    // Distance walked along the outline, so the texture continues from one edge face to the next.
    float run = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Ogre::Vector2& p = outline[i];
        const Ogre::Vector2& q = outline[(i + 1) % outline.size()];
        Ogre::Vector2 edge = q - p;
        float length = edge.length();
        if (length < 1e-6f)
            continue;
        Ogre::Vector3 n(edge.y / length, -edge.x / length, 0.0f); // outward for a counter-clockwise outline
        float h = depth * 0.5f;
        uint32_t a = g.vertex(Ogre::Vector3(p.x, p.y, h), n, Ogre::Vector2(run, -h));
        uint32_t b = g.vertex(Ogre::Vector3(q.x, q.y, h), n, Ogre::Vector2(run + length, -h));
        uint32_t c = g.vertex(Ogre::Vector3(q.x, q.y, -h), n, Ogre::Vector2(run + length, h));
        uint32_t d = g.vertex(Ogre::Vector3(p.x, p.y, -h), n, Ogre::Vector2(run, h));
        g.quad(a, b, c, d);
        run += length;
    }
}

} // namespace

uint32_t Geometry::vertex(const Ogre::Vector3& position, const Ogre::Vector3& normal, const Ogre::Vector2& uv)
{
    vertices.push_back(Vertex{position, normal, uv});
    return uint32_t(vertices.size() - 1);
}

// Expects vertices with their normals already set. If the corners' order faces against the sum of
// those normals, two are swapped, so the stored order is counter-clockwise seen from the side the
// normals point to.
void Geometry::triangle(uint32_t a, uint32_t b, uint32_t c)
{
    const Ogre::Vector3& pa = vertices[a].position;
    Ogre::Vector3 facing = (vertices[b].position - pa).crossProduct(vertices[c].position - pa);
    if (facing.squaredLength() < 1e-10f)
        return; // degenerate (a pole of a capsule)
    Ogre::Vector3 wanted = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (facing.dotProduct(wanted) < 0.0f)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// Splits along the a-c diagonal, so the corners must be given in order around the edge, in either
// direction.
void Geometry::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    triangle(a, b, c);
    triangle(a, c, d);
}

// Cuts off one corner at a time until three points remain, giving n - 2 triangles for n points.
// Needs at least three points; the result indexes the caller's input order.
std::vector<uint32_t> triangulate(const std::vector<Ogre::Vector2>& input)
{
    std::vector<Ogre::Vector2> outline = input;
    bool reversed = signedArea(outline) < 0.0f;
    if (reversed)
        std::reverse(outline.begin(), outline.end());
    std::vector<uint32_t> remaining;
    for (uint32_t i = 0; i < outline.size(); ++i)
        remaining.push_back(i);
    std::vector<uint32_t> result;
    while (remaining.size() > 3)
    {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size() && !clipped; ++i)
        {
            uint32_t ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            uint32_t ib = remaining[i];
            uint32_t ic = remaining[(i + 1) % remaining.size()];
            const Ogre::Vector2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
            if (cross2(a, b, c) <= 1e-9f)
                continue; // reflex or flat corner
            // A corner can be cut only if no other remaining point lies in its triangle. Points on
            // the border count as inside.
            bool empty = true;
            for (uint32_t other : remaining)
            {
                if (other == ia || other == ib || other == ic)
                    continue;
                const Ogre::Vector2& p = outline[other];
                if (cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f)
                {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            result.insert(result.end(), {ia, ib, ic});
            // Ends the scan after one cut, because the neighbours have changed; the next round
            // starts again from the first point.
            remaining.erase(remaining.begin() + long(i));
            clipped = true;
        }
        if (!clipped)
            throw std::runtime_error("the outline crosses itself");
    }
    result.insert(result.end(), {remaining[0], remaining[1], remaining[2]});
    // Maps positions in the reversed copy back to the input: with 4 points, index 0 becomes 3.
    if (reversed)
        for (uint32_t& index : result)
            index = uint32_t(input.size()) - 1 - index;
    return result;
}

Geometry buildPart(const Part& part)
{
    Geometry g;
    try
    {
        switch (part.shape)
        {
        case Shape::Box:
            buildBox(part, g);
            break;
        case Shape::Cylinder:
            buildCylinder(part, true, g);
            break;
        case Shape::Prism:
            buildCylinder(part, false, g);
            break;
        case Shape::Capsule:
            buildCapsule(part, g);
            break;
        case Shape::Extrude:
            buildExtrusion(part, g);
            break;
        }
    }
    catch (const std::runtime_error& e)
    {
        // Messages that already start with the part's location pass unchanged; others, such as
        // those from triangulate, get it put in front.
        if (std::string(e.what()).find(part.where) == 0)
            throw;
        throw std::runtime_error(part.where + ": " + e.what());
    }
    // Rotation comes before the move, so a part turns about its own centre (for an extrusion, its
    // outline's origin). Normals are only rotated. With uvScale 100, a span of 50 units covers
    // half a texture.
    for (Vertex& v : g.vertices)
    {
        v.position = part.rotation * v.position + part.at;
        v.normal = (part.rotation * v.normal).normalisedCopy();
        v.uv /= part.uvScale;
    }
    return g;
}

} // namespace MeshGen
