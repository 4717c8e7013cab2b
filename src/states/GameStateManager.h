// The stack of game states. Owned by Game; the states themselves are owned by Game too,
// the stack only points at them. The back of the stack is the active state.
#pragma once
#include "core/Singleton.h"

#include <cstddef>
#include <deque>

namespace Tarvek
{

class GameState;

class GameStateManager : public Singleton<GameStateManager>
{
public:
    GameStateManager() = default;
    // Exits every state on the stack, top first.
    ~GameStateManager();

    // Replaces the top state (exit, then enter). Does nothing when next is already on top; throws
    // GameError, changing nothing, when next lies lower on the stack (as pushState does).
    // When an enter throws, the state is closed again and is not on the stack; the error
    // goes on to the caller.
    void changeState(GameState* next);
    // Pauses the top state and enters next above it. Does nothing when next is already on top.
    void pushState(GameState* next);
    // Exits the top state and resumes the one below. Does nothing on an empty stack.
    void popState();

    // The active state, or null when the stack is empty.
    GameState* getTop() const { return states.empty() ? nullptr : states.back(); }
    std::size_t getStackSize() const { return states.size(); }

    // A screen asks to end the game: the frame loop ends after the frame in progress.
    void requestQuit() { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }
    // A screen asks for the game to be built anew (a new video mode): the frame loop ends as
    // for a quit, then the game starts again at the main menu.
    void requestRestart()
    {
        quitRequested = true;
        restartRequested = true;
    }
    bool isRestartRequested() const { return restartRequested; }

    // When on, every enter, exit, pause and resume prints one line on stdout,
    // e.g. "state enter IntroState" (for scripted runs: --log-states).
    static void setLogStates(bool on);

private:
    void enterOnTop(GameState* next);
    void refuseSecondEntry(const GameState* next) const;

    std::deque<GameState*> states;
    bool quitRequested = false;
    bool restartRequested = false;
};

} // namespace Tarvek
