/*
 * Runs the tutorial box as a small typing machine. show() prepares the picture, the whole text and
 * its font, then starts the timer with an empty line; update() must then run each frame to reveal
 * a longer prefix of fullText and to hide the box when the timer says so.
 */
#include "ingame/GUIMessage.h"

#include "frontend/ScreenCommon.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

#include <iostream>

namespace Tarvek
{

GUIMessage::GUIMessage(CEGUI::Window& hudWindow)
    : back(hudWindow.getChild("imgTutorialBack00")), picture(back->getChild("Image")),
      text(back->getChild("textMessage"))
{
    text->setFont("GUIMessageFont");
    back->setVisible(false);
}

void GUIMessage::show(const std::string& textId, const std::string& imageset, const std::string& image,
                      float seconds)
{
    if (!image.empty())
    {
        const std::string name = guiImageName(imageset, image);
        try
        {
            Screen::requireImageset(imageset);
        }
        catch (const std::exception& e)
        {
            // A failed load is only reported; the isDefined check below still decides whether the
            // picture changes.
            std::cerr << e.what() << '\n';
        }
        if (CEGUI::ImageManager::getSingleton().isDefined(name))
            picture->setProperty("Image", name);
        else
            std::cerr << "The tutorial message \"" << textId << "\" names the GUI image \"" << name
                      << "\", which no imageset defines; it shows without it.\n";
    }
    fullText = Screen::guiText(TextManager::getSingleton().getText(textId));
    // The font that holds the whole text in the box at this screen size; the typing then shows
    // it a character at a time in that font.
    Screen::setFittedText(text, fullText, {"GUIMessageFont", "IngameSmallFont", "IngameTinyFont"});
    // The length is counted on the converted CEGUI string, the same one update() cuts, so
    // shownLength() fits substr().
    typing.start(fullText.length(), seconds);
    // Emptied only after the fitting, which needed the whole text.
    text->setText(CEGUI::String());
    back->setVisible(true);
}

void GUIMessage::clear()
{
    typing.clear();
    back->setVisible(false);
}

void GUIMessage::update(float dt)
{
    const TypedText::Step step = typing.update(dt);
    if (step.hide)
        back->setVisible(false);
    if (step.typed)
        text->setText(fullText.substr(0, typing.shownLength()));
}

bool GUIMessage::isShown() const
{
    return back->isVisible();
}

} // namespace Tarvek
