// Reading collision triangles out of Ogre meshes, whatever way the mesh stores them.
#include "physics/PhysicsTestKit.h"
#include "physics/Shape.h"
#include "core/Error.h"
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// A mesh whose two submeshes share one vertex block: a 32-bit triangle list (one
// triangle) and a 16-bit strip (two triangles).
void makeSharedMesh(const std::string& name)
{
    // Made by hand with no file behind it, so the buffers, index data and bounds below must be
    // filled in before load().
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    const std::vector<Ogre::Vector3> corners = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}, {0, 10, 0}};
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // The mesh takes ownership of this block and frees it with itself.
    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = corners.size();
    // Normals first, so the position is not at offset 0.
    auto* declaration = mesh->sharedVertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    // Offset 12 skips the normal's three 4-byte floats. A reader that assumed offset 0 would
    // return (0, 1, 0) for every corner.
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    std::vector<float> data;
    for (const Ogre::Vector3& c : corners)
        data.insert(data.end(), {0, 1, 0, c.x, c.y, c.z});
    // 24 bytes a vertex are the six floats pushed above, so five corners fill 120 bytes.
    auto vertices = buffers.createVertexBuffer(24, corners.size(), Ogre::HardwareBuffer::HBU_STATIC);
    vertices->writeData(0, vertices->getSizeInBytes(), data.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertices);

    Ogre::SubMesh* list = mesh->createSubMesh();
    list->useSharedVertices = true;
    const uint32_t listIndices[] = {0, 1, 4};
    list->indexData->indexCount = 3;
    list->indexData->indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, 3, Ogre::HardwareBuffer::HBU_STATIC);
    list->indexData->indexBuffer->writeData(0, sizeof(listIndices), listIndices, true);

    Ogre::SubMesh* strip = mesh->createSubMesh();
    strip->useSharedVertices = true;
    strip->operationType = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    // Four strip indices make two triangles, since each index after the second closes one with the
    // two before it: 0 1 2, then 1 2 3.
    const uint16_t stripIndices[] = {0, 1, 2, 3};
    strip->indexData->indexCount = 4;
    strip->indexData->indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, 4, Ogre::HardwareBuffer::HBU_STATIC);
    strip->indexData->indexBuffer->writeData(0, sizeof(stripIndices), stripIndices, true);
    mesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 10, 10, 10));
    mesh->load();
}

} // namespace

TEST(MeshShapes, TrianglesComeOutOfSharedVerticesListsAndStrips)
{
    // Must exist before the mesh is made, because makeSharedMesh works through Ogre's singletons.
    TestSupport::HeadlessOgre ogre;
    makeSharedMesh("shared.mesh");
    std::vector<Ogre::Vector3> vertices;
    std::vector<int> indices;
    Physics::readMeshTriangles("shared.mesh", vertices, indices);
    // Reading the block once per submesh would give 10 vertices. ASSERT stops the test here, as
    // the next line reads element 4.
    ASSERT_EQ(vertices.size(), 5u) << "the shared block is read once";
    EXPECT_EQ(vertices[4], Ogre::Vector3(0, 10, 0));
    // The list's triangle comes first, then the strip's two, in the order the submeshes were
    // created. The comparison is exact, so the order of corners within a triangle counts too.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 4, 0, 1, 2, 1, 2, 3}));

    // Shapes are built once per mesh name.
    Physics::MeshShapeCache cache;
    EXPECT_EQ(cache.convex("shared.mesh"), cache.convex("shared.mesh"));
    EXPECT_EQ(cache.triangleMesh("shared.mesh"), cache.triangleMesh("shared.mesh"));
}

TEST(MeshShapes, AMissingMeshIsAnErrorNamingIt)
{
    TestSupport::HeadlessOgre ogre;
    std::vector<Ogre::Vector3> vertices;
    std::vector<int> indices;
    try
    {
        Physics::readMeshTriangles("missing_piece.mesh", vertices, indices);
        ADD_FAILURE();
    }
    catch (const GameError& e)
    {
        // The quotes are part of the text looked for, so the message must set the mesh name in
        // quotes.
        EXPECT_NE(std::string(e.what()).find("\"missing_piece.mesh\""), std::string::npos) << e.what();
    }
}
