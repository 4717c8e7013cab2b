/*
 * Counts frame time through a delay, then an interval that ends in the callback.
 */
#include "core/Timer.h"

namespace Tarvek
{

void Timer::update(float dt)
{
    if (mState == Stopped || mState == Paused)
        return;
    mElapsed += dt;
    if (mState == Waiting && mDelay < mElapsed)
    {
        mElapsed -= mDelay;
        mState = Running; // the same frame may go on to fire
    }
    // Fires at most once per update: interval 1 with 2.5 elapsed leaves 1.5 when repeating.
    if (mState == Running && mInterval <= mElapsed)
    {
        if (mRepeat)
            mElapsed -= mInterval;
        else
        {
            mElapsed = mInterval;
            mState = Stopped;
        }
        if (mCallback)
            mCallback->execute(mUserData);
    }
}

} // namespace Tarvek
