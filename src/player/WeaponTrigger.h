// The cadence of a held trigger: shots come "shootingRate" times a second while the trigger
// is held, and the first shot of a press is immediate only when a whole interval has passed
// since the last interval began (tapping faster than the rate does not fire faster). A new
// trigger is ready: its first press fires.
// The player keeps one per weapon slot, so each weapon keeps its own cadence: a weapon just
// taken in hand fires on a click when it is ready, whatever the previous one fired. Not saved.
#pragma once
#include <cmath>

namespace Tarvek
{

class WeaponTrigger
{
public:
    // The trigger is pressed: true (and a new interval begins) when the first shot is due at once.
    bool press(float shootingRate)
    {
        if (1.0f / shootingRate <= mElapsed)
        {
            mElapsed = 0.0f;
            return true;
        }
        return false;
    }
    // A frame of dt seconds: true when a shot is due because the held trigger completed an
    // interval (several intervals in one frame still make one shot).
    bool advance(float dt, float shootingRate, bool held)
    {
        mElapsed += dt;
        if (!held)
            return false;
        const float interval = 1.0f / shootingRate;
        if (!(mElapsed > interval))
            return false;
        mElapsed = std::fmod(mElapsed, interval);
        return true;
    }
    // Seconds since the current interval began.
    float getElapsed() const { return mElapsed; }

private:
    // Long ago: the first press fires.
    float mElapsed = 1.0e6f;
};

} // namespace Tarvek
