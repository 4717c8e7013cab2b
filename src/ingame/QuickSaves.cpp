/*
 * Polls the two deferred requests and carries out at most one a frame, between the world and the
 * ProfileManager singleton. Loading checks for a matching quick save first; saving serializes the
 * world and then hands the element to the profile.
 */
#include "ingame/QuickSaves.h"
#include "core/FrameStats.h"
#include "frontend/ProfileManager.h"
#include "ingame/LevelWorld.h"
#include "world/Level.h"
#include <tinyxml.h>

#include <iostream>

namespace Tarvek
{

void QuickSaves::cancel()
{
    mSave.cancel();
    mLoad.cancel();
}

bool QuickSaves::exists(const LevelWorld& world)
{
    return world.getLevel().hasQuickSave(ProfileManager::getSingleton().getQuickSave());
}

QuickSaves::Ran QuickSaves::frame(LevelWorld& world)
{
    // A load that is due returns here, so the save request is not polled in that frame.
    if (mLoad.frame())
        return load(world);
    if (mSave.frame())
        return save(world);
    return Ran::Nothing;
}

QuickSaves::Ran QuickSaves::load(LevelWorld& world)
{
    StatsTimer timer(FrameStats::current().levelLoadMs);
    if (!exists(world))
        return ProfileManager::getSingleton().getMessage().empty() ? Ran::NoQuickSave : Ran::BrokenQuickSave;
    world.loadQuickSave(*ProfileManager::getSingleton().getQuickSave());
    return Ran::Load;
}

QuickSaves::Ran QuickSaves::save(LevelWorld& world)
{
    std::unique_ptr<TiXmlElement> state;
    {
        // This block ends the timer before the profile writes, so only serialization is timed.
        StatsTimer timer(FrameStats::current().levelSaveMs);
        state = world.serialize();
    }
    ProfileManager& profiles = ProfileManager::getSingleton();
    // A failed write leaves the previous quick save; the log says which file and why.
    if (profiles.quickSave(*state))
        return Ran::Save;
    std::cerr << profiles.getMessage() << '\n';
    return Ran::SaveFailed;
}

} // namespace Tarvek
