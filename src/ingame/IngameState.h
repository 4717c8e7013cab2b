// The state that runs one level. Entering it builds the per-level world (physics scene,
// per-level managers, the HUD layout and the Level, loaded fresh by name or from a saved
// game); while it is on top it turns mapped actions into player commands, updates the
// level each frame, runs the deferred quick save and quick load, and notices the three
// ends of a mission (accomplished, player dead, end of the demo). Leaving it tears the
// world down again. One instance, owned by Game and reused for every level.
#pragma once
#include "states/GameState.h"
#include "states/IFaderUser.h"
#include "states/LanguageListener.h"
#include "core/Singleton.h"
#include "core/Timer.h"
#include "ingame/DeferredRequest.h"
#include "input/ActionListener.h"
#include "script/GameScript.h"

#include <OISKeyboard.h>
#include <OgreFrameListener.h>

#include <memory>
#include <string>

class TiXmlElement;

namespace CEGUI
{
class Window;
}

namespace Tarvek
{

class Level;
class LevelWorld;
class Player;

// Opens the comic scheduled by a level script once its delay has run out: the level
// stops, counts as completed, and the comic screen is pushed (it returns to the game).
class ComicDelayTC : public TimerCallback, public Singleton<ComicDelayTC>
{
public:
    // userData: the comic's name (a std::string owned by the in-game state).
    void execute(void* userData) override;
};

class IngameState : public Singleton<IngameState>,
                    public GameState,
                    public ActionListener,
                    public OIS::KeyListener,
                    public Ogre::FrameListener,
                    public LanguageListener,
                    public IFaderUser,
                    public GameScriptHooks
{
public:
    IngameState();
    ~IngameState() override;

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "IngameState"; }

    void actionPressed(const std::string& action) override;
    void actionReleased(const std::string& action) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    // F12 makes the level read its lights again, F11 sets off a test explosion where the
    // camera looks (tuning aids).
    bool keyReleased(const OIS::KeyEvent& event) override;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void languageChanged() override;
    void fadeFinished(int tag) override {}

    // What the next entry plays: a level by name, or a saved game (not owned; it wins over
    // the name). mapSave is the mission map's record the level starts from (not owned).
    // savedGame and mapSave are forgotten when the state is left.
    void setLevelName(const std::string& name) { levelName = name; }
    const std::string& getLevelName() const { return levelName; }
    void setSavedGame(const TiXmlElement* save) { savedGame = save; }
    const TiXmlElement* getSavedGame() const { return savedGame; }
    void setMapSave(const TiXmlElement* save) { mapSave = save; }
    const TiXmlElement* getMapSave() const { return mapSave; }

    void setLevelMusic(const std::string& file) { levelMusic = file; }
    const std::string& getLevelMusic() const { return levelMusic; }
    // 7 while a retry from the quick save ordered by the mission-failed screen is pending.
    void setResumeMode(int mode) { resumeMode = mode; }
    int getResumeMode() const { return resumeMode; }
    // Whether the player takes commands (scripted sequences, teleporters switch it off).
    void setPlayerControl(bool on);

    // The current profile holds a quick save of the running level at this difficulty.
    bool hasQuickSave() const;
    // From the mission-failed screen: the player lives again and the quick save is loaded
    // over the following frames.
    void retryFromQuickSave();

    // HUD notices for the given seconds.
    void showObjectiveComplete(float seconds);
    void showSecretFound(float seconds);
    void showInfo(float seconds);

    // What level scripts ask of the game: the level music, the camera, the player's weapons,
    // the notices.
    void playMusic(const std::string& fileName) override;
    void stopMusic() override;
    void setCamera(const Ogre::Vector3& position, const Ogre::Vector3& target) override;
    void addPlayerWeapon(const std::string& weaponName) override;
    void showObjectiveCompleted() override { showObjectiveComplete(kNoticeSeconds); }
    void showSecretFound() override { showSecretFound(kNoticeSeconds); }

    // Schedules the final comic: after `seconds` the comic screen opens with it.
    void showFinalComic(const std::string& comic, float seconds);

    // The level object "player" (null while no level runs).
    Player* getPlayer() const { return player; }
    bool isMinimapShown() const { return minimapShown; }
    DeferredRequest::State getQuickSaveRequest() const { return quickSaveRequest.get(); }
    DeferredRequest::State getQuickLoadRequest() const { return quickLoadRequest.get(); }

private:
    // True while the player takes commands and is alive.
    bool playerTakesCommands() const;
    bool isPlayerAlive() const;
    // Looks up the level object "player"; a level without one (or with something else under
    // that name) cannot be played and throws.
    void findPlayer();
    void playTestExplosion();
    // Stops every held movement and the shooting (nothing stays held across a pause).
    void stopPlayer();
    // The player commands of the movement, weapon and CE actions; false for other actions.
    bool startPlayerCommand(const std::string& action);
    bool stopPlayerCommand(const std::string& action);
    // "Options" and "Exit": stop the level and push the pause screen.
    void openPauseScreen();
    void toggleMinimap();
    void setMinimapVisible(bool visible);
    void setHudVisible(bool visible);
    void startLevelMusic();
    // Shows a line of text in the middle of the screen for the given seconds.
    void showNotice(const std::string& textId, float seconds);
    void runQuickLoad();
    void runQuickSave();
    void setIngameCursorAndFont();

    std::string levelName;
    const TiXmlElement* savedGame = nullptr;
    const TiXmlElement* mapSave = nullptr;
    Player* player = nullptr;
    std::string levelMusic;
    int resumeMode = 0;
    DeferredRequest quickSaveRequest;
    DeferredRequest quickLoadRequest;
    bool showFps = false;
    bool minimapShown = true;
    std::unique_ptr<std::string> comicName;
    std::unique_ptr<Timer> comicTimer;
    std::unique_ptr<ComicDelayTC> comicDelay;

    // The per-level world built by enter() and destroyed by exit(), and its level.
    std::unique_ptr<LevelWorld> levelWorld;
    Level* level = nullptr;
    CEGUI::Window* hudRoot = nullptr;
    std::string fpsText; // reused for the frame-rate box
    float noticeTimeLeft = 0.0f;
    static constexpr float kNoticeSeconds = 2.0f;
};

} // namespace Tarvek
