// What every screen state shares: loading its layout under the GUI root, taking the
// keyboard and mouse from InputManager, the menu cursor and font, mouse injection into
// the GUI (ignored while a fade runs) and a frame listener that advances the Fader.
#pragma once
#include "states/GameState.h"
#include "states/IFaderUser.h"
#include "states/LanguageListener.h"
#include "core/Singleton.h"
#include "frontend/Services.h"

#include <OISKeyboard.h>
#include <OISMouse.h>
#include <CEGUI/String.h>
#include <OgreFrameListener.h>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace CEGUI
{
class Listbox;
class ListboxTextItem;
class String;
class Window;
} // namespace CEGUI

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
CEGUI::Window* enterScreen(const Services& services, const Hooks& hooks, const std::string& layout);
// The common exit: listeners to none, unregister, destroy the layout, remove the frame listener.
void exitScreen(const Services& services, const Hooks& hooks, CEGUI::Window*& root);
// Releases the given parts while another state lies above the screen, and covers its windows
// (and those of the screens below it) so that clicks on the screen above never reach them.
void pauseScreen(const Services& services, const Hooks& hooks);
// Takes the cover away and the given parts back, then sets the menu cursor and font.
void resumeScreen(const Services& services, const Hooks& hooks);

// Reads a layout file (under the "C" locale the GUI needs) and returns its root window,
// not yet added anywhere.
CEGUI::Window* readLayout(const std::string& file);
// Reads a layout file and adds its root window under the GUI root "Root"; returns the root.
CEGUI::Window* loadLayout(const std::string& file);
// Loads the imageset "<name>.imageset" unless it is loaded already. Only the look and the intro
// come with the scheme, so that the first picture shows soon after start; every other screen
// asks for the pictures it shows when it is entered. True when it was loaded now.
bool requireImageset(const std::string& name);
// Unloads the imageset "<name>" and its picture: for the big pictures of a screen that is
// seldom shown (a comic's pages), which would otherwise stay in memory for the whole run.
void releaseImageset(const std::string& name);
// The same for the imageset of an image named "<imageset>/<image>".
void requireImagesetOf(const std::string& image);
// Destroys a window with its children (the GUI destroys children first); sets it to null.
void destroyWindow(CEGUI::Window*& window);
// InputManager's mouse and key listeners (null for none).
void setInputListeners(const Services& services, OIS::MouseListener* mouse, OIS::KeyListener* key);
// Registers or removes a frame listener with the Ogre root.
void addFrameListener(Ogre::FrameListener* listener);
void removeFrameListener(Ogre::FrameListener* listener);
// Registers or removes a language listener with the TextManager.
void addLanguageListener(const Services& services, LanguageListener* listener);
void removeLanguageListener(const Services& services, LanguageListener* listener);
// The menu look: default cursor and cursor image "MouseArrow" of "TarvekLook", font "MainFont".
void setMenuCursorAndFont();
// Shows or hides the GUI's mouse cursor.
void showMouseCursor(bool visible);
// True when no fade is running.
bool noFadeRunning(const Services& services);
// Puts an empty window over every window the GUI shows now, so that no click reaches them while
// the screen that owns them is paused under another; pauseScreen does it. uncoverTopScreen takes
// the newest cover away again (resumeScreen does it).
void coverScreensBelow();
void uncoverTopScreen();

// Shows the text on a static text window in the first of the fonts (largest first) that shows it
// whole: on one line when it fits the window's width, else word-wrapped when its lines fit the
// window's height; with none of them, word-wrapped in the last. The text stays the same words in
// every language and at every screen size; only its size gives way.
void setFittedText(CEGUI::Window* window, const CEGUI::String& text,
                   std::initializer_list<const char*> fonts);

// UTF-8 text as the GUI's string, and back.
CEGUI::String guiText(const std::string& utf8);
std::string utf8Text(const CEGUI::String& text);
// The current language's text of this id.
const std::string& localText(const Services& services, const char* id);
// The keyboard's own name of a key (its code when the keyboard gives none).
std::string keyName(const Services& services, OIS::KeyCode key);
// "<KEY> text" of the current language: the key's name in capitals before a line that says
// what the key does.
std::string keyLine(const Services& services, const std::string& keyName, const char* textId);
// Opens the shop's address, named by the element "web" of the player's "config.xml", in the
// desktop's browser; the game goes on. An address that is not http(s) opens nothing.
void openShop();
// Shows the end picture "<stem><language id>" of the current language (a whole-screen picture of
// its own imageset, "TarvekDemoEnd" or "TarvekGameEnd") on the window.
void showEndPicture(const Services& services, CEGUI::Window* window, const std::string& stem);
// The keys that leave the end screens: Escape, Return and Space.
bool isEndScreenKey(OIS::KeyCode key);
// The click every button makes.
void playClick(const Services& services);
// The front-end music from its start, looped, at the configured volume.
void playMenuMusic(const Services& services);
// Moves a child window of a layout under the GUI root, hidden, so that it can be shown modal
// over everything; returns it. Under the root it is named rootName unless that is null (two
// screens on the stack may both keep a window of the same layout there).
CEGUI::Window* detachToRoot(CEGUI::Window* layout, const char* name, const char* rootName = nullptr);
// A line of text for a list, combo box or multi-column list, selected in the look's brush and
// colour; the caller hands it to its list.
CEGUI::ListboxTextItem* makeListLine(const std::string& utf8, unsigned id);
// Adds a line of text to a list box, selected in the look's brush and colour; returns it.
CEGUI::ListboxTextItem* addListLine(CEGUI::Listbox* list, const std::string& utf8);
// Shows or hides a window made modal while it shows.
void setModalShown(CEGUI::Window* window, bool shown);

// A window of a layout shown modal over a screen (a question, the loading picture): it lies
// under the GUI root while the rest of its layout is kept aside.
class ModalWindow
{
public:
    // Reads the layout and moves its child `name` under the GUI root, hidden (named rootName there
    // unless that is null).
    void load(const std::string& file, const char* name, const char* rootName = nullptr);
    // Drops the modal state and destroys the window and the rest of its layout.
    void destroy();
    void setShown(bool shown) { setModalShown(window, shown); }
    CEGUI::Window* get() const { return window; }
    CEGUI::Window* operator->() const { return window; }

private:
    CEGUI::Window* layout = nullptr;
    CEGUI::Window* window = nullptr;
};

// Where showPicture puts a picture across the screen, besides the fraction it ends at.
constexpr float kCentred = -1.0f;
constexpr float kKeepPlace = 0.0f; // where the layout put it
// Shows a GUI image ("<imageset>/<image>", its imageset loaded when needed) on a window sized
// to the image's own pixel size (smaller on a screen below 1024 x 768, as the layouts are),
// placed across the screen by endFraction (see placePicture).
// Throws GameError naming the image and the window when the imageset lacks the image.
void showPicture(CEGUI::Window* window, const std::string& image, float endFraction);
// Sizes and places the window as showPicture does, without setting its "Image" (image buttons).
void sizeToPicture(CEGUI::Window* window, const std::string& image, float endFraction);
// An image button: the normal picture (also when disabled) sizes and places it as showPicture
// does; the selected picture shows under the mouse and while pushed.
void showImageButton(CEGUI::Window* button, const std::string& normalImage, const std::string& selectImage,
                     float endFraction);

// An action that runs on the second frame after it is asked for, so that what the screen shows
// meanwhile (the loading picture) is drawn before the work starts.
class SecondFrameAction
{
public:
    void request() { state = State::Requested; }
    void cancel() { state = State::Idle; }
    bool isPending() const { return state != State::Idle; }
    // Called at the start of every frame: true on the frame the action is due (it is then no
    // longer pending).
    bool due();

private:
    enum class State
    {
        Idle,
        Requested,
        RunThisFrame
    };
    State state = State::Idle;
};

} // namespace Screen

// The shared mouse behaviour: motion goes to the GUI, buttons only while no fade runs.
class ScreenMouseListener : public OIS::MouseListener
{
public:
    explicit ScreenMouseListener(const ServiceSlot<Fader>& fader) : fader(fader) {}
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

private:
    const ServiceSlot<Fader>& fader;
};

// The shared frame listener: frameStarted advances the Fader by the frame time.
class ScreenFrameListener : public Ogre::FrameListener
{
public:
    explicit ScreenFrameListener(const ServiceSlot<Fader>& fader) : fader(fader) {}
    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

private:
    const ServiceSlot<Fader>& fader;
};

} // namespace Tarvek
