#include "frontend/IngameLink.h"

#include "states/GameStateManager.h"

namespace Tarvek
{

void IngameLink::leaveLevel()
{
    stopLevelFrames();
    GameStateManager& states = GameStateManager::getSingleton();
    GameState* ingame = &state();
    while (GameState* top = states.getTop())
    {
        states.popState();
        if (top == ingame)
            break;
    }
}

} // namespace Tarvek
