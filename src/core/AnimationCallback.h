// Calls at given points of an animation's timeline, e.g. a weapon's shot at the right
// frame of its firing animation. One shared callback object per kind (names end in "AC").
// AnimationCallbackManager: one per level, owned by the level world.
#pragma once
#include "core/Singleton.h"
#include <cstddef>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace Ogre
{
class AnimationState;
}

namespace Tarvek
{

class AnimationCallback
{
public:
    virtual ~AnimationCallback() = default;
    // Called when the watched animation reaches the callback's time.
    virtual void execute(unsigned int userData) = 0;
};

class AnimationCallbackManager
{
public:
    AnimationCallbackManager(const AnimationCallbackManager&) = delete;
    AnimationCallbackManager& operator=(const AnimationCallbackManager&) = delete;
    AnimationCallbackManager() = default;

    // Appends an entry to the state's list (created on first use). Entries must come in
    // time order: an earlier time than the list's last throws GameError
    // "A callback with a higher time stamp was already in the queue." and appends nothing;
    // an equal time is accepted. Afterwards the list starts again from its first entry.
    void addCallback(Ogre::AnimationState* state, float time, AnimationCallback* callback,
                     unsigned int userData);
    // Drops the state's list; returns the number of lists removed (0 or 1). Objects call it
    // before destroying the entity that owns the animation state. Safe from inside a callback.
    int removeCallbacks(Ogre::AnimationState* state);

    // Once per frame after the game objects: for every enabled state, fires in time order
    // the entries its time position has reached since the last update; when the time went
    // back (a loop or a restart) the list starts again from its first entry. A disabled
    // state keeps its place. The states go in the order their lists were made, never in the
    // order of their addresses: callbacks draw random numbers (a soldier's shot), and a run
    // replayed with the same input must draw them in the same order.
    void update();

private:
    struct Entry
    {
        float time;
        AnimationCallback* callback;
        unsigned int userData;
    };
    struct CallbackList
    {
        std::vector<Entry> entries;
        std::size_t cursor = 0;
        float lastTime = 0;
        bool removed = false; // removed during update(); erased when it ends
    };

    void updateList(CallbackList& list, float time);

    // The lists in the order they were made, and where each state's list is.
    std::list<std::pair<Ogre::AnimationState*, CallbackList>> mLists;
    std::map<Ogre::AnimationState*, std::list<std::pair<Ogre::AnimationState*, CallbackList>>::iterator>
        mByState;
    bool mUpdating = false;
    bool mRemovedDuringUpdate = false;
};

} // namespace Tarvek
