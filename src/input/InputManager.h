// Keyboard and mouse through OIS on the game window. Every key and mouse event is handed
// to up to three listeners installed by the active screen: the action listener (the event
// translated into a named action), then the raw key or mouse listener.
// Owned by Game: created in Game::init on the render window, destroyed with Game.
#pragma once
#include "core/Singleton.h"
#include "core/ISerializable.h"

#include <OISJoyStick.h>
#include <OISKeyboard.h>
#include <OISMouse.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OIS
{
class InputManager;
}
namespace Ogre
{
class RenderWindow;
}

namespace Tarvek
{

class ActionListener;
class InputRecorder;
class PadMapper;

class InputManager : public ISerializable,
                     public Singleton<InputManager>,
                     public OIS::KeyListener,
                     public OIS::MouseListener
{
public:
    // Opens buffered keyboard and mouse on the window, without grabbing the X server's
    // keyboard or pointer. With no window (tests) there are no devices; events then come
    // only through the callbacks below.
    explicit InputManager(Ogre::RenderWindow* window);
    ~InputManager() override;

    // Input keeps nothing in saved games: both are empty.
    std::unique_ptr<TiXmlElement> serialize() const override;
    void deserialize(const TiXmlElement& element) override;

    // Replace a listener; none (nullptr) is allowed. Takes effect for the next event.
    void setActionListener(ActionListener* listener) { actionListener = listener; }
    void setKeyListener(OIS::KeyListener* listener) { keyListener = listener; }
    void setMouseListener(OIS::MouseListener* listener) { mouseListener = listener; }
    // Every event handed on is also written to the recorder (--record); nullptr for none.
    void setRecorder(InputRecorder* r) { recorder = r; }

    // The devices the main loop captures every frame (nullptr without a window).
    OIS::Keyboard* getKeyboard() { return keyboard; }
    OIS::Mouse* getMouse() { return mouse; }
    // Reads the first gamepad, when one is plugged in at start, and hands on its right
    // stick's aim for dt seconds. Nothing without a pad.
    void capturePad(float dt);
    bool hasPad() const { return pad != nullptr; }

    // Hands an action to the action listener, as a bound key would (the gamepad's way in).
    void actionPressed(const std::string& action);
    void actionReleased(const std::string& action);

    // Display names of the OIS key codes 0 to 237 and of the mouse buttons 0 to 5.
    const std::map<int, std::string>& getKeyNames() const { return keyNames; }
    const std::map<int, std::string>& getMouseButtonNames() const { return mouseButtonNames; }

    // Called by OIS while the devices are captured (and by scripted input); all return true.
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;

    // Binds a key to an action. The action that had the key before moves to the first key
    // (in code order, the key itself skipped) and the first mouse button the action had, so
    // binding a taken key swaps the two bindings. Binding the key an action already has
    // changes nothing.
    void setKeyForAction(const std::string& action, int key);
    // The same for a mouse button (no entry skipped).
    void setMouseButtonForAction(const std::string& action, int button);
    // Display name of the key bound to the action, else of its mouse button. Throws GameError
    // "Action \"<action>\" doesn't exist" when it is bound to nothing.
    std::string getInputName(const std::string& action) const;

    // A profile's bindings (action, code) in file order: every key through setKeyForAction,
    // then every button through setMouseButtonForAction. The maps are not cleared first, so
    // the swap rule works against the bindings of the profile loaded before.
    using Bindings = std::vector<std::pair<std::string, int>>;
    void loadMapping(const Bindings& keys, const Bindings& buttons);
    // Rewrites, in a profile's configuration file, the "key_code" of every
    // "config"/"key_mapping"/"mapping" whose action is listed; nothing is added or removed and
    // the mouse mapping stays. Throws GameError naming the file when it cannot be read or
    // written; the file is then unchanged.
    static void writeKeyCodes(const std::string& configFile, const Bindings& keys);

    // The key and mouse-button mapping: code -> action name. Filled when a profile becomes
    // current; an unbound code translates to the empty action name.
    std::map<int, std::string> keyActions;
    std::map<int, std::string> mouseActions;

private:
    void rebind(std::map<int, std::string>& target, int code, const std::string& action, const int* skipKey);

    OIS::InputManager* inputSystem = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::JoyStick* joystick = nullptr;
    std::unique_ptr<PadMapper> pad;
    std::map<int, std::string> keyNames;
    std::map<int, std::string> mouseButtonNames;
    ActionListener* actionListener = nullptr;
    OIS::KeyListener* keyListener = nullptr;
    OIS::MouseListener* mouseListener = nullptr;
    InputRecorder* recorder = nullptr;
};

} // namespace Tarvek
