#include "states/GameStateManager.h"

#include "states/GameState.h"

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

} // namespace

void GameStateManager::setLogStates(bool on)
{
    logStates = on;
}

GameStateManager::~GameStateManager()
{
    while (!states.empty())
    {
        exitState(states.back());
        states.pop_back();
    }
}

void GameStateManager::changeState(GameState* next)
{
    if (!states.empty())
    {
        if (states.back() == next)
            return;
        exitState(states.back());
        states.pop_back();
    }
    states.push_back(next);
    enterState(next);
}

void GameStateManager::pushState(GameState* next)
{
    if (!states.empty())
    {
        if (states.back() == next)
            return;
        logState("pause", states.back());
        states.back()->pause();
    }
    states.push_back(next);
    enterState(next);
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
