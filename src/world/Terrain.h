// The level's terrain: what it shows and what it collides with.
//
// Terrain (one per level, global instance pointer, owned by the level) is built from the
// level file's "terrain" element: each "piece" child (attribute "mesh") becomes an entity
// "__terrain__<mesh>" on a child of the root scene node of the same name, at the origin,
// casting no shadows; each "collision" child ("mesh", "material", "affectsBullets") becomes
// a TerrainCollision. Destroying the terrain destroys both lists. A missing attribute or a
// mesh listed twice as a piece throws GameError naming the element and `file`.
#pragma once
#include "core/Singleton.h"
#include "world/NxCustomData.h"
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre
{
class Entity;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

namespace Physics
{
class Actor;
class Scene;
} // namespace Physics

// One collision piece: a static triangle-mesh actor of `meshName`, kind SolidTerrain when
// bullets stop on it, else PassTerrain. Its actor is destroyed through the scene with it.
class TerrainCollision : public NxCustomData
{
public:
    TerrainCollision(Physics::Scene& scene, const std::string& meshName, const std::string& material,
                     bool affectsBullets);
    ~TerrainCollision() override;
    TerrainCollision(const TerrainCollision&) = delete;
    TerrainCollision& operator=(const TerrainCollision&) = delete;

    const std::string& getMeshName() const { return mMeshName; }
    // The surface material bullet impacts look up.
    const std::string& getMaterial() const { return mMaterial; }
    Physics::Actor* getActor() const { return mActor; }

private:
    std::string mMeshName;
    std::string mMaterial;
    Physics::Actor* mActor;
};

class Terrain : public Singleton<Terrain>
{
public:
    Terrain(const TiXmlElement& terrain, Ogre::SceneManager& sceneManager, Physics::Scene& scene,
            const std::string& file);
    ~Terrain();

    const std::vector<Ogre::Entity*>& getPieces() const { return mPieces; }
    const std::vector<std::unique_ptr<TerrainCollision>>& getCollisions() const { return mCollisions; }

private:
    void addPiece(const std::string& mesh);
    void clear();

    Ogre::SceneManager& mSceneManager;
    std::vector<Ogre::Entity*> mPieces;
    std::vector<std::unique_ptr<TerrainCollision>> mCollisions;
};

} // namespace Tarvek
