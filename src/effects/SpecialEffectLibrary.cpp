/*
 * Turns the effects file into definitions that running pieces point to. The constructor walks the
 * effects and their items, and each item's properties go through the item reader, which also loads
 * the mesh of any named animation to confirm that it exists. An error is caught once per effect,
 * given its place in the file and passed on, so one bad item stops the whole load. After
 * construction the map no longer changes.
 */
#include "effects/SpecialEffectLibrary.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "data/PropertySet.h"
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSkeleton.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// A piece's animation is looked up when the effect plays; a misspelt name must stop the load
// instead, while the file can still be named.
void requireMeshAnimation(const std::string& meshName, const std::string& animation)
{
    // The pointer form gives null when no manager exists, which lets the missing engine be
    // reported as an ordinary error.
    Ogre::MeshManager* meshes = Ogre::MeshManager::getSingletonPtr();
    if (!meshes)
        throw GameError("The animation \"" + animation + "\" of the mesh \"" + meshName +
                        "\" can't be checked: there is no mesh manager (Ogre is not running)");
    Ogre::MeshPtr mesh;
    try
    {
        mesh = meshes->load(meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("The mesh \"" + meshName + "\" of the animation \"" + animation +
                        "\" can't be loaded: " + e.getDescription());
    }
    // A mesh may name a skeleton that isn't loaded, hence the check of the pointer before it is
    // used.
    const bool skeletal =
        mesh->hasSkeleton() && mesh->getSkeleton() && mesh->getSkeleton()->hasAnimation(animation);
    // An animation may belong to the skeleton or be stored in the mesh itself as vertex animation;
    // either will do.
    if (!skeletal && !mesh->hasAnimation(animation))
        throw GameError("The mesh \"" + meshName + "\" has no animation \"" + animation + "\"");
}
} // namespace

SFXItemDef SFXItemDef::read(const std::string& type, const PropertySet& properties)
{
    SFXItemDef def;
    def.type = type;
    def.startTime = properties.get("startTime").asReal();
    def.lifeTime = properties.get("lifeTime").asReal();
    // Any negative life time means endless. Zero is a timed piece, which ends at its first update.
    def.endless = def.lifeTime < 0.0f;
    if (type == "mesh" || type == "physics_mesh")
    {
        def.meshName = properties.get("meshName").asString();
        def.animationName = properties.get("animationName").asString();
        def.loopAnimation = properties.get("loopAnimation").asBool();
        if (!def.animationName.empty())
            requireMeshAnimation(def.meshName, def.animationName);
    }
    // A "physics_mesh" has already passed through the block above and adds its body's properties
    // here. A type that matches no branch keeps just its times.
    if (type == "physics_mesh")
    {
        def.materialName = properties.get("materialName").asString();
        def.mass = properties.get("mass").asReal();
        def.size = properties.get("size").asVector3();
        def.forceMagnitude = properties.get("forceMagnitude").asReal();
        const int count = properties.get("position_count").asInt();
        // The debris piece picks a random index from 0 to the size less one, so an empty list
        // would leave it nothing to pick. A count of 3 reads "position_0" to "position_2".
        if (count < 1)
            throw GameError("Property \"position_count\" must be at least 1");
        for (int i = 0; i < count; ++i)
            def.positions.push_back(properties.get("position_" + std::to_string(i)).asVector3());
    }
    else if (type == "sound")
        def.soundName = properties.get("soundName").asString();
    else if (type == "particle_system")
        def.particleSystemTemplate = properties.get("particleSystemTemplate").asString();
    else if (type == "light")
        def.lightName = properties.get("lightName").asString();
    return def;
}

SpecialEffectLibrary::SpecialEffectLibrary(const std::string& path)
{
    TiXmlDocument doc;
    TiXmlElement& root = loadXmlRoot(doc, path);
    for (const TiXmlElement* element = root.FirstChildElement("special_effect"); element;
         element = element->NextSiblingElement("special_effect"))
    {
        const char* nameText = element->Attribute("name");
        // Read leniently before the try block, so that the handler has a name to report, empty if
        // the attribute is missing. The required read inside then raises the error.
        const std::string name = nameText ? nameText : "";
        auto def = std::make_unique<SpecialEffectDef>();
        int itemNumber = 0; // 1-based while an item is read
        try
        {
            def->name = requireAttribute(*element, "name");
            def->lifeTime = requireRealAttribute(*element, "lifeTime");
            def->endless = def->lifeTime < 0.0f;
            for (const TiXmlElement* item = element->FirstChildElement("item"); item;
                 item = item->NextSiblingElement("item"))
            {
                // An item joins the list only after it has been read in full, so with two items
                // stored the one being read is number 3.
                itemNumber = int(def->items.size()) + 1;
                const std::string type = requireAttribute(*item, "type");
                def->items.push_back(SFXItemDef::read(type, PropertySet::fromChildOf(*item)));
                // Back to zero between items, so that an error outside an item is reported for the
                // effect alone.
                itemNumber = 0;
            }
        }
        catch (...)
        {
            std::string place = placeOf(path, "special_effect", name);
            if (itemNumber > 0)
                place += ", item " + std::to_string(itemNumber);
            rethrowWithPlace(place);
        }
        // Stored only once complete. Assigning over an earlier effect of the same name frees that
        // one.
        mDefinitions[def->name] = std::move(def);
    }
}

SpecialEffectLibrary::~SpecialEffectLibrary() = default;

const SpecialEffectDef& SpecialEffectLibrary::find(const std::string& name) const
{
    auto found = mDefinitions.find(name);
    if (found == mDefinitions.end())
        throw GameError("Special effect \"" + name + "\" not found.");
    // Each definition is its own heap object, so the reference holds as long as the library does.
    // Pieces keep pointers into it and must not be used after the library is gone.
    return *found->second;
}

} // namespace Tarvek
