// How a running mission ends. Owned by the in-game state.
//
// Each frame it looks for the end of the demo, a completed mission (autosaved into the
// current profile) and the player's death, stops the level and opens the screen that
// follows; it also runs the final comic a level script schedules.
#pragma once
#include "core/Singleton.h"
#include "core/Timer.h"
#include "frontend/Services.h"
#include <functional>
#include <memory>
#include <string>

namespace Tarvek
{

class Level;
class LevelWorld;

// Opens the comic scheduled by a level script once its delay has run out: the level
// stops, counts as completed, and the comic screen is pushed (it returns to the game).
class ComicDelayTC : public TimerCallback, public Singleton<ComicDelayTC>
{
public:
    explicit ComicDelayTC(const Services& services) : services(services) {}
    // userData: the comic's name (a std::string owned by the mission flow).
    void execute(void* userData) override;

private:
    const Services& services;
};

class MissionFlow
{
public:
    // The screens that follow a mission come from services; stopMusic ends the level's track
    // when a screen takes over.
    MissionFlow(const Services& services, std::function<void()> stopMusic);
    ~MissionFlow();
    MissionFlow(const MissionFlow&) = delete;
    MissionFlow& operator=(const MissionFlow&) = delete;

    // Once per frame of a running level, before it is updated: true when the mission ended
    // now (the level is paused and the following screen is open) by the end of the demo,
    // the mission accomplished or the player's death.
    bool endsNow(LevelWorld& world, bool playerAlive);

    // Schedules the final comic: after `seconds` the comic screen opens with it.
    void showFinalComic(const std::string& comic, float seconds);
    // A script asked for a comic: it opens over the level at the start of the next frame, not
    // in the middle of the update that ran the script.
    void requestComic(const std::string& comic) { mRequestedComic = comic; }
    // Once per frame of a running level, before it is updated: true when the requested comic
    // opened now (the level is paused under it).
    bool opensComicNow(Level& level);
    // The final comic's delay runs on.
    void update(float dt);
    // While a scheduled final comic has not opened yet (the level is in its closing seconds).
    bool isFinalComicPending() const;
    // Forgets the scheduled and the requested comic: the level they belong to is left.
    void reset();

private:
    const Services& services;
    std::function<void()> mStopMusic;
    std::unique_ptr<ComicDelayTC> mComicDelay;
    std::unique_ptr<std::string> mComicName;
    std::unique_ptr<Timer> mComicTimer;
    std::string mRequestedComic;
};

} // namespace Tarvek
