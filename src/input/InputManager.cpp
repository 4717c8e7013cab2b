/*
 * Opens the OIS devices on the render window and turns what they report into calls on the
 * installed listeners. The key and mouse callbacks look the code up in keyActions or mouseActions,
 * call the action listener with the name found and then the raw listener. The pad goes another
 * way: capturePad feeds a PadMapper, whose actions come back through actionPressed and
 * actionReleased. Bindings change through rebind, which edits both maps at once, so a profile
 * loaded later swaps against what is already bound.
 */
#include "input/InputManager.h"

#include "core/CLocale.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "input/ActionListener.h"
#include "input/PadMapper.h"
#include "input/ScriptedInput.h"

#include <OISException.h>
#include <OISInputManager.h>
#include <OgreRenderWindow.h>

#include <tinyxml.h>

#include <iostream>

namespace Tarvek
{

InputManager::InputManager(Ogre::RenderWindow* window)
{
    static const char* const buttonNames[] = {"Left mouse button",   "Right mouse button",
                                              "Middle mouse button", "Mouse button #3",
                                              "Mouse button #4",     "Mouse button #5"};
    for (int i = 0; i < 6; ++i)
        mouseButtonNames[i] = buttonNames[i];
    // Without a window the device pointers stay null and keyNames stays empty, while the button
    // names above are already set. The destructor and capturePad test for this state.
    if (!window)
        return;

    size_t handle = 0;
    // OIS takes its parameters as text, so the native handle Ogre writes here goes on as a decimal
    // string.
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    // Share the keyboard and pointer with the rest of the desktop: never grab them.
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    inputSystem = OIS::InputManager::createInputSystem(params);
    // OIS switches the process to the user's locale for its text translation; numbers in
    // data files (GUI files above all) must still be read with a decimal point.
    useCNumbersKeepCharacters();

    // The true asks for buffered input: events queue up and reach the callbacks when the device is
    // captured.
    keyboard = static_cast<OIS::Keyboard*>(inputSystem->createInputObject(OIS::OISKeyboard, true));
    keyboard->setEventCallback(this);
    mouse = static_cast<OIS::Mouse*>(inputSystem->createInputObject(OIS::OISMouse, true));
    mouse->setEventCallback(this);

    const OIS::MouseState& state = mouse->getMouseState();
    state.width = static_cast<int>(window->getWidth());
    state.height = static_cast<int>(window->getHeight());

    keyboard->setTextTranslation(OIS::Keyboard::Unicode);
    for (int code = 0; code <= 237; ++code)
        keyNames[code] = keyboard->getAsString(static_cast<OIS::KeyCode>(code));

    // A pad that cannot be opened (another program holds it, no permission) leaves the game
    // on keys and mouse, as a machine without one.
    if (inputSystem->getNumberOfDevices(OIS::OISJoyStick) > 0)
    {
        try
        {
            joystick = static_cast<OIS::JoyStick*>(inputSystem->createInputObject(OIS::OISJoyStick, true));
            pad = std::make_unique<PadMapper>(*this);
            joystick->setEventCallback(pad.get());
            std::cout << "gamepad: " << joystick->vendor() << std::endl;
        }
        catch (const OIS::Exception& e)
        {
            std::cerr << "the gamepad cannot be used (" << e.eText << "); playing on keys and mouse"
                      << std::endl;
            // Both are cleared together, because capturePad tests only joystick before it uses
            // pad.
            joystick = nullptr;
            pad.reset();
        }
    }
}

InputManager::~InputManager()
{
    if (inputSystem)
    {
        // Input objects go before the system that made them. The pad mapper is a member and
        // outlives this body, so the joystick never holds a dead callback.
        if (joystick)
            inputSystem->destroyInputObject(joystick);
        if (mouse)
            inputSystem->destroyInputObject(mouse);
        if (keyboard)
            inputSystem->destroyInputObject(keyboard);
        OIS::InputManager::destroyInputSystem(inputSystem);
    }
    keyActions.clear();
    mouseActions.clear();
    keyNames.clear();
    mouseButtonNames.clear();
}

namespace
{
// The first entry (in code order, `skip` excepted) bound to action; end() when none.
std::map<int, std::string>::iterator findAction(std::map<int, std::string>& actions,
                                                const std::string& action, const int* skip = nullptr)
{
    for (auto it = actions.begin(); it != actions.end(); ++it)
        if (it->second == action && !(skip && it->first == *skip))
            return it;
    return actions.end();
}

std::string boundTo(const std::map<int, std::string>& actions, int code)
{
    const auto it = actions.find(code);
    return it == actions.end() ? std::string() : it->second;
}
} // namespace

// Binds code of `target` (one of the two maps) to action: the action that had the code
// before takes the action's first earlier key (skipKey excepted) and its first button.
void InputManager::rebind(std::map<int, std::string>& target, int code, const std::string& action,
                          const int* skipKey)
{
    // Read before anything is overwritten, since the action's old places receive it. With key 17
    // on "forward" and 31 on "back", binding 31 to "forward" gives 17 "back" and 31 "forward". If
    // 31 was free, previous is empty and 17 stays in the map with an empty name. When the code
    // already has the action, previous equals it and every write puts the same name back.
    const std::string previous = boundTo(target, code);
    const auto oldKey = findAction(keyActions, action, skipKey);
    if (oldKey != keyActions.end())
        oldKey->second = previous;
    const auto oldButton = findAction(mouseActions, action);
    if (oldButton != mouseActions.end())
        oldButton->second = previous;
    target[code] = action;
}

void InputManager::setKeyForAction(const std::string& action, int key)
{
    rebind(keyActions, key, action, &key);
}

void InputManager::setMouseButtonForAction(const std::string& action, int button)
{
    rebind(mouseActions, button, action, nullptr);
}

std::string InputManager::getInputName(const std::string& action) const
{
    for (const auto& [code, bound] : keyActions)
        if (bound == action)
        {
            const auto name = keyNames.find(code);
            // Without a keyboard (no window) the names are unknown.
            return name != keyNames.end() ? name->second : "Key #" + std::to_string(code);
        }
    for (const auto& [button, bound] : mouseActions)
        if (bound == action)
        {
            const auto name = mouseButtonNames.find(button);
            return name != mouseButtonNames.end() ? name->second : "Mouse button #" + std::to_string(button);
        }
    throw GameError("Action \"" + action + "\" doesn't exist");
}

void InputManager::loadMapping(const Bindings& keys, const Bindings& buttons)
{
    // Order matters, as each binding works on the result of the one before. If two actions list
    // one key, the later gets it and the earlier moves to the later one's former key, or is left
    // without this key if there was none.
    for (const auto& [action, key] : keys)
        setKeyForAction(action, key);
    // Buttons come second, so a button takes over an action just given to a key, and that key
    // receives the button's former action.
    for (const auto& [action, button] : buttons)
        setMouseButtonForAction(action, button);
}

void InputManager::writeKeyCodes(const std::string& configFile, const Bindings& keys)
{
    TiXmlDocument doc;
    const std::string problem = loadXmlProblem(doc, configFile, "config");
    if (!problem.empty())
        throw GameError("The key bindings cannot be saved: \"" + configFile + "\" " + problem);
    // loadXmlProblem returned no problem, so the root is taken to exist. A missing key_mapping
    // list makes the loop run zero times, and the file is still saved.
    TiXmlElement* list = doc.RootElement()->FirstChildElement("key_mapping");
    for (TiXmlElement* m = list ? list->FirstChildElement("mapping") : nullptr; m;
         m = m->NextSiblingElement("mapping"))
    {
        const char* action = m->Attribute("action");
        if (!action)
            continue;
        for (const auto& [name, key] : keys)
            if (name == action)
            {
                m->SetAttribute("key_code", key);
                break;
            }
    }
    FileUtil::saveXmlAtomically(doc, configFile);
}

std::unique_ptr<TiXmlElement> InputManager::serialize() const
{
    return nullptr;
}

void InputManager::deserialize(const TiXmlElement&) {}

void InputManager::capturePad(float dt)
{
    if (!joystick)
        return;
    // The capture delivers the pad's waiting events to the mapper first, so the update works on
    // this frame's state.
    joystick->capture();
    pad->update(dt);
}

void InputManager::actionPressed(const std::string& action)
{
    // With no listener installed the action is dropped. Nothing is recorded on this path: the
    // recorder gets its events in the key and mouse callbacks.
    if (ActionListener* actions = actionListener)
        actions->actionPressed(action);
}

void InputManager::actionReleased(const std::string& action)
{
    if (ActionListener* actions = actionListener)
        actions->actionReleased(action);
}

bool InputManager::keyPressed(const OIS::KeyEvent& event)
{
    if (recorder)
        recorder->keyDown(event.key, event.text);
    // Both listeners are taken before either runs: a listener that installs others
    // (a state change) affects the next event, not the rest of this one.
    ActionListener* actions = actionListener;
    OIS::KeyListener* keys = keyListener;
    // operator[] adds an empty entry for an unbound code, so the listener is called with an empty
    // name instead of being skipped.
    if (actions)
        actions->actionPressed(keyActions[event.key]);
    if (keys)
        keys->keyPressed(event);
    return true;
}

bool InputManager::keyReleased(const OIS::KeyEvent& event)
{
    if (recorder)
        recorder->keyUp(event.key);
    ActionListener* actions = actionListener;
    OIS::KeyListener* keys = keyListener;
    // The name is looked up again at release, so a key rebound while held releases its new action,
    // not the one it pressed.
    if (actions)
        actions->actionReleased(keyActions[event.key]);
    if (keys)
        keys->keyReleased(event);
    return true;
}

bool InputManager::mouseMoved(const OIS::MouseEvent& event)
{
    // Only relative movement is recorded, not the absolute position the listeners also see.
    if (recorder)
        recorder->mouseMove(event.state.X.rel, event.state.Y.rel, event.state.Z.rel);
    ActionListener* actions = actionListener;
    OIS::MouseListener* mice = mouseListener;
    if (actions)
        actions->mouseMoved(event);
    if (mice)
        mice->mouseMoved(event);
    return true;
}

bool InputManager::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if (recorder)
        recorder->mouseButton(true, button);
    ActionListener* actions = actionListener;
    OIS::MouseListener* mice = mouseListener;
    if (actions)
        actions->actionPressed(mouseActions[button]);
    if (mice)
        mice->mousePressed(event, button);
    return true;
}

bool InputManager::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    if (recorder)
        recorder->mouseButton(false, button);
    ActionListener* actions = actionListener;
    OIS::MouseListener* mice = mouseListener;
    if (actions)
        actions->actionReleased(mouseActions[button]);
    if (mice)
        mice->mouseReleased(event, button);
    return true;
}

} // namespace Tarvek
