// Plain text boxes drawn with Ogre overlays (frame rate, "GAME OVER").
// One instance, owned by Game. Needs Ogre's overlay system and the font "MyFont".
#pragma once
#include "core/Singleton.h"

#include <OgreColourValue.h>
#include <string>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
} // namespace Ogre

namespace Tarvek
{

class TextBoxManager : public Singleton<TextBoxManager>
{
public:
    // Creates and shows the overlay "overlay1" with the panel "container1".
    TextBoxManager();
    ~TextBoxManager();

    // A text area named id, placed and sized in pixels; text is UTF-8.
    void addTextBox(const std::string& id, const std::string& text, float x, float y, float width,
                    float height, const Ogre::ColourValue& colour);
    void setText(const std::string& id, const std::string& text);
    void showTextBox(const std::string& id, bool visible);
    void removeTextBox(const std::string& id);
    bool hasTextBox(const std::string& id) const;

private:
    static void setUpTextBox(Ogre::OverlayElement* box, const std::string& text, float x, float y,
                             float width, float height, const Ogre::ColourValue& colour);
    Ogre::OverlayElement* getTextBox(const std::string& id) const;

    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayContainer* container = nullptr;
};

} // namespace Tarvek
