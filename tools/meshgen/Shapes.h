// Triangle geometry of the part shapes, in model space.
#pragma once
#include "ModelFile.h"

#include <OgreVector.h>
#include <cstdint>

namespace MeshGen
{

struct Vertex
{
    Ogre::Vector3 position;
    Ogre::Vector3 normal;
    Ogre::Vector2 uv;
};

struct Geometry
{
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Adds a triangle, turned so that it faces the way its vertices' normals point.
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    uint32_t vertex(const Ogre::Vector3& position, const Ogre::Vector3& normal, const Ogre::Vector2& uv);
};

// Builds one part (its transform applied; UVs in texture repeats); throws std::runtime_error on a bad
// outline.
Geometry buildPart(const Part& part);

// Triangulates a simple polygon (either winding) by ear clipping; returns index triples.
std::vector<uint32_t> triangulate(const std::vector<Ogre::Vector2>& outline);

} // namespace MeshGen
