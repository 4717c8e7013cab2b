// The numbers and timings of the heads-up display, kept apart from the GUI windows so that
// they can be checked on their own. Used by Hud and GUIMessage.
#pragma once
#include <cstddef>

namespace Tarvek
{
namespace HudValues
{

// Health in whole percent, rounded up: a scratch of life left still shows as 1 %. A maximum of
// 0 or less shows 0 (an empty bar) rather than dividing by zero.
int healthPercent(int health, int maxHealth);
// CE in whole percent, rounded down. A maximum of 0 or less shows 0.
int cePercent(int ce, int maxCE);
// A power's charge in whole percent, rounded down. A charge time of 0 or less shows 0.
int chargePercent(float charge, float chargeTime);

} // namespace HudValues

// A notice that fades in at `rate` alpha per second, stays for the given seconds and fades out
// again. It only changes while it is visible.
struct NoticeFade
{
    float rate = 1.0f;
    float time = 0.0f;
    float alpha = 0.0f;
    bool visible = false;

    // Starts again from transparent.
    void show(float seconds);
    // Gone at once.
    void hide();
    // One frame; true when the alpha or the visibility changed.
    bool step(float dt);
};

// A message typed out one character every `charInterval` seconds (at most one a frame), shown
// for a number of seconds.
class TypedText
{
public:
    static constexpr float charInterval = 0.05f;

    // A new text of `length` characters, none typed yet, shown for `seconds`.
    void start(std::size_t length, float seconds);
    // Hidden at once; the typing stops with it.
    void clear() { timeLeft = 0.0f; }

    struct Step
    {
        bool hide = false;  // the time ran out this frame
        bool typed = false; // one more character shows
    };
    Step update(float dt);

    // The characters to show now (never more than the text has).
    std::size_t shownLength() const { return shownChars < length ? shownChars : length; }

private:
    float timeLeft = 0.0f;
    float charTimer = 0.0f;
    std::size_t shownChars = 0;
    std::size_t length = 0;
};

} // namespace Tarvek
