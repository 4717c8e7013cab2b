#include "input/InputManager.h"

#include "input/ActionListener.h"

#include <OISInputManager.h>
#include <OgreRenderWindow.h>

namespace Tarvek
{

InputManager::InputManager(Ogre::RenderWindow* window)
{
    static const char* const buttonNames[] = {"Left mouse button",  "Right mouse button", "Middle mouse button",
                                              "Mouse button #3",    "Mouse button #4",    "Mouse button #5"};
    for (int i = 0; i < 6; ++i)
        mouseButtonNames[i] = buttonNames[i];
    if (!window)
        return;

    size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    // Share the keyboard and pointer with the rest of the desktop: never grab them.
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    inputSystem = OIS::InputManager::createInputSystem(params);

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
}

InputManager::~InputManager()
{
    if (inputSystem)
    {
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

bool InputManager::keyPressed(const OIS::KeyEvent& event)
{
    // Both listeners are taken before either runs: a listener that installs others
    // (a state change) affects the next event, not the rest of this one.
    ActionListener* actions = actionListener;
    OIS::KeyListener* keys = keyListener;
    if (actions)
        actions->actionPressed(keyActions[event.key]);
    if (keys)
        keys->keyPressed(event);
    return true;
}

bool InputManager::keyReleased(const OIS::KeyEvent& event)
{
    ActionListener* actions = actionListener;
    OIS::KeyListener* keys = keyListener;
    if (actions)
        actions->actionReleased(keyActions[event.key]);
    if (keys)
        keys->keyReleased(event);
    return true;
}

bool InputManager::mouseMoved(const OIS::MouseEvent& event)
{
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
    ActionListener* actions = actionListener;
    OIS::MouseListener* mice = mouseListener;
    if (actions)
        actions->actionReleased(mouseActions[button]);
    if (mice)
        mice->mouseReleased(event, button);
    return true;
}

} // namespace Tarvek
