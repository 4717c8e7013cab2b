/*
 * Builds one Ogre entity and scene node per "mesh" element and keeps both pointers by name. The
 * constructor and resetVisibility walk the file through the same helper, the first creating
 * meshes, the second only setting their visibility. Lookups go through find(), so an unknown name
 * throws. The scene manager must outlive this object, because teardown destroys the entities and
 * nodes through it.
 */
#include "data/MeshManager.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/DataError.h"
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

std::string MeshManager::fileOfLevel(const std::string& levelName)
{
    requireNameInsideFolder(levelName);
    return dataPath("/levels/" + levelName + "/meshes.xml");
}

// The document lives only for this call, so apply must not keep the element it is given.
template <class F> void MeshManager::forEachMeshOfFile(F&& apply) const
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, mFile);
    forEachNamedElement(root, "mesh", mFile,
                        [&](const TiXmlElement& element)
                        { apply(requireAttribute(element, "name"), element); });
}

MeshManager::MeshManager(Ogre::SceneManager& sceneManager, const std::string& meshFile)
    : mSceneManager(sceneManager), mFile(meshFile)
{
    try
    {
        forEachMeshOfFile([this](const std::string& name, const TiXmlElement& element)
                          { createMesh(name, element); });
    }
    catch (...)
    {
        // A constructor that throws never gets its destructor run, so the meshes made so far are
        // removed here before the error goes on.
        destroyAll();
        throw;
    }
}

// All attributes are read and the name is checked before anything is created, so a bad element
// adds nothing to the scene.
void MeshManager::createMesh(const std::string& name, const TiXmlElement& element)
{
    const std::string meshName = requireAttribute(element, "mesh_name");
    requireNameInsideFolder(meshName);
    const Ogre::Vector3 position = requireVector3Attribute(element, "position");
    const Ogre::Quaternion rotation = requireQuaternionAttribute(element, "rotation");
    const bool visible = requireBoolAttribute(element, "visible");
    // The scene is asked as well as the map, since other code may already have used the name for
    // an entity or node.
    if (mMeshes.count(name) || mSceneManager.hasEntity(name) || mSceneManager.hasSceneNode(name))
        throw GameError("A mesh named \"" + name + "\" is already in the scene");

    Ogre::Entity* entity = nullptr;
    try
    {
        entity = mSceneManager.createEntity(name, meshName);
    }
    catch (const Ogre::Exception& e)
    {
        // Changed to a GameError because that is the type rethrowWithPlace extends with a place.
        throw GameError("Cannot load the mesh file \"" + meshName + "\": " + e.getDescription());
    }
    Ogre::SceneNode* node = mSceneManager.getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(entity);
    node->setPosition(position);
    node->setOrientation(rotation);
    node->setVisible(visible, true);
    mMeshes[name] = {entity, node};
}

MeshManager::~MeshManager()
{
    destroyAll();
}

void MeshManager::destroyAll()
{
    // The entity is detached before it is destroyed, and the node goes last. Clearing the map
    // afterwards leaves no dangling pointers.
    for (auto& [name, mesh] : mMeshes)
    {
        mesh.node->detachAllObjects();
        mSceneManager.destroyEntity(mesh.entity);
        mSceneManager.destroySceneNode(mesh.node);
    }
    mMeshes.clear();
}

const MeshManager::Mesh& MeshManager::find(const std::string& name) const
{
    const auto it = mMeshes.find(name);
    if (it == mMeshes.end())
        throw GameError("A mesh named \"" + name + "\" doesn't exist");
    return it->second;
}

void MeshManager::setVisible(const std::string& name, bool visible)
{
    // The second argument carries the setting down to child nodes. The node passes it to its
    // attached entity, which is why isVisible() and serialize() can read it from there.
    find(name).node->setVisible(visible, true);
}

void MeshManager::show(const std::string& name)
{
    setVisible(name, true);
}

void MeshManager::hide(const std::string& name)
{
    setVisible(name, false);
}

bool MeshManager::isVisible(const std::string& name) const
{
    return find(name).entity->getVisible();
}

void MeshManager::resetVisibility()
{
    // Reads the file from disk again, so a name added to it since construction throws from find();
    // meshes handled before that keep their new setting.
    forEachMeshOfFile([this](const std::string& name, const TiXmlElement& element)
                      { setVisible(name, requireBoolAttribute(element, "visible")); });
}

std::unique_ptr<TiXmlElement> MeshManager::serialize() const
{
    auto meshes = std::make_unique<TiXmlElement>("meshes");
    for (const auto& [name, mesh] : mMeshes)
    {
        auto* element = new TiXmlElement("mesh");
        element->SetAttribute("name", name);
        element->SetAttribute("visible", Ogre::StringConverter::toString(mesh.entity->getVisible()));
        // The parent takes ownership of the element allocated with new.
        meshes->LinkEndChild(element);
    }
    return meshes;
}

void MeshManager::deserialize(const TiXmlElement& element)
{
    // Meshes that the saved element doesn't list keep their current visibility.
    for (const TiXmlElement* mesh = element.FirstChildElement("mesh"); mesh;
         mesh = mesh->NextSiblingElement("mesh"))
        setVisible(requireAttribute(*mesh, "name"), requireBoolAttribute(*mesh, "visible"));
}

} // namespace Tarvek
