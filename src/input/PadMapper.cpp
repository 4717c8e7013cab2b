#include "input/PadMapper.h"

#include "input/InputManager.h"

#include <OISMouse.h>

#include <algorithm>
#include <cmath>

namespace Tarvek
{

namespace
{
enum Slot : size_t
{
    Left,
    Right,
    Forward,
    Backward,
    Fire,
    CE
};
const char* const kSlotActions[] = {"MoveLeft",     "MoveRight", "MoveForward",
                                    "MoveBackward", "Shoot",     "AbsorbCE"};

// A trigger rests at -32768 or at 0, depending on the driver: it holds past 16384 and lets go
// only at 0 or below, so a finger easing off a little does not flicker it.
bool triggerHeld(int raw, bool wasHeld)
{
    return raw > (wasHeld ? 0 : 16384);
}
} // namespace

float padStickValue(int raw, float deadZone)
{
    const float v =
        std::clamp(static_cast<float>(raw) / static_cast<float>(OIS::JoyStick::MAX_AXIS), -1.0f, 1.0f);
    if (std::fabs(v) <= deadZone)
        return 0.0f;
    return std::copysign((std::fabs(v) - deadZone) / (1.0f - deadZone), v);
}

PadMapper::PadMapper(InputManager& input, PadLayout layout) : input(input), layout(std::move(layout)) {}

void PadMapper::hold(size_t slot, const std::string& action, bool isHeld)
{
    if (held[slot] == isHeld)
        return;
    held[slot] = isHeld;
    if (isHeld)
        input.actionPressed(action);
    else
        input.actionReleased(action);
}

void PadMapper::holdEither(size_t negative, size_t positive, float value)
{
    // The side let go first, so a stick flicked across never holds both.
    if (value >= 0)
        hold(negative, kSlotActions[negative], false);
    if (value <= 0)
        hold(positive, kSlotActions[positive], false);
    if (value < 0)
        hold(negative, kSlotActions[negative], true);
    if (value > 0)
        hold(positive, kSlotActions[positive], true);
}

void PadMapper::moveMouse(int dx, int dy, int dz)
{
    // From the real mouse's state when there is one, so a screen that reads the pointer's
    // position sees it where it is.
    OIS::Mouse* mouse = input.getMouse();
    OIS::MouseState state = mouse ? mouse->getMouseState() : OIS::MouseState();
    state.X.rel = dx;
    state.Y.rel = dy;
    state.Z.rel = dz;
    input.mouseMoved(OIS::MouseEvent(mouse, state));
}

bool PadMapper::buttonPressed(const OIS::JoyStickEvent&, int button)
{
    if (button == layout.previousWeapon)
        moveMouse(0, 0, -120);
    else if (button == layout.nextWeapon)
        moveMouse(0, 0, 120);
    else if (const auto found = layout.buttonActions.find(button); found != layout.buttonActions.end())
        input.actionPressed(found->second);
    return true;
}

bool PadMapper::buttonReleased(const OIS::JoyStickEvent&, int button)
{
    if (const auto found = layout.buttonActions.find(button); found != layout.buttonActions.end())
        input.actionReleased(found->second);
    return true;
}

bool PadMapper::axisMoved(const OIS::JoyStickEvent& event, int axis)
{
    if (axis < 0 || static_cast<size_t>(axis) >= event.state.mAxes.size())
        return true;
    const int raw = event.state.mAxes[static_cast<size_t>(axis)].abs;
    // Pushed away from the player is negative on Linux pads.
    if (axis == layout.moveX)
        holdEither(Left, Right, padStickValue(raw, kDeadZone));
    else if (axis == layout.moveY)
        holdEither(Forward, Backward, padStickValue(raw, kDeadZone));
    else if (axis == layout.fireTrigger)
        hold(Fire, kSlotActions[Fire], triggerHeld(raw, held[Fire]));
    else if (axis == layout.ceTrigger)
        hold(CE, kSlotActions[CE], triggerHeld(raw, held[CE]));
    else if (axis == layout.aimX)
        aimX = padStickValue(raw, kDeadZone);
    else if (axis == layout.aimY)
        aimY = padStickValue(raw, kDeadZone);
    return true;
}

void PadMapper::update(float dt)
{
    if (aimX == 0 && aimY == 0)
    {
        aimRestX = aimRestY = 0;
        return;
    }
    aimRestX += aimX * kAimSpeed * dt;
    aimRestY += aimY * kAimSpeed * dt;
    const int dx = static_cast<int>(aimRestX), dy = static_cast<int>(aimRestY);
    if (dx == 0 && dy == 0)
        return;
    aimRestX -= static_cast<float>(dx);
    aimRestY -= static_cast<float>(dy);
    moveMouse(dx, dy, 0);
}

void PadMapper::releaseAll()
{
    for (size_t slot = 0; slot < held.size(); ++slot)
        hold(slot, kSlotActions[slot], false);
    aimX = aimY = aimRestX = aimRestY = 0;
}

} // namespace Tarvek
