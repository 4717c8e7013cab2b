#include "ingame/MissionFlow.h"
#include "core/FrameStats.h"
#include "frontend/ComicLibrary.h"
#include "frontend/ComicState.h"
#include "frontend/DemoEndState.h"
#include "frontend/Map.h"
#include "frontend/MapState.h"
#include "frontend/MissionAccomplishedState.h"
#include "frontend/MissionFailedState.h"
#include "frontend/ProfileManager.h"
#include "ingame/LevelWorld.h"
#include "states/GameStateManager.h"
#include "world/Level.h"
#include <tinyxml.h>

#include <iostream>

namespace Tarvek
{

namespace
{
// Pauses the level and opens the comic over it; closing the comic returns to the level.
void openComicOverLevel(const Services& services, Level& level, const std::string& comic)
{
    services.comics->selectComic(comic);
    level.setPaused(true);
    services.comic->setOrigin(ComicState::kFromLevel);
    services.stack->pushState(services.comic.get());
}
} // namespace

void ComicDelayTC::execute(void* userData)
{
    // Back from the comic, the level counts as completed and the mission ends.
    Level& level = Level::getSingleton();
    level.setMissionComplete(true);
    openComicOverLevel(services, level, *static_cast<const std::string*>(userData));
}

MissionFlow::MissionFlow(const Services& services, std::function<void()> stopMusic)
    : services(services), mStopMusic(std::move(stopMusic)),
      mComicDelay(std::make_unique<ComicDelayTC>(services))
{
}

MissionFlow::~MissionFlow() = default;

bool MissionFlow::endsNow(LevelWorld& world, bool playerAlive)
{
    Level& level = world.getLevel();
    GameStateManager& states = *services.stack;
    if (level.isDemoComplete())
    {
        level.setPaused(true);
        mStopMusic();
        states.changeState(services.demoEnd.get());
        return true;
    }
    if (level.isMissionComplete())
    {
        level.setPaused(true);
        // The campaign counts the mission done; unless that ended the campaign, the finished
        // mission goes into the profile's autosave. The map screen that follows keeps its own
        // copy, so going on never depends on the autosave having been written.
        Map& map = *services.campaign;
        ProfileManager& profiles = *services.profiles;
        map.completeMission(level.getName(), profiles.getNewestSaveMark());
        bool saved = true;
        if (!map.isCampaignFinished())
        {
            std::unique_ptr<TiXmlElement> state;
            {
                StatsTimer timer(FrameStats::current().levelSaveMs);
                state = world.serialize();
            }
            saved = profiles.autoSave(*state);
            if (!saved)
                std::cerr << profiles.getMessage() << '\n';
            services.map->setSavedRecord(state.get());
        }
        else if (!map.getMessage().empty())
            std::cerr << map.getMessage() << '\n';
        mStopMusic();
        // The player reads it on the next screen: going on works, but nothing is on disk.
        services.accomplished->setAutoSaveFailed(!saved);
        states.pushState(services.accomplished.get());
        return true;
    }
    if (!playerAlive)
    {
        level.setPaused(true);
        mStopMusic();
        states.pushState(services.failed.get());
        return true;
    }
    return false;
}

void MissionFlow::showFinalComic(const std::string& comic, float seconds)
{
    mComicName = std::make_unique<std::string>(comic);
    mComicTimer = std::make_unique<Timer>(seconds, false, 0.0f, mComicDelay.get(), mComicName.get());
    mComicTimer->start();
}

bool MissionFlow::opensComicNow(Level& level)
{
    if (mRequestedComic.empty())
        return false;
    const std::string comic = std::move(mRequestedComic);
    mRequestedComic.clear();
    mStopMusic();
    openComicOverLevel(services, level, comic);
    return true;
}

void MissionFlow::update(float dt)
{
    if (mComicTimer)
        mComicTimer->update(dt);
}

bool MissionFlow::isFinalComicPending() const
{
    return mComicTimer && mComicTimer->getState() != Timer::Stopped;
}

void MissionFlow::reset()
{
    mComicTimer.reset();
    mComicName.reset();
    mRequestedComic.clear();
}

} // namespace Tarvek
