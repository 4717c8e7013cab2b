/*
 * Gives the menu screens their common ground: entering and leaving, layouts, imagesets, pictures,
 * texts and modal windows. enterScreen and exitScreen bracket a screen's life; pauseScreen and
 * resumeScreen bracket the time another screen lies above it, and the cover laid by the one is
 * taken away by the other. Mouse input reaches the GUI through ScreenMouseListener, which holds
 * back the buttons while the fader runs, and ScreenFrameListener moves that fader on. A picture is
 * shown by loading its imageset on demand and then sizing the window to it.
 */
#include "frontend/ScreenCommon.h"

#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "core/DataPath.h"
#include "core/Settings.h"
#include "core/CLocale.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "states/Fader.h"
#include "frontend/TextManager.h"
#include "input/InputManager.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <tinyxml.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cctype>

namespace Tarvek
{
namespace Screen
{

namespace
{

CEGUI::GUIContext& gui()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext();
}

CEGUI::MouseButton guiButton(OIS::MouseButtonID id)
{
    switch (id)
    {
    case OIS::MB_Right:
        return CEGUI::RightButton;
    case OIS::MB_Middle:
        return CEGUI::MiddleButton;
    // Extra mouse buttons count as the left one.
    default:
        return CEGUI::LeftButton;
    }
}

} // namespace

CEGUI::Window* readLayout(const std::string& file)
{
    // The guard lives until the function returns, so the whole layout is parsed under it.
    WholeCLocale readingGuiFiles;
    return CEGUI::WindowManager::getSingleton().loadLayoutFromFile(file);
}

CEGUI::Window* loadLayout(const std::string& file)
{
    CEGUI::Window* root = gui().getRootWindow();
    // Checked before the layout is read, so that a failure leaves no layout without a parent.
    if (!root)
        throw GameError("Cannot show \"" + file + "\": the GUI has no root window");
    CEGUI::Window* layout = readLayout(file);
    root->addChild(layout);
    return layout;
}

namespace
{
// CEGUI's own picture loader keeps a copy of every picture it uploads until the process ends, so
// an imageset released and loaded again (a comic read twice) would grow the game by its picture
// each time. Ogre loads the picture instead and the GUI texture takes it over; the imageset then
// finds its texture made, and releasing the imageset frees the picture. A set this cannot read
// is left to CEGUI's loader, which reports what is wrong with it.
void loadImagesetPicture(const std::string& file)
{
    auto* renderer = dynamic_cast<CEGUI::OgreRenderer*>(CEGUI::System::getSingleton().getRenderer());
    if (!renderer)
        return;
    const std::string guiGroup = CEGUI::ImageManager::getImagesetDefaultResourceGroup().c_str();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // A missing file is not reported here: loadImageset runs next in requireImageset and its error
    // becomes the GameError.
    if (!groups.resourceExists(guiGroup, file))
        return;
    TiXmlDocument doc;
    if (!FileUtil::parseXml(doc, groups.openResource(file, guiGroup)->getAsString()) || !doc.RootElement())
        return;
    const TiXmlElement& set = *doc.RootElement();
    const char* name = set.Attribute("name");
    const char* picture = set.Attribute("imagefile");
    // A texture already defined under the set's name is left alone, since the renderer keeps one
    // texture per name.
    if (!name || !picture || !*name || !*picture || renderer->isTextureDefined(name))
        return;
    const char* setGroup = set.Attribute("resourceGroup");
    const std::string group = setGroup && *setGroup ? setGroup : guiGroup;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // A picture Ogre holds already belongs to someone else: the GUI only borrows it.
    const bool own = !textures.resourceExists(picture, group);
    Ogre::TexturePtr texture;
    try
    {
        texture = textures.load(picture, group, Ogre::TEX_TYPE_2D, 0);
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("The GUI imageset \"" + file + "\" cannot be loaded: its picture \"" +
                        std::string(picture) + "\": " + e.getDescription());
    }
    // The texture gets the imageset's own name, because that is the name the set looks for when it
    // is loaded. With own set, the GUI texture frees the Ogre picture when it is destroyed.
    renderer->createTexture(name, texture, own);
}
} // namespace

// Returns true when this call loaded the set and false when it was there already, so a caller can
// tell whether releasing it is its own affair. A set counts as loaded once any image carries its
// prefix. The slash is part of the prefix, so images of "TarvekLook2" do not pass for those of
// "TarvekLook".
bool requireImageset(const std::string& name)
{
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    const CEGUI::String prefix = name + "/";
    for (CEGUI::ImageManager::ImageIterator it = images.getIterator(); !it.isAtEnd(); ++it)
        if (it.getCurrentKey().compare(0, prefix.length(), prefix) == 0)
            return false;
    const std::string file = name + ".imageset";
    WholeCLocale readingGuiFiles;
    // Must run before loadImageset, which then finds the texture made and does not call CEGUI's
    // own picture loader.
    loadImagesetPicture(file);
    try
    {
        images.loadImageset(file);
    }
    catch (const CEGUI::Exception& e)
    {
        throw GameError("The GUI imageset \"" + file +
                        "\" cannot be loaded: " + std::string(e.getMessage().c_str()));
    }
    return true;
}

// Removes the images and the texture, so the next requireImageset of this name loads the set
// afresh. Windows still showing one of its images must be gone or changed by then.
void releaseImageset(const std::string& name)
{
    // The imageset's picture carries its name.
    CEGUI::ImageManager::getSingleton().destroyImageCollection(name, true);
}

// "TarvekLook/MouseArrow" loads the set "TarvekLook"; a name without a slash loads nothing.
void requireImagesetOf(const std::string& image)
{
    const std::size_t slash = image.find('/');
    if (slash != std::string::npos)
        requireImageset(image.substr(0, slash));
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Child windows still
// attached go too, unless they are marked to outlive their parent.
void destroyWindow(CEGUI::Window*& window)
{
    if (!window)
        return;
    CEGUI::WindowManager::getSingleton().destroyWindow(window);
    window = nullptr;
}

void setInputListeners(const Services& services, OIS::MouseListener* mouse, OIS::KeyListener* key)
{
    InputManager& input = *services.input;
    input.setMouseListener(mouse);
    input.setKeyListener(key);
}

void addFrameListener(Ogre::FrameListener* listener)
{
    Ogre::Root::getSingleton().addFrameListener(listener);
}

void removeFrameListener(Ogre::FrameListener* listener)
{
    Ogre::Root::getSingleton().removeFrameListener(listener);
}

void addLanguageListener(const Services& services, LanguageListener* listener)
{
    services.texts->addListener(listener);
}

void removeLanguageListener(const Services& services, LanguageListener* listener)
{
    services.texts->removeListener(listener);
}

void setMenuCursorAndFont()
{
    CEGUI::MouseCursor& cursor = gui().getMouseCursor();
    const std::string arrow = guiImageName("TarvekLook", "MouseArrow");
    // The default image serves windows without a cursor of their own; setImage changes the cursor
    // at once, without waiting for the mouse to enter another window.
    cursor.setDefaultImage(arrow);
    cursor.setImage(arrow);
    cursor.show();
    gui().setDefaultFont("MainFont");
}

void showMouseCursor(bool visible)
{
    CEGUI::MouseCursor& cursor = gui().getMouseCursor();
    if (visible)
        cursor.show();
    else
        cursor.hide();
}

// The cast picks the constructor that decodes UTF-8. Given plain chars, CEGUI would take each byte
// for a character of its own and break every letter beyond ASCII.
CEGUI::String guiText(const std::string& utf8)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8.c_str()));
}

std::string utf8Text(const CEGUI::String& text)
{
    return std::string(text.c_str());
}

const std::string& localText(const Services& services, const char* id)
{
    return services.texts->getText(id);
}

std::string keyName(const Services& services, OIS::KeyCode key)
{
    const std::map<int, std::string>& names = services.input->getKeyNames();
    const auto name = names.find(key);
    // A key with no name, or an empty one, is shown by its code: 200 becomes "200".
    return name != names.end() && !name->second.empty() ? name->second : std::to_string(int(key));
}

std::string keyLine(const Services& services, const std::string& keyName, const char* textId)
{
    std::string key = keyName;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "<" + key + "> " + localText(services, textId);
}

void playClick(const Services& services)
{
    services.sounds->play("gui_click", Ogre::Vector3::ZERO);
}

void playMenuMusic(const Services& services)
{
    MusicStream& music = services.sound->getMusic();
    music.open("lumen2008.ogg");
    music.setVolume(services.settings->values.volume);
    music.play(true);
}

// Moves a window out of its layout to the GUI root, so that it no longer depends on the layout
// being visible. From then on destroying the layout does not destroy the window;
// ModalWindow::destroy therefore handles both.
CEGUI::Window* detachToRoot(CEGUI::Window* layout, const char* name, const char* rootName)
{
    CEGUI::Window* window = layout->getChild(name);
    layout->removeChild(window);
    // Renamed before it is added, because two children of the root cannot share a name.
    if (rootName)
        window->setName(rootName);
    gui().getRootWindow()->addChild(window);
    window->hide();
    return window;
}

// The order matters both ways: CEGUI does not activate a hidden window, so it is shown before it
// becomes modal, and the modal state is given up before hiding so that the other windows get their
// input back.
void setModalShown(CEGUI::Window* window, bool shown)
{
    if (shown)
    {
        window->show();
        window->setModalState(true);
    }
    else
    {
        window->setModalState(false);
        window->hide();
    }
}

// The caller owns the new line until it is added to a list box, which by default deletes its items
// itself.
CEGUI::ListboxTextItem* makeListLine(const std::string& utf8, unsigned id)
{
    static const CEGUI::Colour selection(0.078f, 0.431f, 0.615f, 1.0f);
    auto* line = new CEGUI::ListboxTextItem(guiText(utf8), id);
    line->setSelectionBrushImage(guiImageName("TarvekLook", "ListboxSelectionBrush"));
    line->setSelectionColours(selection);
    return line;
}

CEGUI::ListboxTextItem* addListLine(CEGUI::Listbox* list, const std::string& utf8)
{
    CEGUI::ListboxTextItem* line = makeListLine(utf8, 0);
    list->addItem(line);
    return line;
}

// Each language has its own imageset, named by the stem followed by the language, and it is loaded
// only when the picture is needed.
void showEndPicture(const Services& services, CEGUI::Window* window, const std::string& stem)
{
    const std::string image = guiImageName(stem + services.texts->getLanguage(), "Image");
    requireImagesetOf(image);
    window->setProperty("Image", image);
}

bool isEndScreenKey(OIS::KeyCode key)
{
    return key == OIS::KC_ESCAPE || key == OIS::KC_RETURN || key == OIS::KC_SPACE;
}

// Does nothing when the configuration cannot be read or has no "web" element with text.
void openShop()
{
    TiXmlDocument doc;
    if (!FileUtil::loadXml(doc, configFilePath()) || !doc.RootElement())
        return;
    const TiXmlElement* web = doc.RootElement()->FirstChildElement("web");
    if (web && web->GetText())
        FileUtil::openWebAddress(web->GetText());
}

void ModalWindow::load(const std::string& file, const char* name, const char* rootName)
{
    layout = readLayout(file);
    window = detachToRoot(layout, name, rootName);
}

// The window was taken out of the layout by load, so each needs its own destruction. Calling this
// before load, or twice, is harmless because both pointers are then null.
void ModalWindow::destroy()
{
    if (window)
        window->setModalState(false);
    destroyWindow(window);
    destroyWindow(layout);
}

void showPicture(CEGUI::Window* window, const std::string& image, float endFraction)
{
    // Sizing comes first because it also loads the imageset and checks that the image exists; the
    // property is set only after that.
    sizeToPicture(window, image, endFraction);
    window->setProperty("Image", image);
}

void sizeToPicture(CEGUI::Window* window, const std::string& image, float endFraction)
{
    requireImagesetOf(image);
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (!images.isDefined(image))
        throw GameError("The GUI image \"" + image + "\" shown on \"" + utf8Text(window->getNamePath()) +
                        "\" is not defined by its imageset");
    const CEGUI::Sizef picture = images.get(image).getRenderedSize();
    const CEGUI::Sizef screen = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    const CEGUI::Sizef parent = window->getParentPixelSize();
    // The pictures are drawn for the 1024 x 768 screen the layouts were made on: on a smaller
    // screen they shrink with the layout around them, so that a title stays on its band and on
    // the screen.
    const float shrink = std::min({1.0f, screen.d_width / 1024.0f, screen.d_height / 768.0f});
    const PicturePlacement place =
        placePicture(picture.d_width * shrink, picture.d_height * shrink, screen.d_width, screen.d_height,
                     endFraction, parent.d_width / screen.d_width, parent.d_height / screen.d_height);
    // Sizes are given as shares of the parent, not in pixels, which is why the parent's share of
    // the screen goes into placePicture.
    window->setSize(CEGUI::USize(CEGUI::UDim(place.relWidth, 0), CEGUI::UDim(place.relHeight, 0)));
    // kKeepPlace leaves the horizontal position as the layout set it. The vertical position is not
    // touched in either case.
    if (endFraction != kKeepPlace)
        window->setXPosition(CEGUI::UDim(place.relX, 0));
}

// The button takes the size of the normal image in all its states. Only the normal image's
// imageset is loaded here, so the select image must come from the same set or from one already
// loaded.
void showImageButton(CEGUI::Window* button, const std::string& normalImage, const std::string& selectImage,
                     float endFraction)
{
    sizeToPicture(button, normalImage, endFraction);
    button->setProperty("NormalImage", normalImage);
    button->setProperty("DisabledImage", normalImage);
    button->setProperty("HoverImage", selectImage);
    button->setProperty("PushedImage", selectImage);
}

// Meant to be asked once per frame. After a request the first call returns false and only arms the
// action, the second returns true, and later calls return false until the next request. That
// leaves one frame to be drawn before the action runs.
bool SecondFrameAction::due()
{
    switch (state)
    {
    case State::RunThisFrame:
        state = State::Idle;
        return true;
    case State::Requested:
        state = State::RunThisFrame;
        break;
    case State::Idle:
        break;
    }
    return false;
}

namespace
{
// A static text's own measure of its formatted text ("HorzExtent", "VertExtent"); 0 for a window
// whose look does not give it.
float textExtent(const CEGUI::Window& window, const char* property)
{
    if (!window.isPropertyPresent(property))
        return 0.0f;
    return CEGUI::PropertyHelper<float>::fromString(window.getProperty(property));
}
} // namespace

// Tries the fonts in the given order, each first on one line and then wrapped, and stops at the
// first that fits the window. When none fits, the last font stays, wrapped. A window that reports
// no extents counts as fitting, so it gets the first font on one line.
void setFittedText(CEGUI::Window* window, const CEGUI::String& text, std::initializer_list<const char*> fonts)
{
    window->setText(text);
    // The window's alignment stays; only whether its lines wrap changes.
    const std::string formatting =
        window->isPropertyPresent("HorzFormatting") ? window->getProperty("HorzFormatting").c_str() : "";
    // "Centre" is found in "HorzCentred" as well as in "WordWrapCentreAligned", so a second call
    // on the same window recognises what the first one left.
    const bool centred = formatting.find("Centre") != std::string::npos;
    const bool right = formatting.find("Right") != std::string::npos;
    const char* oneLine = centred ? "HorzCentred" : right ? "RightAligned" : "LeftAligned";
    const char* wrapped = centred ? "WordWrapCentreAligned"
                          : right ? "WordWrapRightAligned"
                                  : "WordWrapLeftAligned";
    const CEGUI::Sizef area = window->getPixelSize();
    const auto fits = [&]
    {
        return textExtent(*window, "HorzExtent") <= area.d_width &&
               textExtent(*window, "VertExtent") <= area.d_height;
    };
    for (const char* name : fonts)
    {
        window->setFont(name);
        // The extents depend on the current font and formatting, so both are set before fits
        // measures.
        window->setProperty("HorzFormatting", oneLine);
        if (fits())
            return;
        window->setProperty("HorzFormatting", wrapped);
        if (fits())
            return;
    }
}

bool noFadeRunning(const Services& services)
{
    return services.fader->isFinished();
}

namespace
{
// The GUI sends a click to whatever window lies under the pointer, and a screen pushed over
// another keeps the lower one's windows alive underneath (a comic over the map, options over the
// main menu). Pages and pictures let the mouse through, so without a cover a click on a screen
// with no button at that place reached a button of the screen below. Each paused screen gets one
// cover: an empty window over everything that is there when it is paused, under everything the
// screen above adds.
const char* const kCoverPrefix = "ScreenCover";

CEGUI::String coverName(int depth)
{
    return CEGUI::String(kCoverPrefix) + CEGUI::PropertyHelper<int>::toString(depth);
}

// The number of covers under the GUI root; the newest is coverName(count - 1).
int coverCount(const CEGUI::Window& root)
{
    int count = 0;
    // Counts upwards from 0 until a name is missing. With "ScreenCover0" and "ScreenCover1"
    // present the count is 2, which is also the number of the next cover. This relies on covers
    // being removed from the newest down.
    while (root.isChild(coverName(count)))
        ++count;
    return count;
}
} // namespace

void coverScreensBelow()
{
    CEGUI::Window* root = gui().getRootWindow();
    if (!root)
        return;
    CEGUI::Window* cover =
        CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", coverName(coverCount(*root)));
    cover->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    // With pass-through off the cover takes the click itself and does not hand it to the windows
    // beneath.
    cover->setMousePassThroughEnabled(false);
    root->addChild(cover);
    cover->moveToFront();
}

void uncoverTopScreen()
{
    CEGUI::Window* root = gui().getRootWindow();
    if (!root)
        return;
    const int count = coverCount(*root);
    if (count == 0)
        return;
    // Takes away only the newest cover, so screens paused further down stay covered. Without a
    // cover this is a no-op.
    CEGUI::Window* cover = root->getChild(coverName(count - 1));
    destroyWindow(cover);
}

// The hooks that are null are skipped. The fade starts last, once the windows are there; it
// advances only while something updates the fader, as ScreenFrameListener does each frame, so a
// screen with a fader hook normally needs a frame hook too.
CEGUI::Window* enterScreen(const Services& services, const Hooks& hooks, const std::string& layout)
{
    setInputListeners(services, hooks.mouse, hooks.key);
    if (hooks.language)
        addLanguageListener(services, hooks.language);
    setMenuCursorAndFont();
    CEGUI::Window* root = loadLayout(layout);
    if (hooks.frame)
        addFrameListener(hooks.frame);
    if (hooks.fader)
        services.fader->fadeIn(hooks.fader, 0);
    return root;
}

void exitScreen(const Services& services, const Hooks& hooks, CEGUI::Window*& root)
{
    setInputListeners(services, nullptr, nullptr);
    // The language listener goes before the windows do, so no language change can reach a screen
    // whose windows are destroyed.
    if (hooks.language)
        removeLanguageListener(services, hooks.language);
    destroyWindow(root);
    if (hooks.frame)
        removeFrameListener(hooks.frame);
}

// The windows stay alive under a cover; only the given hooks are let go. resumeScreen must get the
// same hooks, or a listener would be added twice or left out.
void pauseScreen(const Services& services, const Hooks& hooks)
{
    coverScreensBelow();
    setInputListeners(services, nullptr, nullptr);
    if (hooks.language)
        removeLanguageListener(services, hooks.language);
    if (hooks.frame)
        removeFrameListener(hooks.frame);
}

void resumeScreen(const Services& services, const Hooks& hooks)
{
    uncoverTopScreen();
    setInputListeners(services, hooks.mouse, hooks.key);
    if (hooks.language)
        addLanguageListener(services, hooks.language);
    if (hooks.frame)
        addFrameListener(hooks.frame);
    // The screen above may have changed the cursor or the default font, so both are set again.
    setMenuCursorAndFont();
}

} // namespace Screen

bool ScreenMouseListener::mouseMoved(const OIS::MouseEvent& evt)
{
    // Movement is passed on even during a fade, so the cursor keeps following the mouse; only the
    // buttons are held back.
    CEGUI::System::getSingleton().getDefaultGUIContext().injectMouseMove(evt.state.X.rel, evt.state.Y.rel);
    return true;
}

bool ScreenMouseListener::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    if (fader->isFinished())
        Screen::gui().injectMouseButtonDown(Screen::guiButton(id));
    return true;
}

bool ScreenMouseListener::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    if (fader->isFinished())
        Screen::gui().injectMouseButtonUp(Screen::guiButton(id));
    return true;
}

bool ScreenFrameListener::frameStarted(const Ogre::FrameEvent& evt)
{
    // Ogre gives the time in seconds. Returning true from this and frameEnded keeps its render
    // loop going; false would end it.
    fader->update(evt.timeSinceLastFrame);
    return true;
}

bool ScreenFrameListener::frameEnded(const Ogre::FrameEvent& evt)
{
    return true;
}

} // namespace Tarvek
