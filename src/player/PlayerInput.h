// The player's input turned into its commands. Owned by the Player.
//
// The held movement keys make a movement intent; the mapped actions and mouse moves become
// the player's commands (moving, shooting, Activate, turning, weapon changes). The in-game
// state hands it the input while the player takes commands.
#pragma once
#include <OgreVector.h>
#include <string>

namespace Tarvek
{

class Player;

class PlayerInput
{
public:
    explicit PlayerInput(Player& player) : mPlayer(player) {}

    // The player command of a pressed (released) movement, weapon or CE action; false for
    // other actions.
    bool actionPressed(const std::string& action);
    bool actionReleased(const std::string& action);
    // The mouse turns the player (mouse units per radian: the sensitivity; none unless it is
    // positive) and its wheel changes weapons.
    void mouseMoved(int x, int wheel, float sensitivity);
    // Stops every held movement, the shooting and the CE exchange (nothing stays held across a
    // pause).
    void releaseAll();

    // Movement intent: x +1 forward / -1 backward, z -1 left / +1 right. A stop clears its
    // axis only when it still points the way that stop names, so releasing one key while
    // the opposite one is held keeps the held one.
    void moveForward() { mMoveIntent.x = 1; }
    void moveBackward() { mMoveIntent.x = -1; }
    void moveLeft() { mMoveIntent.z = -1; }
    void moveRight() { mMoveIntent.z = 1; }
    void stopForward();
    void stopBackward();
    void stopLeft();
    void stopRight();
    void clearMovement() { mMoveIntent = Ogre::Vector3::ZERO; }
    const Ogre::Vector3& getMoveIntent() const { return mMoveIntent; }
    // Both axes held make a unit diagonal, not a faster one.
    void normaliseMoveIntent()
    {
        if (!mMoveIntent.isZeroLength())
            mMoveIntent.normalise();
    }

private:
    Player& mPlayer;
    Ogre::Vector3 mMoveIntent = Ogre::Vector3::ZERO;
};

} // namespace Tarvek
