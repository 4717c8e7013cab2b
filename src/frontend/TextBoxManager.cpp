/*
 * Keeps one full-screen panel in an Ogre overlay and hangs a text area under it for each text box.
 * The panel's own child map is the registry: lookups go there by id, so no second list has to be
 * kept in step. The constructor needs Ogre's overlay manager to exist already, and the destructor
 * still needs it to take down the boxes, the panel and the overlay, in that order.
 */
#include "frontend/TextBoxManager.h"

#include "core/Error.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace Tarvek
{

TextBoxManager::TextBoxManager()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    overlay = overlays.create("overlay1");
    container = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "container1"));
    // Relative metrics are the default, so 0 to 1 covers the whole screen and a box's pixel
    // position counts from the top left corner.
    container->setPosition(0, 0);
    container->setDimensions(1, 1);
    overlay->add2D(container);
    overlay->show();
}

TextBoxManager::~TextBoxManager()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Text boxes still present go with their container.
    std::vector<Ogre::String> names;
    // The names are copied first because removeTextBox erases from the very map this loop walks.
    for (const auto& child : container->getChildren())
        names.push_back(child.first);
    for (const Ogre::String& name : names)
        removeTextBox(name);
    overlay->remove2D(container);
    overlays.destroyOverlayElement(container);
    overlays.destroy(overlay);
}

void TextBoxManager::addTextBox(const std::string& id, const std::string& text, float x, float y, float width,
                                float height, const Ogre::ColourValue& colour)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Ogre throws here when the name is already in use. That is before the try, so an existing box
    // of that id is left alone.
    Ogre::OverlayElement* box = overlays.createOverlayElement("TextArea", id);
    try
    {
        setUpTextBox(box, text, x, y, width, height, colour);
    }
    catch (...)
    {
        // A missing font fails here: the element goes, so the name is free again.
        overlays.destroyOverlayElement(box);
        throw;
    }
    container->addChild(box);
}

void TextBoxManager::setUpTextBox(Ogre::OverlayElement* box, const std::string& text, float x, float y,
                                  float width, float height, const Ogre::ColourValue& colour)
{
    box->setDimensions(width, height);
    // The position, width and height set after this switch are read as pixels, and so is the
    // character height.
    box->setMetricsMode(Ogre::GMM_PIXELS);
    box->setPosition(x, y);
    box->setWidth(width);
    box->setHeight(height);
    box->setParameter("font_name", "MyFont");
    box->setParameter("char_height", "16");
    box->setColour(colour);
    box->setCaption(Ogre::UTFString(text));
}

bool TextBoxManager::hasTextBox(const std::string& id) const
{
    return container->getChildren().count(id) != 0;
}

Ogre::OverlayElement* TextBoxManager::getTextBox(const std::string& id) const
{
    const auto found = container->getChildren().find(id);
    // An unknown id is an error for setText, showTextBox and removeTextBox alike; hasTextBox asks
    // without throwing.
    if (found == container->getChildren().end())
        throw GameError("There's no text box named \"" + id + "\"");
    return found->second;
}

void TextBoxManager::setText(const std::string& id, const std::string& text)
{
    getTextBox(id)->setCaption(Ogre::UTFString(text));
}

void TextBoxManager::showTextBox(const std::string& id, bool visible)
{
    Ogre::OverlayElement* box = getTextBox(id);
    if (visible)
        box->show();
    else
        box->hide();
}

void TextBoxManager::removeTextBox(const std::string& id)
{
    Ogre::OverlayElement* box = getTextBox(id);
    container->removeChild(id);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(box);
}

} // namespace Tarvek
