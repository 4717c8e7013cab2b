// What every screen state shares: loading its layout under the GUI root, taking the
// keyboard and mouse from InputManager, the menu cursor and font, mouse injection into
// the GUI (ignored while a fade runs) and a frame listener that advances the Fader.
#pragma once
#include "states/GameState.h"
#include "states/IFaderUser.h"
#include "states/LanguageListener.h"
#include "core/Singleton.h"

#include <OISKeyboard.h>
#include <OISMouse.h>
#include <CEGUI/String.h>
#include <OgreFrameListener.h>
#include <string>
#include <type_traits>

namespace CEGUI
{
class Window;
}

namespace Tarvek
{
namespace Screen
{

// The parts of a screen that the common enter, exit, pause and resume take care of;
// a part left null is not touched.
struct Hooks
{
    OIS::MouseListener* mouse = nullptr;
    OIS::KeyListener* key = nullptr;
    LanguageListener* language = nullptr;
    Ogre::FrameListener* frame = nullptr;
    IFaderUser* fader = nullptr;
};

// Every part the screen class has.
template <class S> Hooks hooksOf(S* screen)
{
    Hooks hooks;
    if constexpr (std::is_base_of_v<OIS::MouseListener, S>)
        hooks.mouse = screen;
    if constexpr (std::is_base_of_v<OIS::KeyListener, S>)
        hooks.key = screen;
    if constexpr (std::is_base_of_v<LanguageListener, S>)
        hooks.language = screen;
    if constexpr (std::is_base_of_v<Ogre::FrameListener, S>)
        hooks.frame = screen;
    if constexpr (std::is_base_of_v<IFaderUser, S>)
        hooks.fader = screen;
    return hooks;
}

// The common enter: become InputManager's mouse and key listener, register with the
// TextManager, load the layout under the GUI root, add the frame listener and fade in.
// Returns the layout's root window.
CEGUI::Window* enterScreen(const Hooks& hooks, const std::string& layout);
// The common exit: listeners to none, unregister, destroy the layout, remove the frame listener.
void exitScreen(const Hooks& hooks, CEGUI::Window*& root);
// Releases the given parts while another state lies above the screen.
void pauseScreen(const Hooks& hooks);
// Takes the given parts back, then sets the menu cursor and font.
void resumeScreen(const Hooks& hooks);

// Reads a layout file (under the "C" locale the GUI needs) and returns its root window,
// not yet added anywhere.
CEGUI::Window* readLayout(const std::string& file);
// Reads a layout file and adds its root window under the GUI root "Root"; returns the root.
CEGUI::Window* loadLayout(const std::string& file);
// A UTF-8 text (as the text files hold it) in the GUI's string type.
CEGUI::String guiText(const std::string& utf8);
// Loads the imageset "<name>.imageset" unless it is loaded already. Only the look and the intro
// come with the scheme, so that the first picture shows soon after start; every other screen
// asks for the pictures it shows when it is entered.
void requireImageset(const std::string& name);
// The same for the imageset of an image named "<imageset>/<image>".
void requireImagesetOf(const std::string& image);
// Destroys a window with its children (the GUI destroys children first); sets it to null.
void destroyWindow(CEGUI::Window*& window);
// InputManager's mouse and key listeners (null for none).
void setInputListeners(OIS::MouseListener* mouse, OIS::KeyListener* key);
// Registers or removes a frame listener with the Ogre root.
void addFrameListener(Ogre::FrameListener* listener);
void removeFrameListener(Ogre::FrameListener* listener);
// Registers or removes a language listener with the TextManager.
void addLanguageListener(LanguageListener* listener);
void removeLanguageListener(LanguageListener* listener);
// The menu look: default cursor and cursor image "MouseArrow" of "TarvekLook", font "MainFont".
void setMenuCursorAndFont();
// Shows or hides the GUI's mouse cursor.
void showMouseCursor(bool visible);
// True when no fade is running.
bool noFadeRunning();

} // namespace Screen

// The shared mouse behaviour: motion goes to the GUI, buttons only while no fade runs.
class ScreenMouseListener : public OIS::MouseListener
{
public:
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
};

// The shared frame listener: frameStarted advances the Fader by the frame time.
class ScreenFrameListener : public Ogre::FrameListener
{
public:
    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;
};

} // namespace Tarvek
