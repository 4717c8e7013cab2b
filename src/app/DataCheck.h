// `zelvane --check-data`: loads what the data folder holds the way the game does, without
// playing, and lists every problem it finds rather than stopping at the first: the texts of
// every language, the sound catalogue, the campaign map, the comics, every GUI layout, every
// level folder (its files, blueprints, weapons, effects and start script, through the same
// loaders a mission start uses), the Lua syntax of every level script, and the names the
// scripts hand to the game (objects, doors, triggers, objectives, variables, flags, meshes,
// map points, comics, sounds, music, texts, weapons, blueprints, script files).
#pragma once
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
}

namespace Tarvek
{

namespace Physics
{
class World;
}

class ComicLibrary;
class LevelWorld;
class TextManager;
struct ScriptCall;

class DataCheck
{
public:
    // Checks with the game's scene manager, physics world and texts (the languages are read
    // from their files, whichever one is loaded).
    DataCheck(Ogre::SceneManager& sceneManager, Physics::World& physicsWorld, TextManager& texts);
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;

    // Runs every check, printing what it checks and each problem on out. Returns the number of
    // distinct problems.
    int run(std::ostream& out);

    // The problems found so far, each "<file>: <what is wrong>", in the order found.
    const std::vector<std::string>& getProblems() const { return mProblems; }

private:
    void problem(const std::string& place, const std::string& what);
    void checkTexts();
    void checkSharedFiles();
    void checkLayouts();
    void checkLevel(const std::string& name);
    void checkLevelReferences(const std::string& folder, const LevelWorld& world);
    void checkScriptNames(const std::string& folder, const LevelWorld& world,
                          const std::vector<std::pair<std::string, ScriptCall>>& calls);

    Ogre::SceneManager& mSceneManager;
    Physics::World& mPhysicsWorld;
    TextManager& mTexts;
    // The text ids of each language: a name must exist in all of them.
    std::vector<std::pair<std::string, std::set<std::string>>> mLanguageIds;
    std::vector<std::string> mProblems;
    std::set<std::string> mSeen;
    std::ostream* mOut = nullptr;
};

} // namespace Tarvek
