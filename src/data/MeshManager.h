// The level's static decoration meshes, listed in the level's "meshes.xml"; scripts show
// and hide them, and their visibility is saved with the level as "meshes".
// One per level, owned by the level world; owns the entities and scene nodes it creates.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"
#include <map>
#include <string>

namespace Ogre
{
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class MeshManager : public ISerializable, public Singleton<MeshManager>
{
public:
    // "meshes.xml" of a level folder in the data folder.
    static std::string fileOfLevel(const std::string& levelName);

    // Creates every mesh of the file: "mesh" children of the root with "name", "mesh_name",
    // "position", "rotation" and "visible"; each becomes an entity on a child node of the
    // root scene node, both named "name". Any error names the file and the mesh; nothing
    // created before it is left in the scene.
    MeshManager(Ogre::SceneManager& sceneManager, const std::string& meshFile);
    ~MeshManager();

    // Shows or hides a mesh's node with its children; an unknown name throws
    // "A mesh named \"<name>\" doesn't exist".
    void show(const std::string& name);
    void hide(const std::string& name);
    bool isVisible(const std::string& name) const;
    bool has(const std::string& name) const { return mMeshes.count(name) != 0; }
    // Applies the "visible" attributes of the mesh file again (a restarted level).
    void resetVisibility();

    // "meshes" with one "mesh" ("name", "visible") per mesh in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Shows or hides every "mesh" child by its "visible" attribute.
    void deserialize(const TiXmlElement& element) override;

private:
    struct Mesh
    {
        Ogre::Entity* entity;
        Ogre::SceneNode* node;
    };

    // Calls apply(name, element) for every "mesh" of the file; errors get the file and mesh.
    template <class F> void forEachMeshOfFile(F&& apply) const;
    void createMesh(const std::string& name, const TiXmlElement& element);
    const Mesh& find(const std::string& name) const;
    void setVisible(const std::string& name, bool visible);
    void destroyAll();

    Ogre::SceneManager& mSceneManager;
    std::string mFile;
    std::map<std::string, Mesh> mMeshes;
};

} // namespace Tarvek
