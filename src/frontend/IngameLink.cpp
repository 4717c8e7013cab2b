/*
 * Pops the state stack until the in-game state has gone or nothing is left, level frames stopped
 * first.
 */
#include "frontend/IngameLink.h"

#include "states/GameStateManager.h"

namespace Tarvek
{

void IngameLink::leaveLevel(GameStateManager& states)
{
    stopLevelFrames();
    GameState* ingame = &state();
    while (GameState* top = states.getTop())
    {
        states.popState();
        if (top == ingame)
            break;
    }
}

} // namespace Tarvek
