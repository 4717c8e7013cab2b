/*
 * Shows a title window with the menu music until a countdown, Return or a left click ends it. All
 * three ways call leave, which starts a tagged fade-out; fadeFinished then changes to the profile
 * screen.
 */
#include "frontend/IntroState.h"

#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ProfileState.h"

#include <CEGUI/CEGUI.h>

namespace Tarvek
{

namespace
{
constexpr int leaveTag = 1;
constexpr OIS::KeyCode returnKey = OIS::KC_RETURN; // 28
} // namespace

void IntroState::enter()
{
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "Intro.layout");
    rootWindow->getChild("textPressEnter")
        ->setText(Screen::guiText(Screen::localText(services, "Intro_PressEnter")));
    Screen::showMouseCursor(false);
    timeLeft = displayTime;
    // The front-end music starts with the intro.
    Screen::playMenuMusic(services);
}

void IntroState::exit()
{
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
}

void IntroState::pause() {}

void IntroState::resume() {}

void IntroState::leave()
{
    timeLeft = 0.0f; // the timer never starts a second fade-out
    services.fader->fadeOut(this, leaveTag);
}

bool IntroState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool IntroState::keyReleased(const OIS::KeyEvent& evt)
{
    // Return leaves at any time, even during a fade.
    if (evt.key == returnKey)
        leave();
    return true;
}

// The fade is tested before the base handler runs, as that handler works with the fader too: the
// click is judged by the state it arrived in.
bool IntroState::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    const bool noFade = Screen::noFadeRunning(services);
    ScreenMouseListener::mouseReleased(evt, id);
    if (noFade && id == OIS::MB_Left)
        leave();
    return true;
}

bool IntroState::frameStarted(const Ogre::FrameEvent& evt)
{
    ScreenFrameListener::frameStarted(evt);
    // Frames during a fade do not count. At 0.02 seconds a frame, the 4 seconds of displayTime
    // last about 200 frames.
    if (timeLeft > 0.0f && Screen::noFadeRunning(services))
    {
        timeLeft -= evt.timeSinceLastFrame;
        if (timeLeft <= 0.0f)
            leave();
    }
    return true;
}

// The tag keeps the end of another fade from switching the screen.
void IntroState::fadeFinished(int tag)
{
    if (tag == leaveTag)
        services.stack->changeState(services.profile.get());
}

} // namespace Tarvek
