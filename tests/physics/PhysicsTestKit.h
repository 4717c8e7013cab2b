// Meshes made from triangles and a walking controller for physics scenes run on a headless
// Ogre (HeadlessOgre.h). Shared by the physics, world, player, script and AI tests and the
// physics benchmark.
#pragma once
#include "HeadlessOgre.h"
#include "physics/World.h"
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek::TestKit
{

// A mesh of the given triangles (three corners each), one submesh with its own vertices.
inline void makeMesh(const std::string& name, const std::vector<Ogre::Vector3>& corners)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    sub->vertexData->vertexCount = corners.size();
    sub->vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertices =
        buffers.createVertexBuffer(sizeof(float) * 3, corners.size(), Ogre::HardwareBuffer::HBU_STATIC);
    vertices->writeData(0, vertices->getSizeInBytes(), corners.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertices);
    std::vector<uint16_t> order(corners.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint16_t>(i);
    sub->indexData->indexCount = order.size();
    sub->indexData->indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, order.size(),
                                                            Ogre::HardwareBuffer::HBU_STATIC);
    sub->indexData->indexBuffer->writeData(0, sub->indexData->indexBuffer->getSizeInBytes(), order.data(),
                                           true);
    Ogre::AxisAlignedBox bounds;
    for (const Ogre::Vector3& corner : corners)
        bounds.merge(corner);
    mesh->_setBounds(bounds);
    mesh->load();
}

inline void addQuad(std::vector<Ogre::Vector3>& out, const Ogre::Vector3& a, const Ogre::Vector3& b,
                    const Ogre::Vector3& c, const Ogre::Vector3& d)
{
    out.insert(out.end(), {a, b, c, a, c, d});
}

// An axis-aligned box between two corners, as twelve triangles.
inline std::vector<Ogre::Vector3> boxTriangles(const Ogre::Vector3& lo, const Ogre::Vector3& hi)
{
    std::vector<Ogre::Vector3> t;
    auto p = [&](int x, int y, int z)
    { return Ogre::Vector3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z); };
    addQuad(t, p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)); // top
    addQuad(t, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)); // bottom
    addQuad(t, p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)); // -z
    addQuad(t, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)); // +z
    addQuad(t, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)); // -x
    addQuad(t, p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)); // +x
    return t;
}

// A flat square floor at y = 0, `half` units each way from the origin.
inline std::vector<Ogre::Vector3> floorTriangles(float half)
{
    std::vector<Ogre::Vector3> t;
    addQuad(t, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half});
    return t;
}

// A ramp starting at x = x0 on the floor and rising along +x at `degrees` up to `height`,
// then a flat top; `halfWidth` along z.
inline std::vector<Ogre::Vector3> rampTriangles(float x0, float degrees, float height, float halfWidth)
{
    const float x1 = x0 + height / std::tan(Ogre::Degree(degrees).valueRadians());
    std::vector<Ogre::Vector3> t;
    addQuad(t, {x0, 0, -halfWidth}, {x0, 0, halfWidth}, {x1, height, halfWidth}, {x1, height, -halfWidth});
    addQuad(t, {x1, height, -halfWidth}, {x1, height, halfWidth}, {x1 + 500, height, halfWidth},
            {x1 + 500, height, -halfWidth});
    return t;
}

// Moves a character at `speed` along a world direction, with the scene's gravity.
class WalkController : public Physics::CharacterMovementVectorController
{
public:
    explicit WalkController(float speed) : mSpeed(speed) {}
    void move(Ogre::Vector3& out, const Ogre::Vector3& direction, const Ogre::Quaternion&,
              const Ogre::Vector3& gravity, float t) override
    {
        out = (gravity + direction.normalisedCopy() * mSpeed) * t;
    }

private:
    float mSpeed;
};

} // namespace Tarvek::TestKit
