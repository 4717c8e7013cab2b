// Reads a level folder's files into the level. Owned by the Level.
//
// "level.xml" (the world's extent, the terrain element), the object lists ("objects.xml" and
// the lists scripts add) and saved "objects" elements into the level's object registry, and
// "player_light.xml" for the player; it keeps what it read until the next load.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Tarvek
{

class GameObject;
class LevelContext;
class ObjectRegistry;

class LevelLoader
{
public:
    // Where the "object" elements come from: a level's own list (its breakable objects count
    // for the statistics), another list of the folder, or a saved game (objects restore
    // themselves instead of starting fresh).
    enum class ObjectSource
    {
        LevelFile,
        ExtraFile,
        SavedGame
    };

    // Makes objects from the blueprints of `context` into `objects`.
    LevelLoader(const LevelContext& context, ObjectRegistry& objects);
    ~LevelLoader();
    LevelLoader(const LevelLoader&) = delete;
    LevelLoader& operator=(const LevelLoader&) = delete;

    // Reads "level.xml" of the level `name` in `folder`, and its "player_light.xml" (a level
    // without a player needs none: a reading error shows when the player asks for it).
    void readLevelFile(const std::string& name, const std::string& folder);
    const Ogre::Vector3& getWorldMin() const { return mWorldMin; }
    const Ogre::Vector3& getWorldMax() const { return mWorldMax; }
    // The "terrain" element of the level file read last (an empty one when it has none).
    const TiXmlElement& getTerrain() const;
    // Drops the level file once the terrain is built.
    void forgetLevelFile();

    // The root element "lights" of the level's "player_light.xml" and its path; throws
    // "Can't load object file \"<file>\" (<reason>)" when it could not be read.
    const TiXmlElement& getPlayerLight() const;
    const std::string& getPlayerLightFile() const { return mPlayerLightFile; }

    // Creates the objects of parent's "object" children (read from `file`, which errors
    // name); with autoName each is named "__auto_name__<n>" from the auto-name counter.
    // Returns the number of destructibles made (none from a saved game, which keeps its
    // statistics).
    int createObjects(const TiXmlElement& parent, const std::string& file, ObjectSource source,
                      bool autoName);
    // Creates the objects of the list `fileName` of the level folder; an unreadable file
    // throws "Can't load \"<file>\"". Returns the destructibles made.
    int loadObjectsFromFile(const std::string& folder, const std::string& fileName, bool autoName);
    // Creates an object of a blueprint during play, at a pose, running `script` on its events.
    GameObject& spawnObject(const std::string& blueprint, const std::string& name,
                            const Ogre::Vector3& position, const Ogre::Quaternion& rotation,
                            const std::string& script);

private:
    GameObject& createObject(const std::string& blueprint, const std::string& name);

    const LevelContext& mContext;
    ObjectRegistry& mObjects;
    std::unique_ptr<TiXmlDocument> mLevelDoc; // kept for its "terrain" element
    Ogre::Vector3 mWorldMin = Ogre::Vector3::ZERO;
    Ogre::Vector3 mWorldMax = Ogre::Vector3::ZERO;
    std::unique_ptr<TiXmlDocument> mPlayerLightDoc;
    std::string mPlayerLightFile;
    std::string mPlayerLightError;
};

} // namespace Tarvek
