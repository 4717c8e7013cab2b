// One screen of the game (intro, menus, the level, pause and result screens).
// States live as long as Game; GameStateManager makes them active, it never owns them.
#pragma once

namespace Tarvek
{

class GameState
{
public:
    virtual ~GameState() = default;

    // The state has become the top of the stack.
    virtual void enter() = 0;
    // The state has been removed from the stack.
    virtual void exit() = 0;
    // Another state was pushed above this one.
    virtual void pause() = 0;
    // The state above was popped; this one is the top again.
    virtual void resume() = 0;

    // The class name, used by the state log ("state enter IntroState").
    virtual const char* stateName() const = 0;
};

} // namespace Tarvek
