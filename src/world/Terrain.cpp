/*
 * Builds a level's scenery and its collision actors from one XML element, shown pieces first, then
 * collisions, and takes both down again. The constructor sends each piece through addPiece and
 * makes a TerrainCollision for each collision child, which creates its own actor. clear() undoes
 * whatever has been built up to that moment, so it serves the destructor and a constructor that
 * fails half way alike.
 */
#include "world/Terrain.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "physics/Scene.h"
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

namespace Tarvek
{

TerrainCollision::TerrainCollision(Physics::Scene& scene, const std::string& meshName,
                                   const std::string& material, bool affectsBullets)
    : mMeshName(meshName), mMaterial(material)
{
    kind = affectsBullets ? ObjectKind::SolidTerrain : ObjectKind::PassTerrain;
    mActor =
        scene.createActor(meshName, Physics::TriangleMeshShape(meshName), Physics::Pose(), "static: yes");
    // The actor keeps a pointer to this object, so the object must stay at its address. Terrain
    // therefore holds it by unique_ptr: a growing vector moves the pointers, not the pieces.
    mActor->setCustomData(this);
}

TerrainCollision::~TerrainCollision()
{
    mActor->getScene().destroyActor(mActor);
}

Terrain::Terrain(const TiXmlElement& terrain, Ogre::SceneManager& sceneManager, Physics::Scene& scene,
                 const std::string& file)
    : mSceneManager(sceneManager)
{
    // Declared outside the try so that the handler can name the element being read; while it is
    // null, the error names "terrain" itself.
    const TiXmlElement* current = nullptr;
    try
    {
        for (current = terrain.FirstChildElement("piece"); current;
             current = current->NextSiblingElement("piece"))
            addPiece(requireAttribute(*current, "mesh"));
        for (current = terrain.FirstChildElement("collision"); current;
             current = current->NextSiblingElement("collision"))
        {
            const std::string mesh = requireAttribute(*current, "mesh");
            const std::string material = requireAttribute(*current, "material");
            const bool affectsBullets = requireBoolAttribute(*current, "affectsBullets");
            mCollisions.push_back(std::make_unique<TerrainCollision>(scene, mesh, material, affectsBullets));
        }
    }
    catch (...)
    {
        // The destructor doesn't run for a constructor that throws, and the entities are plain
        // pointers, so they would stay in the scene.
        clear();
        const char* mesh = current ? current->Attribute("mesh") : nullptr;
        rethrowWithPlace(placeOf(file, current ? current->Value() : "terrain", mesh ? mesh : ""));
    }
}

Terrain::~Terrain()
{
    clear();
}

void Terrain::addPiece(const std::string& mesh)
{
    const std::string name = "__terrain__" + mesh;
    if (mSceneManager.hasEntity(name))
        throw GameError("Terrain piece \"" + mesh + "\" is listed twice");
    Ogre::Entity* entity;
    try
    {
        entity = mSceneManager.createEntity(name, mesh);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("Can't show terrain mesh \"" + mesh + "\": " + e.getDescription());
    }
    entity->setCastShadows(false);
    mSceneManager.getRootSceneNode()->createChildSceneNode(name)->attachObject(entity);
    mPieces.push_back(entity);
}

void Terrain::clear()
{
    for (Ogre::Entity* entity : mPieces)
    {
        // Asked before the entity is destroyed, because only the entity leads to its node.
        Ogre::SceneNode* node = entity->getParentSceneNode();
        mSceneManager.destroyEntity(entity);
        if (node)
            mSceneManager.destroySceneNode(node);
    }
    mPieces.clear();
    mCollisions.clear();
}

} // namespace Tarvek
