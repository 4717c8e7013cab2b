/*
 * Fires callbacks when an animation's time passes their entries. Each animation state has one list
 * with a cursor on the next entry due; update compares the state's time with the entries from
 * there on. Callbacks may add or remove lists while update runs, so removal then only marks a
 * list, and the erasing waits until the loop is over.
 */
#include "core/AnimationCallback.h"
#include "core/Error.h"
#include <OgreAnimationState.h>

namespace Tarvek
{

void AnimationCallbackManager::addCallback(Ogre::AnimationState* state, float time,
                                           AnimationCallback* callback, unsigned int userData)
{
    auto found = mByState.find(state);
    if (found == mByState.end())
        found = mByState.emplace(state, mLists.insert(mLists.end(), {state, CallbackList()})).first;
    CallbackList& list = found->second->second;
    // A list marked during the running update is emptied and reused; its cleared mark keeps the
    // final sweep from erasing it.
    if (list.removed)
        list = CallbackList();
    if (!list.entries.empty() && list.entries.back().time > time)
        throw GameError("A callback with a higher time stamp was already in the queue.");
    list.entries.push_back({time, callback, userData});
    list.cursor = 0;
}

int AnimationCallbackManager::removeCallbacks(Ogre::AnimationState* state)
{
    const auto it = mByState.find(state);
    if (it == mByState.end() || it->second->second.removed)
        return 0;
    if (mUpdating)
    {
        it->second->second.removed = true; // the update loop may be standing on it
        mRemovedDuringUpdate = true;
    }
    else
    {
        mLists.erase(it->second);
        mByState.erase(it);
    }
    return 1;
}

void AnimationCallbackManager::updateList(CallbackList& list, float time)
{
    // With entries at 0.2 and 0.5, a step from 0.9 to 0.3 rewinds the cursor and fires the 0.2
    // entry again.
    if (list.lastTime > time)
        list.cursor = 0;
    list.lastTime = time;
    // Indexed, not iterated: a callback may add entries to this list while it runs.
    while (!list.removed && list.cursor < list.entries.size() && list.entries[list.cursor].time <= time)
    {
        // Copied because a callback that adds entries can move the vector's storage; the cursor
        // advances first, so a rewind by addCallback survives.
        const Entry entry = list.entries[list.cursor++];
        entry.callback->execute(entry.userData);
    }
}

void AnimationCallbackManager::update()
{
    mUpdating = true;
    try
    {
        for (auto& [state, list] : mLists)
        {
            if (!list.removed && state->getEnabled())
                updateList(list, state->getTimePosition());
        }
    }
    catch (...)
    {
        mUpdating = false;
        throw;
    }
    mUpdating = false;
    if (mRemovedDuringUpdate)
    {
        mRemovedDuringUpdate = false;
        for (auto it = mLists.begin(); it != mLists.end();)
        {
            if (!it->second.removed)
            {
                ++it;
                continue;
            }
            mByState.erase(it->first);
            it = mLists.erase(it);
        }
    }
}

} // namespace Tarvek
