// Shape descriptions handed to Scene::createActor/createBody/createTrigger, and the cache
// of collision shapes built from Ogre meshes.
//
// CubeShape (one size or three, centred on the actor), PrismShape (radius, height along Y,
// 8 or 16 sides, centred), ConvexShape (the convex hull of a mesh's vertices) and
// TriangleMeshShape (a mesh's triangles as they are; static or kinematic actors only).
// Each takes an optional parameter text "offset: x y z" that moves the shape in its actor's
// frame. Mesh shapes are built once per mesh name by MeshShapeCache (owned by World) and
// shared by every actor that uses them; a mesh that cannot be loaded or has no triangles
// throws GameError naming it.
#pragma once
#include "physics/Params.h"
#include <OgreVector.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btConvexHullShape;
class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace Tarvek::Physics
{

class Shape
{
public:
    enum class Type
    {
        Cube,
        Prism,
        Convex,
        TriangleMesh
    };
    Type getType() const { return mType; }
    // Cube: full extents; prism: (radius, height, 0).
    const Ogre::Vector3& getSize() const { return mSize; }
    int getSides() const { return mSides; }
    const std::string& getMeshName() const { return mMeshName; }
    const ShapeParams& getParams() const { return mParams; }

protected:
    Shape(Type type, const std::string& params) : mType(type), mParams(ShapeParams::parse(params)) {}
    Type mType;
    Ogre::Vector3 mSize = Ogre::Vector3::ZERO;
    int mSides = 0;
    std::string mMeshName;
    ShapeParams mParams;
};

class CubeShape : public Shape
{
public:
    explicit CubeShape(float size, const std::string& params = "");
    CubeShape(float width, float height, float depth, const std::string& params = "");
    explicit CubeShape(const Ogre::Vector3& size, const std::string& params = "");
};

class PrismShape : public Shape
{
public:
    PrismShape(float radius, float height, int sides, const std::string& params = "");
};

class ConvexShape : public Shape
{
public:
    explicit ConvexShape(const std::string& meshName, const std::string& params = "");
};

class TriangleMeshShape : public Shape
{
public:
    explicit TriangleMeshShape(const std::string& meshName, const std::string& params = "");
};

// The triangles of an Ogre mesh (all submeshes, shared or own vertex data, 16- or 32-bit
// indices, lists, strips and fans). Loads the mesh through Ogre's MeshManager if needed.
void readMeshTriangles(const std::string& meshName, std::vector<Ogre::Vector3>& vertices,
                       std::vector<int>& indices);

// Collision shapes built from meshes, one per mesh name and kind, alive as long as the cache.
class MeshShapeCache
{
public:
    MeshShapeCache();
    ~MeshShapeCache();
    MeshShapeCache(const MeshShapeCache&) = delete;
    MeshShapeCache& operator=(const MeshShapeCache&) = delete;

    btConvexHullShape* convex(const std::string& meshName);
    btBvhTriangleMeshShape* triangleMesh(const std::string& meshName);

private:
    struct TriangleMesh
    {
        std::vector<float> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };
    std::map<std::string, std::unique_ptr<btConvexHullShape>> mConvex;
    std::map<std::string, std::unique_ptr<TriangleMesh>> mTriangleMeshes;
};

// A shape made ready for one actor: `shape` is what the collision object uses; `owned`
// holds the pieces made only for this actor (primitives, the offset compound).
struct BuiltShape
{
    btCollisionShape* shape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> owned;
};
BuiltShape buildShape(const Shape& description, MeshShapeCache& cache);

} // namespace Tarvek::Physics
