// The game's script host: the Lua state of a stay in the in-game state, with the functions
// level scripts act on the game through, and script paths relative to the level's folder.
// Owned by the in-game state's level world; one Lua state lives for the whole stay, so Lua
// globals carry over from run to run (they are not saved).
#pragma once
#include "core/Singleton.h"
#include "script/Script.h"

#include <OgreVector.h>

namespace Tarvek
{

class LevelContext;

// What scripts ask of the game above the level: music, the camera, the player. The in-game
// state implements it.
class GameScriptHooks
{
public:
    virtual ~GameScriptHooks() = default;
    // Plays the file of the music folder looping at the configured volume, as the level's music.
    virtual void playMusic(const std::string& fileName) = 0;
    virtual void stopMusic() = 0;
    // Stops the camera following the player and puts it at position, looking at target.
    virtual void setCamera(const Ogre::Vector3& position, const Ogre::Vector3& target) = 0;
    // Gives the player the weapon, or its first ammunition when the player carries it.
    virtual void addPlayerWeapon(const std::string& weaponName) = 0;
    // The notices of a completed objective and of a found secret, shown for two seconds.
    virtual void showObjectiveCompleted() = 0;
    virtual void showSecretFound() = 0;
    // A script set or flipped a flag: the key-card pictures follow the flags.
    virtual void flagsChanged() = 0;
    // The tutorial message box: the text `textId` of the current language and, unless image is
    // empty, the picture "<imageset>/<image>", for `seconds`, with the GUI sound.
    virtual void showGUIMessage(const std::string& textId, const std::string& imageset,
                                const std::string& image, float seconds) = 0;
    virtual void hideGUIMessage() = 0;
    // Shows or hides a point of the minimap; an unknown point is an error naming it.
    virtual void showMapPoint(const std::string& name, bool visible) = 0;
    // Starts an animation of the level's structure `name`, looping or not; a name that is
    // not a structure, or an animation it lacks, is an error naming it.
    virtual void playStructureAnimation(const std::string& name, const std::string& animation, bool loop) = 0;
    // Opens (open true) or closes the level's door `name`; a name that is not a door is an
    // error naming it.
    virtual void moveDoor(const std::string& name, bool open) = 0;
    // Pairs two teleporter pads of the level; a name that is not a pad is an error naming it.
    virtual void bindTeleporters(const std::string& first, const std::string& second) = 0;
    // Switches the level's enemy generator `name` on or off; a name that is not a generator is
    // an error naming it.
    virtual void setActiveEnemyGenerator(const std::string& name, bool active) = 0;
    // Stops the level and opens the comic over it, which returns to the level; an unknown comic
    // is an error naming it.
    virtual void showComic(const std::string& name) = 0;
    // Ends play: the player stops acting, and after `seconds` the comic opens as the level's end.
    virtual void showFinalComic(const std::string& name, float seconds) = 0;
    // The player may draw and give CE from now on (the level it learnt it in is kept).
    virtual void enablePlayerCE() = 0;
    // The player learns the CE power `name` ("emp", "heal", "destruction") in this level.
    virtual void learnPower(const std::string& name) = 0;
};

class GameScript : public Script, public Singleton<GameScript>
{
public:
    // Scripts act on the level of `level` and, above it, on `hooks`.
    GameScript(GameScriptHooks& hooks, const LevelContext& level);

    // Runs "<level folder>/scripts/<name>" at the place scripts spawn objects now.
    void runLevelScript(const std::string& name);
    // Runs the script with position as the place it spawns objects at, then resets that
    // place to (0,0,0).
    void runLevelScriptAt(const std::string& name, const Ogre::Vector3& position);
    // The full path of a level script; names leaving the "scripts" folder are refused.
    std::string levelScriptPath(const std::string& name) const;
    // The folder of the level scripts run now; set by whoever loads a level.
    void setLevelFolder(const std::string& folder) { mLevelFolder = folder; }

    // Where "spawnObject" puts objects: (0,0,0) unless a position-bound run is going on.
    const Ogre::Vector3& getScriptPosition() const { return mScriptPosition; }
    GameScriptHooks& hooks() const { return mHooks; }
    const LevelContext& level() const { return mLevel; }

    // The script functions in the order they are registered.
    struct Function
    {
        const char* name;
        int (*function)(lua_State*);
    };
    static const std::vector<Function>& functions();

protected:
    void registerFunctions() override;

private:
    GameScriptHooks& mHooks;
    const LevelContext& mLevel;
    std::string mLevelFolder;
    Ogre::Vector3 mScriptPosition = Ogre::Vector3::ZERO;
};

} // namespace Tarvek
