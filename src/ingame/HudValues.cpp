/*
 * Turns game values into whole percentages and runs two timers, a notice's fade and a text's
 * typing. Each is armed by show() or start(), then stepped with the frame's seconds, and reports
 * what changed.
 */
#include "ingame/HudValues.h"

#include <algorithm>
#include <cmath>

namespace Tarvek
{

int HudValues::healthPercent(int health, int maxHealth)
{
    if (maxHealth <= 0 || health <= 0)
        return 0;
    return static_cast<int>(std::ceil(health * 100.0 / maxHealth));
}

int HudValues::cePercent(int ce, int maxCE)
{
    if (maxCE <= 0 || ce <= 0)
        return 0;
    return ce * 100 / maxCE;
}

int HudValues::chargePercent(float charge, float chargeTime)
{
    // The negated tests also catch NaN, which must not reach the cast to int.
    if (!(chargeTime > 0.0f) || !(charge > 0.0f))
        return 0;
    return static_cast<int>(charge / chargeTime * 100.0f);
}

void NoticeFade::show(float seconds)
{
    time = seconds;
    alpha = 0.0f;
    visible = true;
}

void NoticeFade::hide()
{
    time = 0.0f;
    alpha = 0.0f;
    visible = false;
}

bool NoticeFade::step(float dt)
{
    if (!visible)
        return false;
    // The hold time only runs once alpha is 1: at rate 1, show(3) lasts about 1 + 3 + 1 seconds.
    if (time > 0.0f && alpha < 1.0f)
    {
        alpha = std::min(1.0f, alpha + rate * dt);
        return true;
    }
    if (time > 0.0f)
    {
        time -= dt;
        return false;
    }
    const float faded = alpha - rate * dt;
    if (faded <= 0.0f)
        visible = false; // the alpha stays as it was; show() starts from 0 again
    else
        alpha = faded;
    return true;
}

void TypedText::start(std::size_t textLength, float seconds)
{
    length = textLength;
    shownChars = 0;
    charTimer = 0.0f;
    timeLeft = seconds;
}

TypedText::Step TypedText::update(float dt)
{
    Step step;
    if (timeLeft > 0.0f)
    {
        timeLeft -= dt;
        // True for one frame only, as the guard above then fails.
        step.hide = timeLeft <= 0.0f;
    }
    charTimer += dt;
    // One step past the end changes nothing visible and ends the typing.
    if (charTimer > charInterval && shownChars <= length)
    {
        ++shownChars;
        // The overshoot is dropped: 0.03 s frames type a character every 0.06 s.
        charTimer = 0.0f;
        step.typed = shownChars <= length;
    }
    return step;
}

} // namespace Tarvek
