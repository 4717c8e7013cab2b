// A request that runs on the second frame after it was made: the frame in between shows its
// notice ("saving...", "loading...") before the blocking work runs. Used by the in-game
// state's quick save and quick load; the values are those the state keeps: 0 idle,
// 1 requested, 2 to run on the next frame.
#pragma once

namespace Tarvek
{

class DeferredRequest
{
public:
    enum State
    {
        Idle = 0,
        Requested = 1,
        Due = 2
    };

    // Asks for the work. A request already pending is kept as it is, so a repeating key
    // neither runs the work twice nor delays it.
    void request()
    {
        if (state == Idle)
            state = Requested;
    }
    // Once per frame: true when the work is to run now (the request is then done);
    // otherwise a fresh request moves on to be due on the next frame.
    bool frame()
    {
        if (state == Due)
        {
            state = Idle;
            return true;
        }
        if (state == Requested)
            state = Due;
        return false;
    }
    void cancel() { state = Idle; }
    State get() const { return state; }

private:
    State state = Idle;
};

} // namespace Tarvek
