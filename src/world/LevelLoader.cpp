/*
 * Reads a level folder's XML files and turns "object" elements into objects of the registry. The
 * level file and the player light stay in memory as documents, and the getters hand out references
 * into them, valid until that document is dropped or replaced. Object lists of every source go
 * through createObjects, while spawnObject builds a single element of the same form itself. Both
 * register the object first and then let it read its element.
 */
#include "world/LevelLoader.h"
#include "core/AutoIncrement.h"
#include "core/DataError.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "data/ObjectTypeManager.h"
#include "data/PropertySet.h"
#include "world/GameObject.h"
#include "world/ObjectRegistry.h"
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

const char* const kAutoNamePrefix = "__auto_name__";

// An object's "script" names a file of the level's "scripts" folder.
void checkScriptOf(const TiXmlElement& object)
{
    // A missing or empty script passes, since an object need not have one.
    const PropertySet properties = PropertySet::fromChildOf(object);
    if (properties.has("script") && !properties.get("script").asString().empty())
        requireNameInsideFolder(properties.get("script").asString());
}

} // namespace

LevelLoader::LevelLoader(const LevelContext& context, ObjectRegistry& objects)
    : mContext(context), mObjects(objects)
{
}

// Defined here because the header only declares TiXmlDocument, and the unique_ptr members need the
// full type to delete it.
LevelLoader::~LevelLoader() = default;

void LevelLoader::readLevelFile(const std::string& name, const std::string& folder)
{
    const std::string file = folder + "/level.xml";
    // Parsed into a local document that becomes mLevelDoc only at the end, so a file that fails to
    // load leaves the earlier document in place.
    auto doc = std::make_unique<TiXmlDocument>();
    const TiXmlElement& root = loadXmlRootWithFailure(*doc, file, "Can't level \"" + name + "\"");
    if (const TiXmlElement* world = root.FirstChildElement("world"))
    {
        try
        {
            mWorldMin = requireVector3Attribute(*world, "min");
            mWorldMax = requireVector3Attribute(*world, "max");
        }
        catch (...)
        {
            rethrowWithPlace(file + ", \"world\" element");
        }
    }
    mLevelDoc = std::move(doc);

    mPlayerLightFile = folder + "/player_light.xml";
    mPlayerLightError.clear();
    mPlayerLightDoc = std::make_unique<TiXmlDocument>();
    try
    {
        loadXmlRootWithFailure(*mPlayerLightDoc, mPlayerLightFile,
                               "Can't load object file \"" + mPlayerLightFile + "\"");
    }
    catch (const GameError& e)
    {
        // A null document is what getPlayerLight tests for; the text kept beside it is what it
        // then throws. Errors other than GameError are not held back and end the load.
        mPlayerLightDoc.reset();
        mPlayerLightError = e.what();
    }
}

const TiXmlElement& LevelLoader::getTerrain() const
{
    // Static, so the reference returned stays valid. It also serves calls made before a level is
    // read or after forgetLevelFile.
    static const TiXmlElement empty("terrain");
    const TiXmlElement* terrain =
        mLevelDoc ? mLevelDoc->RootElement()->FirstChildElement("terrain") : nullptr;
    return terrain ? *terrain : empty;
}

void LevelLoader::forgetLevelFile()
{
    // References from getTerrain into this document end here, so the terrain must be done with
    // them.
    mLevelDoc.reset();
}

const TiXmlElement& LevelLoader::getPlayerLight() const
{
    // An empty error text means readLevelFile has not got as far as the player light yet.
    if (!mPlayerLightDoc)
        throw GameError(mPlayerLightError.empty() ? "No level is loaded: there is no player light"
                                                  : mPlayerLightError);
    return *mPlayerLightDoc->RootElement();
}

int LevelLoader::createObjects(const TiXmlElement& parent, const std::string& file, ObjectSource source,
                               bool autoName)
{
    int destructibles = 0;
    forEachNamedElement(parent, "object", file,
                        [&](const TiXmlElement& element)
                        {
                            const std::string type = requireAttribute(element, "type");
                            // With autoName the element's own "name" is not looked at: when the
                            // counter gives 7, the object becomes "__auto_name__7".
                            const std::string name =
                                autoName
                                    ? kAutoNamePrefix + std::to_string(mContext.get<AutoIncrement>().next())
                                    : requireAttribute(element, "name");
                            // Checked before the object exists, so a refused script name leaves
                            // nothing behind in the registry.
                            checkScriptOf(element);
                            GameObject& object = createObject(type, name);
                            if (source == ObjectSource::SavedGame)
                                object.deserialize(element);
                            else
                                object.initialize(element);
                            // A saved game keeps its statistics; the other lists add their destructibles.
                            if (source != ObjectSource::SavedGame && object.getType()->isDestructible())
                                ++destructibles;
                        });
    return destructibles;
}

GameObject& LevelLoader::createObject(const std::string& blueprint, const std::string& name)
{
    // Both the blueprint and the name are checked before anything is built; an unknown blueprint
    // is reported ahead of a name already taken.
    const ObjectType& type = mContext.get<ObjectTypeManager>().getBlueprint(blueprint);
    if (mObjects.hasObject(name))
        throw GameError("There's already an object named \"" + name + "\"");
    return mObjects.addObject(type.createObject(name));
}

GameObject& LevelLoader::spawnObject(const std::string& blueprint, const std::string& name,
                                     const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                                     const std::string& script)
{
    if (!script.empty())
        requireNameInsideFolder(script);
    GameObject& object = createObject(blueprint, name);
    // Packs script and pose the way a list's element holds them, so initialize needs no second
    // path for spawned objects. The element takes over the serialized properties, hence release(),
    // and lives only until this method returns.
    PropertySet properties;
    properties.add("script", script);
    properties.add("position", position);
    properties.add("rotation", rotation);
    TiXmlElement element("object");
    element.SetAttribute("name", name);
    element.SetAttribute("type", blueprint);
    element.LinkEndChild(properties.serialize().release());
    object.initialize(element);
    return object;
}

int LevelLoader::loadObjectsFromFile(const std::string& folder, const std::string& fileName, bool autoName)
{
    // Has to come before the name is joined to the folder, as the joined path is opened as it is.
    requireNameInsideFolder(fileName);
    const std::string file = folder + "/" + fileName;
    TiXmlDocument doc;
    return createObjects(loadXmlRootWithFailure(doc, file, "Can't load \"" + file + "\""), file,
                         ObjectSource::ExtraFile, autoName);
}

} // namespace Tarvek
