// A gamepad, read through OIS's joystick device, turned into what keys and mouse do: the left
// stick moves (the four move actions), the right stick aims (mouse movement, steady while
// held), the right trigger fires and the left draws CE (the two mouse actions), the shoulder
// buttons change weapons (the wheel), the face buttons use things and the powers, Back hides
// the map and Start pauses. Every action reaches the InputManager's listeners as a key's does.
// The layout is the one Linux gives the common pads (axes and buttons in evdev order).
#pragma once
#include <OISJoyStick.h>

#include <array>
#include <map>
#include <string>

namespace Tarvek
{

class InputManager;

struct PadLayout
{
    int moveX = 0, moveY = 1;               // left stick
    int ceTrigger = 2;                      // left trigger
    int aimX = 3, aimY = 4;                 // right stick
    int fireTrigger = 5;                    // right trigger
    int previousWeapon = 4, nextWeapon = 5; // shoulder buttons
    // The other buttons and their actions.
    std::map<int, std::string> buttonActions = {{0, "Activate"}, {1, "Destruction"}, {2, "EMP"},
                                                {3, "Heal"},     {6, "HideMap"},     {7, "Exit"}};
};

class PadMapper : public OIS::JoyStickListener
{
public:
    // A stick inside this share of its travel counts as centred.
    static constexpr float kDeadZone = 0.25f;
    // Mouse units per second the right stick aims at full travel.
    static constexpr float kAimSpeed = 900.0f;

    explicit PadMapper(InputManager& input, PadLayout layout = {});

    bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;

    // Once a frame, after the device is captured: the right stick's aim for dt seconds.
    void update(float dt);
    // Releases every action the pad holds (its device went away).
    void releaseAll();

private:
    // Presses or releases the action when the held state changes.
    void hold(size_t slot, const std::string& action, bool held);
    // A stick axis: the negative side's slot held below 0, the positive side's above.
    void holdEither(size_t negative, size_t positive, float value);
    void moveMouse(int dx, int dy, int dz);

    InputManager& input;
    PadLayout layout;
    // Held: left, right, forward, backward, fire, CE.
    std::array<bool, 6> held{};
    float aimX = 0, aimY = 0;         // right stick, -1..1 after the dead zone
    float aimRestX = 0, aimRestY = 0; // mouse units not yet handed on
};

// A stick's value (OIS's -32768..32767) as -1..1 with the dead zone cut out and the rest
// stretched, so just outside it the move starts from 0.
float padStickValue(int raw, float deadZone);

} // namespace Tarvek
