/*
 * Turns shape descriptions into Bullet collision shapes, reading triangles from Ogre meshes where
 * a shape names one. The cube and prism constructors check their numbers, but no Bullet object
 * exists until buildShape switches on the type. Boxes and prisms are made afresh for each call and
 * owned by the result, while hulls and triangle meshes come from MeshShapeCache, which fills
 * itself through readMeshTriangles on the first request for a name. A nonzero offset then wraps
 * the shape in a compound, so cached shapes stay unchanged and can be shared.
 */
#include "physics/Shape.h"
#include "physics/Scale.h"
#include "core/Error.h"
#include <btBulletCollisionCommon.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubMesh.h>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace Tarvek::Physics
{

CubeShape::CubeShape(float size, const std::string& params) : CubeShape(size, size, size, params) {}

CubeShape::CubeShape(float width, float height, float depth, const std::string& params)
    : Shape(Type::Cube, params)
{
    // Negating "all above zero" also refuses NaN, for which no > test holds; checking for <= 0
    // would let it through.
    if (!(width > 0.0f && height > 0.0f && depth > 0.0f))
        throw GameError("Cube shape needs a positive size, got " + std::to_string(width) + " " +
                        std::to_string(height) + " " + std::to_string(depth));
    mSize = Ogre::Vector3(width, height, depth);
}

CubeShape::CubeShape(const Ogre::Vector3& size, const std::string& params)
    : CubeShape(size.x, size.y, size.z, params)
{
}

PrismShape::PrismShape(float radius, float height, int sides, const std::string& params)
    : Shape(Type::Prism, params)
{
    if (!(radius > 0.0f && height > 0.0f) || sides < 3)
        throw GameError("Prism shape needs a positive radius and height and at least 3 sides");
    mSize = Ogre::Vector3(radius, height, 0.0f);
    mSides = sides;
}

// Keeps only the name. A mesh that is missing or has no triangles goes unnoticed here and throws
// GameError later, when buildShape asks the cache for it.
ConvexShape::ConvexShape(const std::string& meshName, const std::string& params) : Shape(Type::Convex, params)
{
    mMeshName = meshName;
}

TriangleMeshShape::TriangleMeshShape(const std::string& meshName, const std::string& params)
    : Shape(Type::TriangleMesh, params)
{
    mMeshName = meshName;
}

namespace
{

// Appends the positions of one vertex data block; returns the index of its first vertex.
int appendPositions(const Ogre::VertexData* data, std::vector<Ogre::Vector3>& out)
{
    const int first = static_cast<int>(out.size());
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!element || data->vertexCount == 0)
        return first;
    const Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const size_t stride = buffer->getVertexSize();
    // A block can begin partway into its buffer: with a stride of 32 bytes and vertexStart 10,
    // reading begins at byte 320. That vertex is stored at index first, so index 0 of the block
    // means it.
    auto* base = static_cast<unsigned char*>(lock.pData) + data->vertexStart * stride;
    for (size_t i = 0; i < data->vertexCount; ++i)
    {
        float* position = nullptr;
        // The position need not open the vertex; Ogre adds the element's byte offset to the vertex
        // address.
        element->baseVertexPointerToElement(base + i * stride, &position);
        out.emplace_back(position[0], position[1], position[2]);
    }
    return first;
}

// Adds one submesh's triangles to out as index triples. Its indices count from the start of its
// vertex block, so add shifts them by first: with first 100, triangle 0, 1, 2 is stored as 100,
// 101, 102.
void appendTriangles(const Ogre::IndexData* data, Ogre::RenderOperation::OperationType operation, int first,
                     int vertexCount, std::vector<int>& out)
{
    std::vector<int> sequence;
    // Without indices the vertices are taken in storage order, so the sequence becomes 0 to
    // vertexCount - 1 and the switch below need not tell the two cases apart.
    if (data && data->indexBuffer && data->indexCount > 0)
    {
        const Ogre::HardwareIndexBufferSharedPtr& buffer = data->indexBuffer;
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        sequence.reserve(data->indexCount);
        if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
        {
            // indexStart counts indices, not bytes, so it is added after the cast to the index
            // type.
            auto* indices = static_cast<const uint32_t*>(lock.pData) + data->indexStart;
            for (size_t i = 0; i < data->indexCount; ++i)
                sequence.push_back(static_cast<int>(indices[i]));
        }
        else
        {
            auto* indices = static_cast<const uint16_t*>(lock.pData) + data->indexStart;
            for (size_t i = 0; i < data->indexCount; ++i)
                sequence.push_back(static_cast<int>(indices[i]));
        }
    }
    else
    {
        for (int i = 0; i < vertexCount; ++i)
            sequence.push_back(i);
    }
    auto add = [&](int a, int b, int c)
    {
        out.push_back(first + a);
        out.push_back(first + b);
        out.push_back(first + c);
    };
    const size_t n = sequence.size();
    switch (operation)
    {
    case Ogre::RenderOperation::OT_TRIANGLE_LIST:
        // The bound is i + 2 < n because n - 2 would wrap around for an unsigned n below 2.
        // Leftover indices are dropped: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < n; i += 3)
            add(sequence[i], sequence[i + 1], sequence[i + 2]);
        break;
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; ++i)
            add(sequence[i], sequence[i + 1], sequence[i + 2]);
        break;
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
        // Every triangle shares the first index: 5 indices give 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < n; ++i)
            add(sequence[0], sequence[i], sequence[i + 1]);
        break;
    default: // points and lines have no surface
        break;
    }
}

// Bullet's contacts against triangles much larger than the bodies on them are poor (boxes
// skid on landing, or drop through along an edge), so long triangles are halved across their
// longest edge until every edge is at most kMaxTriangleEdge.
void splitLargeTriangle(std::vector<Ogre::Vector3>& vertices, int a, int b, int c, std::vector<int>& out)
{
    const float ab = vertices[a].squaredDistance(vertices[b]);
    const float bc = vertices[b].squaredDistance(vertices[c]);
    const float ca = vertices[c].squaredDistance(vertices[a]);
    // A copy of one of the three values, so the == tests below can find its edge exactly. Lengths
    // stay squared to spare the roots, hence the squared limit.
    const float longest = std::max({ab, bc, ca});
    if (longest <= kMaxTriangleEdge * kMaxTriangleEdge)
    {
        out.insert(out.end(), {a, b, c});
        return;
    }
    // Rotate so that the longest edge is a-b, keeping the winding.
    if (bc == longest)
        std::tie(a, b, c) = std::make_tuple(b, c, a);
    else if (ca == longest)
        std::tie(a, b, c) = std::make_tuple(c, a, b);
    const int middle = static_cast<int>(vertices.size());
    // Appending leaves existing indices valid, though the vector may reallocate, which is why
    // corners are passed as indices and not as references. An edge of three times the limit is
    // halved to 1.5 and then 0.75 times. Midpoints are not looked up, so triangles sharing an edge
    // each add their own.
    vertices.push_back((vertices[a] + vertices[b]) * 0.5f);
    splitLargeTriangle(vertices, a, middle, c, out);
    splitLargeTriangle(vertices, middle, b, c, out);
}

} // namespace

// Appends to both vectors without clearing them. The closing check for no triangles looks at the
// whole index vector, so it must be passed in empty.
void readMeshTriangles(const std::string& meshName, std::vector<Ogre::Vector3>& vertices,
                       std::vector<int>& indices)
{
    Ogre::MeshPtr mesh;
    try
    {
        mesh = Ogre::MeshManager::getSingleton().load(
            meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Can't load collision mesh \"" + meshName + "\": " + e.getDescription());
    }
    int sharedFirst = -1;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes())
    {
        int first;
        const Ogre::VertexData* data;
        if (sub->useSharedVertices)
        {
            data = mesh->sharedVertexData;
            if (!data)
                continue;
            // The shared block is copied once, for the first submesh that uses it; later ones
            // reuse its start. -1 means not copied yet.
            if (sharedFirst < 0)
                sharedFirst = appendPositions(data, vertices);
            first = sharedFirst;
        }
        else
        {
            data = sub->vertexData;
            if (!data)
                continue;
            first = appendPositions(data, vertices);
        }
        appendTriangles(sub->indexData, sub->operationType, first, static_cast<int>(data->vertexCount),
                        indices);
    }
    if (indices.empty())
        throw GameError("Collision mesh \"" + meshName + "\" has no triangles");
}

// Defined here, where the Bullet headers are included, because the unique_ptr members need
// complete types to delete what they hold.
MeshShapeCache::MeshShapeCache() = default;
MeshShapeCache::~MeshShapeCache() = default;

// Returns the stored hull or builds it on first use. The cache keeps ownership, so callers must
// not delete the pointer. If reading the mesh throws, nothing has been stored and the next call
// tries again.
btConvexHullShape* MeshShapeCache::convex(const std::string& meshName)
{
    auto found = mConvex.find(meshName);
    if (found != mConvex.end())
        return found->second.get();
    std::vector<Ogre::Vector3> vertices;
    std::vector<int> indices;
    readMeshTriangles(meshName, vertices, indices);
    auto hull = std::make_unique<btConvexHullShape>();
    // Going through the indices leaves out vertices that no triangle uses. A vertex shared by six
    // triangles is added six times; optimizeConvexHull then reduces the points to the hull's
    // corners.
    for (int index : indices)
    {
        const Ogre::Vector3& v = vertices[index];
        hull->addPoint(btVector3(v.x, v.y, v.z), false);
    }
    // Passing false to addPoint put off the bounds, so they must be computed once here.
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kShapeMargin);
    btConvexHullShape* result = hull.get();
    mConvex.emplace(meshName, std::move(hull));
    return result;
}

btBvhTriangleMeshShape* MeshShapeCache::triangleMesh(const std::string& meshName)
{
    auto found = mTriangleMeshes.find(meshName);
    if (found != mTriangleMeshes.end())
        return found->second->shape.get();
    std::vector<Ogre::Vector3> vertices;
    auto mesh = std::make_unique<TriangleMesh>();
    std::vector<int> indices;
    readMeshTriangles(meshName, vertices, indices);
    mesh->indices.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        splitLargeTriangle(vertices, indices[i], indices[i + 1], indices[i + 2], mesh->indices);
    // Must follow the splitting, which appends midpoints to vertices; an earlier copy would lack
    // points that the new indices refer to.
    mesh->vertices.reserve(vertices.size() * 3);
    for (const Ogre::Vector3& v : vertices)
    {
        mesh->vertices.push_back(v.x);
        mesh->vertices.push_back(v.y);
        mesh->vertices.push_back(v.z);
    }
    // Bullet keeps raw pointers into both vectors instead of copying them, so they must be
    // complete here and never resized later. They live in the heap-allocated TriangleMesh, so
    // moving its unique_ptr into the map leaves their addresses unchanged.
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices.size()), mesh->vertices.data(), 3 * static_cast<int>(sizeof(float)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    mesh->shape->setMargin(kShapeMargin);
    btBvhTriangleMeshShape* result = mesh->shape.get();
    mTriangleMeshes.emplace(meshName, std::move(mesh));
    return result;
}

BuiltShape buildShape(const Shape& description, MeshShapeCache& cache)
{
    BuiltShape built;
    const Ogre::Vector3& size = description.getSize();
    switch (description.getType())
    {
    case Shape::Type::Cube:
    {
        // Bullet takes half extents, while the description holds full ones.
        const btVector3 half(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f);
        auto box = std::make_unique<btBoxShape>(half);
        // The box keeps its extents whatever the margin; tiny boxes get a smaller one.
        const float smallest = std::min({half.x(), half.y(), half.z()});
        box->setMargin(std::min(kShapeMargin, 0.2f * smallest));
        built.shape = box.get();
        built.owned.push_back(std::move(box));
        break;
    }
    case Shape::Type::Prism:
    {
        auto prism = std::make_unique<btConvexHullShape>();
        // Bullet puts the margin around the hull: shrink the points by it to keep the size.
        const float margin = std::min(kShapeMargin, 0.2f * std::min(size.x, size.y * 0.5f));
        // The margin is at most a fifth of the radius and of the half height, so both results stay
        // positive. For radius 0.5 and height 0.2 it is at most 0.02; at that value the points lie
        // at radius 0.48 and heights of -0.08 and 0.08.
        const float radius = size.x - margin;
        const float halfHeight = size.y * 0.5f - margin;
        // Each side adds one bottom and one top corner: 8 sides give 16 points, 45 degrees apart,
        // starting on +X.
        for (int i = 0; i < description.getSides(); ++i)
        {
            const float angle =
                Ogre::Math::TWO_PI * static_cast<float>(i) / static_cast<float>(description.getSides());
            const float x = radius * std::cos(angle);
            const float z = radius * std::sin(angle);
            prism->addPoint(btVector3(x, -halfHeight, z), false);
            prism->addPoint(btVector3(x, halfHeight, z), false);
        }
        prism->recalcLocalAabb();
        prism->setMargin(margin);
        built.shape = prism.get();
        built.owned.push_back(std::move(prism));
        break;
    }
    case Shape::Type::Convex:
        // Borrowed from the cache and therefore not added to owned; the cache must outlive the
        // actor.
        built.shape = cache.convex(description.getMeshName());
        break;
    case Shape::Type::TriangleMesh:
        built.shape = cache.triangleMesh(description.getMeshName());
        break;
    }
    const Ogre::Vector3& offset = description.getParams().offset;
    if (offset != Ogre::Vector3::ZERO)
    {
        // The compound does not own its child, so a box or prism stays in owned beside it. With a
        // single child the AABB tree would gain nothing, hence false.
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        btTransform local;
        local.setIdentity();
        local.setOrigin(btVector3(offset.x, offset.y, offset.z));
        compound->addChildShape(local, built.shape);
        built.shape = compound.get();
        built.owned.push_back(std::move(compound));
    }
    return built;
}

} // namespace Tarvek::Physics
