// Receiver of mapped game actions. InputManager translates keys and mouse buttons into
// action names through the current mapping and hands them to the one installed listener.
#pragma once
#include <OISMouse.h>

#include <string>

namespace Tarvek
{

class ActionListener
{
public:
    virtual ~ActionListener() = default;
    // The key or mouse button bound to action went down (empty name: nothing bound).
    virtual void actionPressed(const std::string& action) = 0;
    // The key or mouse button bound to action went up.
    virtual void actionReleased(const std::string& action) = 0;
    // The mouse moved: relative and absolute axes, the wheel as Z. Same signature as
    // OIS::MouseListener's, so a screen that is both listeners has one mouseMoved for both.
    virtual bool mouseMoved(const OIS::MouseEvent& event) = 0;
};

} // namespace Tarvek
