// The quick save and quick load the player asks for. Owned by the in-game state.
//
// Each runs on the second frame after its request, so that its notice shows first: the save
// writes the running level into the current profile, the load replaces the level by the
// profile's quick save.
#pragma once
#include "ingame/DeferredRequest.h"

namespace Tarvek
{

class LevelWorld;

class QuickSaves
{
public:
    // What a frame ran.
    enum class Ran
    {
        Nothing,
        Save,
        // The save could not be written (the previous quick save stays); the player is told.
        SaveFailed,
        Load,
        // A load found no quick save of this level at this difficulty, or one that cannot be
        // read (the profile manager kept it aside); the level plays on.
        NoQuickSave,
        BrokenQuickSave
    };

    void requestSave() { mSave.request(); }
    void requestLoad() { mLoad.request(); }
    // Forgets both requests (the level is left).
    void cancel();
    // Once per frame of a running level: a due load runs, else a due save.
    Ran frame(LevelWorld& world);

    // The current profile holds a quick save of the world's level at the current difficulty.
    static bool exists(const LevelWorld& world);

    DeferredRequest::State getSaveRequest() const { return mSave.get(); }
    DeferredRequest::State getLoadRequest() const { return mLoad.get(); }

private:
    Ran load(LevelWorld& world);
    Ran save(LevelWorld& world);

    DeferredRequest mSave;
    DeferredRequest mLoad;
};

} // namespace Tarvek
