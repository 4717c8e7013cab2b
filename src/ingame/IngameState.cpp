#include "ingame/IngameState.h"
#include "ai/EnemyGenerator.h"
#include "ingame/CircularMap.h"
#include "ingame/Hud.h"

#include "core/Error.h"
#include "core/FrameStats.h"
#include "core/Settings.h"
#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "frontend/Map.h"
#include "effects/ExplosionManager.h"
#include "effects/SpecialEffectManager.h"
#include "energy/CEPowers.h"
#include "energy/FloatingBar.h"
#include "frontend/ComicLibrary.h"
#include "frontend/PauseState.h"
#include "frontend/ProfileManager.h"
#include "frontend/ScreenCommon.h"
#include "frontend/TextBoxManager.h"
#include "frontend/TextManager.h"
#include "ingame/LevelMissionStatus.h"
#include "ingame/LevelWorld.h"
#include "input/InputManager.h"
#include "objects/Door.h"
#include "objects/Structure.h"
#include "objects/Teleporter.h"
#include "physics/World.h"
#include "script/ScriptTable.h"
#include "player/Player.h"
#include "player/PlayerInput.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "world/FilteredRaycast.h"
#include "world/GameCamera.h"
#include "world/Level.h"
#include "world/NxCustomData.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <tinyxml.h>

#include <cstdio>
#include <iostream>

namespace Tarvek
{

namespace
{
const int kPhysicsDebuggerPort = 5425;
const int kKeyReloadLights = 88; // F12
// A tuning aid for effects: the "explosion" special effect and its ring where the camera looks.
const int kKeyTestExplosion = 87; // F11

CEGUI::GUIContext& gui()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext();
}

Ogre::RenderWindow& renderWindow()
{
    return *Ogre::Root::getSingleton().getAutoCreatedWindow();
}

// The game's one scene, the one its camera looks into.
Ogre::SceneManager& sceneManager()
{
    return *GameCamera::getSingleton().getCamera()->getSceneManager();
}

// The aim cursor's height in pixels, shared by every level. It starts where the cursor is
// placed (setIngameCursorAndFont), so that the reticle on screen, the aim ray through it and
// the point the shots fly to always agree; mouse moves change it from there, never the
// mouse's absolute height (which says nothing about where the reticle is).
int aimY = 0;
// The lowest the aim goes, as a share of the window height.
const float kLowestAim = 0.35f;
// A script naming a comic the catalogue lacks stops with an error naming it.
void requireComic(const ComicLibrary& comics, const std::string& name)
{
    if (!comics.hasComic(name))
        throw GameError("\"" + name + "\" doesn't exist");
}

// The CE reticle shows while the aim rests on something to draw CE from or give it to.
void showReticle(bool onCE)
{
    gui().getMouseCursor().setImage(guiImageName("TarvekLook", onCE ? "MouseTargetCE" : "MouseTarget"));
}
} // namespace

IngameState::IngameState(const Services& services)
    : services(services), missionFlow(services, [this] { silenceMusic(); })
{
}

IngameState::~IngameState() = default;

void IngameState::enter()
{
    Ogre::Root& root = Ogre::Root::getSingleton();

    root.addFrameListener(this);
    // The front end's track ends here; the level's own starts with its first frame.
    silenceMusic();
    levelMusicStopped = false;

    // Overlay text boxes.
    TextBoxManager& boxes = TextBoxManager::getSingleton();
    boxes.addTextBox("txtFPS", "", 10, 380, 50, 40, Ogre::ColourValue::Green);
    showFps = false;
    boxes.showTextBox("txtFPS", showFps);
    boxes.addTextBox("game_over", "GAME OVER", 400, 300, 200, 200, Ogre::ColourValue::White);
    boxes.showTextBox("game_over", false);
    minimapShown = true;

    // The mission's difficulty: a saved game's own, else the one chosen on the mission map.
    int difficulty = Map::getSingleton().getDifficulty();
    if (savedGame)
        savedGame->QueryIntAttribute("currentDifficulty", &difficulty);

    // The physics scene, the per-level managers and the level.
    Physics::World& world = Physics::World::getSingleton();
    const std::string meshLevel =
        savedGame && savedGame->Attribute("name") ? std::string(savedGame->Attribute("name")) : levelName;
    levelWorld = std::make_unique<LevelWorld>(sceneManager(), world, meshLevel, *this, difficulty);
    level = &levelWorld->getLevel();
    // The remote debugger (this physics layer has none; it keeps the setting).
    const ConfigValues& settings = services.settings->values;
    world.connectDebugger(settings.physicsDebuggerHost, kPhysicsDebuggerPort);

    // The heads-up display with its tutorial message and key cards; the in-game cursor and font.
    Screen::addLanguageListener(services, this);
    hud = std::make_unique<Hud>();
    floatingBars = std::make_unique<FloatingBarManager>(&hud->sheet());
    levelWorld->useFloatingBars(*floatingBars);
    setIngameCursorAndFont();

    // The level, fresh or from the saved game.
    level->setLightsCastShadows(settings.levelLightsCastShadows);
    level->setPlayerLightCastsShadows(settings.playerLightCastsShadows);
    {
        StatsTimer timer(FrameStats::current().levelLoadMs);
        if (!savedGame)
            levelWorld->loadNew(levelName, mapSave);
        else
            levelWorld->restore(*savedGame);
    }
    hud->getKeyCards().update(ScriptFlags::getSingleton());

    findPlayer();
    setMinimapVisible(minimapShown);

    InputManager& input = *services.input;
    input.setActionListener(this);
    input.setKeyListener(this);
    input.setMouseListener(nullptr);
}

std::unique_ptr<TiXmlElement> IngameState::serializeLevel() const
{
    if (!levelWorld)
        throw GameError("No level runs: there is nothing to save");
    // In its closing seconds the level has taken the player's control and waits for its
    // final comic, which no save holds: such a save could never be finished.
    if (missionFlow.isFinalComicPending())
        throw GameError(services.texts->getText("Save_LevelEnding"));
    StatsTimer timer(FrameStats::current().levelSaveMs);
    return levelWorld->serialize();
}

MissionStatus IngameState::missionStatus() const
{
    if (!levelWorld)
        throw GameError("No level runs: there is no mission to show");
    return missionStatusOf(levelWorld->getObjectives(), levelWorld->getVars(), levelWorld->getStatistics());
}

void IngameState::exit()
{
    // Also closes a screen whose enter stopped half-way, so only what exists is removed.
    TextBoxManager& boxes = TextBoxManager::getSingleton();
    for (const char* box : {"txtFPS", "game_over"})
        if (boxes.hasTextBox(box))
            boxes.removeTextBox(box);

    // The level, its managers and the physics scene.
    level = nullptr;
    player = nullptr;
    levelWorld.reset();

    Ogre::Root::getSingleton().removeFrameListener(this);

    InputManager& input = *services.input;
    input.setActionListener(nullptr);
    input.setKeyListener(nullptr);
    Screen::removeLanguageListener(services, this);

    floatingBars.reset();
    hud.reset();

    savedGame = nullptr;
    mapSave = nullptr;
    // Nothing of this level may reach the next one: a retry's quick load, the closing comic's
    // timer or a requested comic would fire there (and a retry left pending would keep the
    // next level standing still).
    quickSaves.cancel();
    resumeMode = 0;
    missionFlow.reset();
}

void IngameState::pause()
{
    if (level && level->isPaused())
        setHudVisible(false);
    setMinimapVisible(false);
    InputManager& input = *services.input;
    input.setActionListener(nullptr);
    input.setKeyListener(nullptr);
    if (player)
        player->getInput().releaseAll();
}

void IngameState::resume()
{
    if (!level)
        return;
    if (level->isPaused())
    {
        level->setPaused(false);
        if (resumeMode != kRetryPending)
            startLevelMusic();
        setHudVisible(true);
        if (minimapShown)
            setMinimapVisible(true);
    }
    InputManager& input = *services.input;
    input.setActionListener(this);
    input.setKeyListener(this);
    Ogre::Root::getSingleton().addFrameListener(this);
    setIngameCursorAndFont();
}

// ---------------------------------------------------------------------------------------
// Input

void IngameState::actionPressed(const std::string& action)
{
    if (!playerTakesCommands())
        return;
    if (player->getInput().actionPressed(action))
        return;
    if (action == "QuickSave")
    {
        hud->showSaving(true);
        quickSaves.requestSave();
    }
    else if (action == "HideMap")
        toggleMinimap();
    else if (action == "Options")
        openPauseScreen();
}

void IngameState::actionReleased(const std::string& action)
{
    if (playerTakesCommands() && player->getInput().actionReleased(action))
        return;
    if (action == "Exit")
        openPauseScreen();
    else if (action == "QuickLoad")
    {
        hud->showLoading(true);
        quickSaves.requestLoad();
    }
}

bool IngameState::mouseMoved(const OIS::MouseEvent& event)
{
    if (playerTakesCommands())
        player->getInput().mouseMoved(event.state.X.rel, event.state.Z.rel,
                                      services.settings->values.mouseSensitivity);

    const Ogre::RenderWindow& window = renderWindow();
    const float width = static_cast<float>(window.getWidth());
    const float height = static_cast<float>(window.getHeight());
    aimY += event.state.Y.rel;
    const float lowest = kLowestAim * height;
    if (aimY > lowest)
        aimY = static_cast<int>(lowest);
    if (aimY < 0)
        aimY = 0;
    gui().getMouseCursor().setPosition(CEGUI::Vector2f(0.5f * width, static_cast<float>(aimY)));
    return true;
}

bool IngameState::keyPressed(const OIS::KeyEvent&)
{
    return true;
}

bool IngameState::keyReleased(const OIS::KeyEvent& event)
{
    if (event.key == kKeyReloadLights && level)
        level->reloadLights();
    else if (event.key == kKeyTestExplosion && level && services.settings->developerKeys)
        playTestExplosion();
    return true;
}

void IngameState::playTestExplosion()
{
    // On the first terrain the view line meets within 3000 units, else 800 units ahead.
    const Ogre::Camera& camera = *GameCamera::getSingleton().getCamera();
    const Ogre::Vector3 origin = camera.getDerivedPosition();
    const Ogre::Vector3 direction = camera.getDerivedDirection();
    Ogre::Vector3 point = origin + direction * 800.0f;
    FilteredRaycast ray(ObjectKind::SolidTerrain | ObjectKind::PassTerrain, origin, direction, 3000.0f,
                        Physics::RayCastType::All, &levelWorld->getPhysicsScene());
    if (ray.castShape() && !ray.getHits().empty())
        point = ray.getHits().front().point;
    SpecialEffectManager::getSingleton().play("explosion", point);
    ExplosionManager::getSingleton().createExplosion(point, 600.0f, 300.0f, 50);
}

// ---------------------------------------------------------------------------------------
// The frame

bool IngameState::frameStarted(const Ogre::FrameEvent& event)
{
    const float dt = event.timeSinceLastFrame;
    // A stopped level (under the pause and result screens) takes no frame at all.
    if (!level || level->isPaused())
        return true;

    // The level music repeats while the level runs.
    if (resumeMode != kRetryPending)
        startLevelMusic();

    // A quick load or save takes the whole frame.
    const QuickSaves::Ran ran = quickSaves.frame(*levelWorld);
    if (ran != QuickSaves::Ran::Nothing)
    {
        afterQuickSaves(ran);
        return true;
    }
    if (missionFlow.endsNow(*levelWorld, isPlayerAlive()) || missionFlow.opensComicNow(*level))
        return true;

    if (resumeMode != kRetryPending)
    {
        StatsTimer timer(FrameStats::current().levelUpdateMs);
        levelWorld->update(dt);
        floatingBars->update(*GameCamera::getSingleton().getCamera());
    }

    if (player)
    {
        hud->refresh(dt, HudReadout::of(*player, levelWorld->getPowers()));
        levelWorld->getMinimap().update(player->getPosition(), player->getOrientation());
    }

    services.fader->update(dt);
    missionFlow.update(dt);
    return true;
}

bool IngameState::frameEnded(const Ogre::FrameEvent&)
{
    if (!level || level->isPaused())
        return true;
    // The frame-rate box is never shown; its text is only built while it is.
    if (showFps)
    {
        const Ogre::RenderTarget::FrameStats& stats = renderWindow().getStatistics();
        char text[64];
        std::snprintf(text, sizeof text, "%.6g\nTri: %zu", stats.lastFPS, stats.triangleCount);
        fpsText = text;
        TextBoxManager::getSingleton().setText("txtFPS", fpsText);
    }
    // Brings the shooting point's derived transform up to date.
    if (player)
        player->getShootingNode()->_getDerivedPosition();
    return true;
}

void IngameState::languageChanged()
{
    if (hud)
        hud->languageChanged();
}

// ---------------------------------------------------------------------------------------
// Operations for the screens, scripts and objects

void IngameState::setPlayerControl(bool on)
{
    if (!player)
        return;
    player->setAcceptsControl(on);
    if (!on)
        player->getInput().clearMovement();
}

bool IngameState::hasQuickSave() const
{
    return levelWorld && QuickSaves::exists(*levelWorld);
}

void IngameState::retryFromQuickSave()
{
    if (player)
        player->setAlive(true);
    setHudVisible(true);
    if (minimapShown)
        setMinimapVisible(true);
    hud->showLoading(true);
    quickSaves.requestLoad();
}

void IngameState::showObjectiveComplete(float seconds)
{
    hud->showObjectiveComplete(seconds);
}
void IngameState::showSecretFound(float seconds)
{
    hud->showSecretFound(seconds);
}
void IngameState::showInfo(float seconds)
{
    hud->showInfo(seconds);
}

void IngameState::flagsChanged()
{
    hud->getKeyCards().update(ScriptFlags::getSingleton());
}

void IngameState::showGUIMessage(const std::string& textId, const std::string& imageset,
                                 const std::string& image, float seconds)
{
    hud->getMessage().show(textId, imageset, image, seconds);
    services.sounds->play("gui_effect", Ogre::Vector3::ZERO);
}

void IngameState::hideGUIMessage()
{
    hud->getMessage().clear();
}

void IngameState::showMapPoint(const std::string& name, bool visible)
{
    levelWorld->getMinimap().setPointVisible(name, visible);
}

void IngameState::playStructureAnimation(const std::string& name, const std::string& animation, bool loop)
{
    const auto& structures = levelWorld->getLevel().getRegistry().getStructures();
    const auto found = structures.find(name);
    auto* structure = found != structures.end() ? dynamic_cast<Structure*>(found->second) : nullptr;
    if (!structure)
        throw GameError("There's no structure named \"" + name + "\"");
    structure->playAnimation(animation, loop);
}

void IngameState::moveDoor(const std::string& name, bool open)
{
    Door& door = Door::find(*level, name);
    if (open)
        door.open();
    else
        door.close();
}

void IngameState::bindTeleporters(const std::string& first, const std::string& second)
{
    Teleporter::bind(Teleporter::find(*level, first), Teleporter::find(*level, second));
}

void IngameState::setActiveEnemyGenerator(const std::string& name, bool active)
{
    EnemyGenerator::setActiveNamed(*level, name, active);
}

Player& IngameState::scriptPlayer(const char* function) const
{
    // Scripts run while the state's own pointer is not set ("init.lua" runs before the state
    // looks the player up) or stale (a quick load replaces the player): look it up each time.
    auto* levelPlayer =
        levelWorld ? dynamic_cast<Player*>(levelWorld->getLevel().getObject("player")) : nullptr;
    if (!levelPlayer)
        throw GameError(std::string(function) + ": the level has no player");
    return *levelPlayer;
}

void IngameState::enablePlayerCE()
{
    scriptPlayer("getCE").enableCE(true);
}

void IngameState::learnPower(const std::string& name)
{
    levelWorld->getPowers().makeKnown(name, levelWorld->getLevel().getName());
}

void IngameState::playMusic(const std::string& fileName)
{
    silenceMusic();
    levelMusic = fileName;
    levelMusicStopped = false;
    startLevelMusic();
}

void IngameState::setCamera(const Ogre::Vector3& position, const Ogre::Vector3& target)
{
    GameCamera& camera = GameCamera::getSingleton();
    camera.detach();
    camera.setPosition(position);
    camera.lookAt(target);
}

void IngameState::addPlayerWeapon(const std::string& weaponName)
{
    scriptPlayer("addPlayerWeapon").addWeapon(weaponName);
}

void IngameState::showComic(const std::string& name)
{
    requireComic(*services.comics, name);
    missionFlow.requestComic(name);
}

void IngameState::showFinalComic(const std::string& name, float seconds)
{
    requireComic(*services.comics, name);
    Player& closing = scriptPlayer("showFinalComic");
    closing.getInput().releaseAll();
    closing.setAcceptsControl(false);
    closing.setEndOfLevel(true);
    missionFlow.showFinalComic(name, seconds);
}

// ---------------------------------------------------------------------------------------

bool IngameState::playerTakesCommands() const
{
    return player && player->acceptsControl() && player->isAlive();
}

bool IngameState::isPlayerAlive() const
{
    return player && player->isAlive();
}

void IngameState::findPlayer()
{
    player = nullptr;
    if (!level)
        return;
    player = dynamic_cast<Player*>(level->getObject("player"));
    if (!player)
        throw GameError("The object named \"player\" of level \"" + level->getName() + "\" is not a player");
    player->getEnergy().setReticleView(&showReticle);
    player->setNotEnoughCENotice([this] { showInfo(kNotEnoughCESeconds); });
}

void IngameState::openPauseScreen()
{
    if (level)
        level->setPaused(true);
    silenceMusic();
    services.stack->pushState(services.pause.get());
}

void IngameState::toggleMinimap()
{
    // The wanted state decides, so that it survives the pause screens.
    minimapShown = !minimapShown;
    setMinimapVisible(minimapShown);
}

void IngameState::setMinimapVisible(bool visible)
{
    if (!levelWorld)
        return;
    CircularMap& minimap = levelWorld->getMinimap();
    if (visible)
        minimap.show();
    else
        minimap.hide();
}

void IngameState::setHudVisible(bool visible)
{
    if (hud)
        hud->setVisible(visible);
}

void IngameState::stopMusic()
{
    // A script's silence lasts until a script plays music again (or the next level starts).
    levelMusicStopped = true;
    silenceMusic();
}

void IngameState::silenceMusic()
{
    services.sound->getMusic().stop();
}

void IngameState::startLevelMusic()
{
    // The level's track repeats for as long as the level runs; the state asks every frame,
    // which costs one look at the stream while it plays.
    if (levelMusic.empty() || levelMusicStopped)
        return;
    MusicStream& music = services.sound->getMusic();
    if (music.isPlaying())
        return;
    if (music.getFileName() != levelMusic)
        music.open(levelMusic);
    music.setVolume(services.settings->values.volume);
    music.play(true);
}

void IngameState::afterQuickSaves(QuickSaves::Ran ran)
{
    if (ran == QuickSaves::Ran::Save || ran == QuickSaves::Ran::SaveFailed)
    {
        hud->showSaving(false);
        // A save that did not happen must not pass for one: the player reads it on screen.
        if (ran == QuickSaves::Ran::SaveFailed)
            hud->showInfoText("QuickSave_Failed", kFailureNoticeSeconds);
        return;
    }
    resumeMode = 0;
    hud->showLoading(false);
    if (ran == QuickSaves::Ran::Load)
    {
        hud->getMessage().clear();
        hud->reset();
        hud->getKeyCards().update(ScriptFlags::getSingleton());
        findPlayer();
        hud->showInfoText("QuickLoad_Done", kNoticeSeconds);
    }
    else
        // Nothing to load, or a quick save that cannot be read: the player hears why and
        // plays on.
        hud->showInfoText(ran == QuickSaves::Ran::BrokenQuickSave ? "QuickLoad_Broken" : "QuickLoad_None",
                          kNoticeSeconds);
}

void IngameState::setIngameCursorAndFont()
{
    const Ogre::RenderWindow& window = renderWindow();
    CEGUI::MouseCursor& cursor = gui().getMouseCursor();
    const std::string target = guiImageName("TarvekLook", "MouseTarget");
    cursor.setDefaultImage(target);
    cursor.setImage(target);
    aimY = static_cast<int>(kLowestAim * window.getHeight());
    cursor.setPosition(CEGUI::Vector2f(0.5f * window.getWidth(), static_cast<float>(aimY)));
    gui().setDefaultFont("IngameMediumFont");
    // Back from a pause with the aim still on a CE source.
    if (player)
        player->getEnergy().setReticleView(&showReticle);
}

} // namespace Tarvek
