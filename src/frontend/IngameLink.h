// What the menus ask of the running level. The in-game state lives in the tier above the
// screens, so the game hands them this link to it through their services (Services::ingame).
// One instance, owned by Game.
#pragma once
#include "core/Singleton.h"
#include "frontend/MissionStatus.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Tarvek
{

class GameState;
class GameStateManager;

class IngameLink : public Singleton<IngameLink>
{
public:
    virtual ~IngameLink() = default;

    // The in-game state, for the screen stack.
    virtual GameState& state() = 0;
    // Its next entry plays this level from its start.
    virtual void playLevel(const std::string& name) = 0;
    // Its next entry plays this mission of the map from its start, carrying the saved game the
    // map's progress came from (the player's weapons and powers; null for none). The link keeps
    // its own copy of the record.
    virtual void playMission(const std::string& name, const TiXmlElement* mapRecord) = 0;
    // The saved game the running level's map progress came from: the record it started with,
    // else the saved game it was restored from; null for none.
    virtual const TiXmlElement* mapRecord() const = 0;
    // Its next entry restores this saved game; the link keeps its own copy, so the element
    // handed in may go as soon as this returns.
    virtual void playSavedGame(const TiXmlElement& save) = 0;
    // The running level's saved game; throws GameError when no level runs.
    virtual std::unique_ptr<TiXmlElement> saveLevel() const = 0;
    // The current profile holds a quick save of the running level at its difficulty.
    virtual bool hasQuickSave() const = 0;
    // Retries the level from its quick save: the screen on top (the caller) leaves, the level
    // resumes without starting its music again and loads the quick save over the following
    // frames.
    virtual void retryFromQuickSave() = 0;
    // The level the in-game state plays (or played last).
    virtual std::string levelName() const = 0;
    // The running level's objectives, secrets and statistics; throws GameError when no level runs.
    virtual MissionStatus missionStatus() const = 0;
    // Stops the level's frames before the screens above it pop it off the stack.
    virtual void stopLevelFrames() = 0;

    // Leaves the level: its frames stop, then every state above the in-game state and the
    // in-game state itself leave the stack, whatever the stack holds above it. The caller
    // changes to the screen that follows.
    void leaveLevel(GameStateManager& states);
};

} // namespace Tarvek
