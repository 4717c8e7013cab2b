// Fades the whole screen to black and back, and tells its user when a fade has ended.
// One instance, owned by Game. The fade logic is independent of Ogre: it drives a
// FadePanel, which is the black overlay panel in the game and a recorder in tests.
#pragma once
#include "core/Singleton.h"

#include <memory>

namespace Tarvek
{

class IFaderUser;

// What a fade draws on.
class FadePanel
{
public:
    virtual ~FadePanel() = default;
    // 0 = clear, 1 = opaque black.
    virtual void setAlpha(float alpha) = 0;
    virtual void show() = 0;
};

class Fader : public Singleton<Fader>
{
public:
    // Creates the overlay "__FADER_OVERLAY__" with the panel "__FADER_PANEL__"
    // (material "fader/black"). Needs Ogre's overlay system.
    explicit Fader(float fadeTime);
    // Drives the given panel instead of an overlay (no window needed).
    Fader(float fadeTime, std::unique_ptr<FadePanel> panel);
    ~Fader();

    // From black to clear. A fade that is still running is replaced; its user is not called.
    void fadeIn(IFaderUser* user, int tag);
    // From clear to black.
    void fadeOut(IFaderUser* user, int tag);
    // Advances the running fade by dt seconds; calls the user's fadeFinished last.
    void update(float dt);
    // True when no fade is running.
    bool isFinished() const { return finished; }

    float getFadeTime() const { return fadeTime; }

private:
    void start(IFaderUser* newUser, int newTag, int newDirection);

    std::unique_ptr<FadePanel> panel;
    float fadeTime;
    float currentFadeTime = 0.0f;
    int direction = 0; // 0 = fading in, 1 = fading out
    float elapsed = 0.0f;
    bool finished = true;
    IFaderUser* user = nullptr;
    int tag = 0;
};

} // namespace Tarvek
