// The finite-state machines that drive enemies. An AIState<T> is behaviour only: one instance
// of each concrete state serves every enemy of class T (the set of an enemy class's states is
// a shared part the blueprint registry keeps, and each enemy reaches it as it is made), so a
// state never holds data of an enemy; timers, counters and targets live on the enemy. Each
// enemy owns its AIStateMachine<T>, which points to the states it uses.
#pragma once
#include "data/ObjectTypeManager.h"

namespace Tarvek
{

template <class T> class AIState
{
public:
    // Runs when the machine switches to this state.
    virtual void enter(T& owner) = 0;
    // Runs every frame while this is the machine's current (or global) state.
    virtual void execute(T& owner, float dt) = 0;
    // Runs when the machine switches away from this state.
    virtual void exit(T& owner) = 0;
};

// A state class S of enemies of class T, with no data members: every instance weighs a
// vtable pointer only, which the size check keeps true.
template <class S, class T> class SharedState : public AIState<T>
{
protected:
    SharedState() { static_assert(sizeof(S) == sizeof(SharedState), "an AI state must not hold data"); }
};

template <class T> class AIStateMachine
{
public:
    // The current state's enter runs at once; the global state runs before it every frame
    // (none: only the current state runs).
    AIStateMachine(T& owner, AIState<T>& current, AIState<T>* global = nullptr)
        : mOwner(owner), mCurrent(&current), mGlobal(global)
    {
        mCurrent->enter(mOwner);
    }

    // The global state first; it may change the current state before that one runs.
    void update(float dt)
    {
        if (mGlobal)
            mGlobal->execute(mOwner, dt);
        mCurrent->execute(mOwner, dt);
    }

    // The current state's exit, then the switch, then the new state's enter.
    void changeState(AIState<T>& next)
    {
        mPrevious = mCurrent;
        mCurrent->exit(mOwner);
        mCurrent = &next;
        mCurrent->enter(mOwner);
    }

    // Puts the machine into a state without running exit or enter (restoring a saved enemy).
    void setCurrentState(AIState<T>& state) { mCurrent = &state; }

    AIState<T>& getCurrentState() const { return *mCurrent; }
    AIState<T>* getPreviousState() const { return mPrevious; }
    AIState<T>* getGlobalState() const { return mGlobal; }
    bool isInState(const AIState<T>& state) const { return mCurrent == &state; }

private:
    T& mOwner;
    AIState<T>* mCurrent;
    AIState<T>* mPrevious = nullptr;
    AIState<T>* mGlobal;
};

} // namespace Tarvek
