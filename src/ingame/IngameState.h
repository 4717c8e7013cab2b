// The state that runs one level. Entering it builds the per-level world (physics scene,
// per-level managers, the HUD layout and the Level, loaded fresh by name or from a saved
// game); while it is on top it passes the mapped actions to the player's input, updates the
// level each frame after its quick saves and the mission flow had their turn. Leaving it
// tears the world down again. One instance, owned by Game and reused for every level.
#pragma once
#include "states/GameState.h"
#include "states/IFaderUser.h"
#include "states/LanguageListener.h"
#include "core/Singleton.h"
#include "frontend/MissionStatus.h"
#include "ingame/MissionFlow.h"
#include "ingame/QuickSaves.h"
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

class FloatingBarManager;
class Hud;
class Level;
class LevelWorld;
class Player;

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
    explicit IngameState(const Services& services);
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
    // F12 makes the level read its lights again; with the developer keys (a launch option)
    // F11 sets off a test explosion where the camera looks (tuning aids).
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
    // Whether a level (with its script host) is loaded: between entry and exit.
    bool hasLevel() const { return levelWorld != nullptr; }

    void setLevelMusic(const std::string& file) { levelMusic = file; }
    const std::string& getLevelMusic() const { return levelMusic; }
    // kRetryPending while a retry from the quick save ordered by the mission-failed screen is
    // pending: the level stands still until the load. Leaving the level forgets it.
    static constexpr int kRetryPending = 7;
    void setResumeMode(int mode) { resumeMode = mode; }
    int getResumeMode() const { return resumeMode; }
    // Whether the player takes commands (scripted sequences, teleporters switch it off).
    void setPlayerControl(bool on);

    // The current profile holds a quick save of the running level at this difficulty.
    bool hasQuickSave() const;
    // The running level's saved game; throws GameError when no level runs, or (with the
    // player's text of why) while the level waits for its final comic.
    std::unique_ptr<TiXmlElement> serializeLevel() const;
    // The running level's objectives, secrets and statistics for the pause screen; throws
    // GameError when no level runs.
    MissionStatus missionStatus() const;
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
    // Stops the level's music until a script plays music again.
    void stopMusic() override;
    void setCamera(const Ogre::Vector3& position, const Ogre::Vector3& target) override;
    void addPlayerWeapon(const std::string& weaponName) override;
    void showObjectiveCompleted() override { showObjectiveComplete(kNoticeSeconds); }
    void showSecretFound() override { showSecretFound(kNoticeSeconds); }
    void flagsChanged() override;
    void showGUIMessage(const std::string& textId, const std::string& imageset, const std::string& image,
                        float seconds) override;
    void hideGUIMessage() override;
    void showMapPoint(const std::string& name, bool visible) override;
    void playStructureAnimation(const std::string& name, const std::string& animation, bool loop) override;
    void moveDoor(const std::string& name, bool open) override;
    void bindTeleporters(const std::string& first, const std::string& second) override;
    void setActiveEnemyGenerator(const std::string& name, bool active) override;
    void showComic(const std::string& name) override;
    void showFinalComic(const std::string& name, float seconds) override;
    void enablePlayerCE() override;
    void learnPower(const std::string& name) override;

    // The level object "player" (null while no level runs).
    Player* getPlayer() const { return player; }
    bool isMinimapShown() const { return minimapShown; }
    DeferredRequest::State getQuickSaveRequest() const { return quickSaves.getSaveRequest(); }
    DeferredRequest::State getQuickLoadRequest() const { return quickSaves.getLoadRequest(); }

private:
    // True while the player takes commands and is alive.
    bool playerTakesCommands() const;
    bool isPlayerAlive() const;
    // Looks up the level object "player"; a level without one (or with something else under
    // that name) cannot be played and throws.
    void findPlayer();
    void playTestExplosion();
    // "Options" and "Exit": stop the level and push the pause screen.
    void openPauseScreen();
    void toggleMinimap();
    void setMinimapVisible(bool visible);
    void setHudVisible(bool visible);
    void startLevelMusic();
    // Stops the track for a screen that takes over; the level's track comes back with the level.
    void silenceMusic();
    // The level object "player" for a script function (named in the error when there is none).
    Player& scriptPlayer(const char* function) const;
    // The notice or the player lookup that follows a frame of the quick saves.
    void afterQuickSaves(QuickSaves::Ran ran);
    void setIngameCursorAndFont();

    const Services& services;
    std::string levelName;
    const TiXmlElement* savedGame = nullptr;
    const TiXmlElement* mapSave = nullptr;
    Player* player = nullptr;
    std::string levelMusic;
    // A script stopped the music: the level's track does not come back by itself.
    bool levelMusicStopped = false;
    int resumeMode = 0;
    QuickSaves quickSaves;
    bool showFps = false;
    bool minimapShown = true;
    MissionFlow missionFlow;

    // While a level runs: the HUD, the bars over the level's CE receivers on its sheet, and the
    // per-level world built by enter() and destroyed by exit() before them, with its level.
    std::unique_ptr<Hud> hud;
    std::unique_ptr<FloatingBarManager> floatingBars;
    std::unique_ptr<LevelWorld> levelWorld;
    Level* level = nullptr;
    std::string fpsText; // reused for the frame-rate box
    static constexpr float kNoticeSeconds = 2.0f;
    static constexpr float kFailureNoticeSeconds = 5.0f;
    static constexpr float kNotEnoughCESeconds = 0.7f;
};

} // namespace Tarvek
