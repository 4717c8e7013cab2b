/*
 * Maps action names to calls on the player or to changes of the movement intent. Movement keys
 * only set or clear an axis of that intent, which others read through getMoveIntent, while
 * shooting, powers, turning and weapon changes reach the player at once. The return value tells
 * the caller whether the action was known here.
 */
#include "player/PlayerInput.h"
#include "player/Player.h"

namespace Tarvek
{

bool PlayerInput::actionPressed(const std::string& action)
{
    if (action == "MoveForward")
        moveForward();
    else if (action == "MoveBackward")
        moveBackward();
    else if (action == "MoveLeft")
        moveLeft();
    else if (action == "MoveRight")
        moveRight();
    else if (action == "Shoot")
        mPlayer.startShooting();
    else if (action == "Activate")
        mPlayer.activate();
    else if (action == "AbsorbCE")
        mPlayer.startCE();
    else if (action == "EMP")
        mPlayer.usePower("emp");
    else if (action == "Heal")
        mPlayer.usePower("heal");
    else if (action == "Destruction")
        mPlayer.usePower("destruction");
    else
        return false;
    return true;
}

// "Activate" and the three powers are done on the press, so their release gives false, like an
// unknown action.
bool PlayerInput::actionReleased(const std::string& action)
{
    if (action == "MoveForward")
        stopForward();
    else if (action == "MoveBackward")
        stopBackward();
    else if (action == "MoveLeft")
        stopLeft();
    else if (action == "MoveRight")
        stopRight();
    else if (action == "Shoot")
        mPlayer.stopShooting();
    else if (action == "AbsorbCE")
        mPlayer.stopCE();
    else
        return false;
    return true;
}

void PlayerInput::mouseMoved(int x, int wheel, float sensitivity)
{
    // The sensitivity divides: mouse units per radian of turn. A zero or negative one
    // from a hand-edited configuration would spin the player without end.
    if (sensitivity > 0.0f)
        mPlayer.turn(-static_cast<float>(x) / sensitivity);
    if (wheel < 0)
        mPlayer.previousWeapon();
    else if (wheel > 0)
        mPlayer.nextWeapon();
}

void PlayerInput::releaseAll()
{
    // Each stop clears one direction only, so it takes both of a pair to empty an axis for
    // certain.
    stopBackward();
    stopForward();
    stopLeft();
    stopRight();
    mPlayer.stopShooting();
    mPlayer.stopCE();
}

// The stops test the sign, not the value 1, because normaliseMoveIntent may have shrunk a
// diagonal's axes to about 0.71.
void PlayerInput::stopForward()
{
    if (mMoveIntent.x > 0)
        mMoveIntent.x = 0;
}

void PlayerInput::stopBackward()
{
    if (mMoveIntent.x < 0)
        mMoveIntent.x = 0;
}

void PlayerInput::stopLeft()
{
    if (mMoveIntent.z < 0)
        mMoveIntent.z = 0;
}

void PlayerInput::stopRight()
{
    if (mMoveIntent.z > 0)
        mMoveIntent.z = 0;
}

} // namespace Tarvek
