// The tutorial message box of the heads-up display: a localised text typed out one character
// at a time beside an optional picture, shown for some seconds. Owned by Hud; level scripts
// reach it through the in-game state.
#pragma once
#include "ingame/HudValues.h"

#include <CEGUI/String.h>

#include <string>

namespace CEGUI
{
class Window;
}

namespace Tarvek
{

class GUIMessage
{
public:
    // The box is the HUD window "imgTutorialBack00" with its children "Image" and
    // "textMessage"; it starts hidden.
    explicit GUIMessage(CEGUI::Window& hudWindow);

    // The text `textId` of the current language; the picture "<imageset>/<image>" unless image
    // is empty. A picture the GUI does not know leaves the old one and is named on stderr: a
    // tutorial without its picture still teaches.
    void show(const std::string& textId, const std::string& imageset, const std::string& image,
              float seconds);
    void clear();
    void update(float dt);

    bool isShown() const;
    // The characters shown so far.
    std::size_t shownLength() const { return typing.shownLength(); }

private:
    CEGUI::Window* back;
    CEGUI::Window* picture;
    CEGUI::Window* text;
    CEGUI::String fullText;
    TypedText typing;
};

} // namespace Tarvek
