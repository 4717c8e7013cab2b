// Calls after a delay and then at a fixed interval. A Timer is a plain value owned by the
// object that uses it and driven from that object's own per-frame update; when it fires it
// calls its TimerCallback (one shared callback object per kind, names ending in "TC") with
// the timer's user data, which tells the callback which object the call is for.
#pragma once

namespace Tarvek
{

class TimerCallback
{
public:
    virtual ~TimerCallback() = default;
    // Called at each firing of a timer that uses this callback.
    virtual void execute(void* userData) = 0;
};

class Timer
{
public:
    enum State
    {
        Waiting = 0, // counting the delay
        Running = 1, // firing every interval
        Stopped = 2,
        Paused = 3
    };

    // Starts stopped with nothing elapsed. The callback and user data are not owned;
    // a timer without a callback counts and changes state but calls nothing.
    explicit Timer(float interval = 0, bool repeat = false, float delay = 0,
                   TimerCallback* callback = nullptr, void* userData = nullptr)
        : mDelay(delay), mInterval(interval), mCallback(callback), mUserData(userData), mRepeat(repeat)
    {
    }

    // Waiting if there is a delay, else running; initialElapsed restores a saved timer.
    void start(float initialElapsed = 0)
    {
        mElapsed = initialElapsed;
        mState = mDelay > 0 ? Waiting : Running;
    }
    // Pauses a waiting or running timer; a stopped or paused one is left as it is.
    void pause()
    {
        if (mState != Stopped && mState != Paused)
        {
            mSavedState = mState;
            mState = Paused;
        }
    }
    // Back to the state before pause(); does nothing unless paused.
    void resume()
    {
        if (mState == Paused)
            mState = mSavedState;
    }
    void stop() { mState = Stopped; }

    // Advances by the frame time and fires at most once; a late timer catches up on the
    // following frames because the remainder stays in elapsed.
    void update(float dt);

    State getState() const { return mState; }
    float getElapsed() const { return mElapsed; }
    float getDelay() const { return mDelay; }
    float getInterval() const { return mInterval; }
    bool getRepeat() const { return mRepeat; }
    void* getUserData() const { return mUserData; }

    void setDelay(float delay) { mDelay = delay; }
    void setInterval(float interval) { mInterval = interval; }
    void setRepeat(bool repeat) { mRepeat = repeat; }
    void setCallback(TimerCallback* callback) { mCallback = callback; }
    void setUserData(void* userData) { mUserData = userData; }

private:
    float mDelay;
    float mInterval;
    TimerCallback* mCallback;
    void* mUserData;
    bool mRepeat;
    State mState = Stopped;
    State mSavedState = Stopped;
    float mElapsed = 0;
};

} // namespace Tarvek
