#include "states/GameStateManager.h"

#include "states/GameState.h"
#include "core/Error.h"

#include <algorithm>

#include <iostream>

namespace Tarvek
{

namespace
{

bool logStates = false;

void logState(const char* change, const GameState* state)
{
    if (logStates)
        std::cout << "state " << change << ' ' << state->stateName() << std::endl;
}

void enterState(GameState* state)
{
    logState("enter", state);
    state->enter();
}

void exitState(GameState* state)
{
    logState("exit", state);
    state->exit();
}

// Closing a state while an error is already on its way out (or from a destructor): a second
// failure must neither end the process nor hide the first one, so it is dropped.
void exitStateQuietly(GameState* state) noexcept
{
    try
    {
        exitState(state);
    }
    catch (...)
    {
    }
}

} // namespace

void GameStateManager::setLogStates(bool on)
{
    logStates = on;
}

GameStateManager::~GameStateManager()
{
    while (!states.empty())
    {
        GameState* top = states.back();
        states.pop_back();
        exitStateQuietly(top);
    }
}

void GameStateManager::enterOnTop(GameState* next)
{
    states.push_back(next);
    try
    {
        enterState(next);
    }
    catch (...)
    {
        // A state that failed to enter is not left on the stack: it is closed here (its
        // exit copes with a half-done enter) and the original error goes on.
        states.pop_back();
        exitStateQuietly(next);
        throw;
    }
}

void GameStateManager::refuseSecondEntry(const GameState* next) const
{
    // A state lower on the stack still has its windows: entering it again would build them twice.
    if (std::find(states.begin(), states.end(), next) != states.end())
        throw GameError(std::string("The screen ") + next->stateName() +
                        " cannot open again while it is still open under another screen");
}

void GameStateManager::changeState(GameState* next)
{
    if (!states.empty())
    {
        if (states.back() == next)
            return;
        refuseSecondEntry(next);
        exitState(states.back());
        states.pop_back();
    }
    enterOnTop(next);
}

void GameStateManager::pushState(GameState* next)
{
    if (!states.empty())
    {
        if (states.back() == next)
            return;
        refuseSecondEntry(next);
        logState("pause", states.back());
        states.back()->pause();
    }
    enterOnTop(next);
}

void GameStateManager::popState()
{
    if (states.empty())
        return;
    exitState(states.back());
    states.pop_back();
    if (!states.empty())
    {
        logState("resume", states.back());
        states.back()->resume();
    }
}

} // namespace Tarvek
