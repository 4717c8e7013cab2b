/*
 * Keeps a pair of CEGUI windows centred over a point near a scene node. Once a frame the manager
 * reads the camera's matrices and hands them to each bar, which projects its point and moves its
 * background window; the front follows as its child. The owner's wish to show a bar (mVisible) is
 * kept apart from what the screen shows now (mOnScreen), so a bar can leave the view and come back
 * by itself.
 */
#include "energy/FloatingBar.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace Tarvek
{

namespace
{

const char* const kImageset = "TarvekIngame/";

CEGUI::Window* makeImage(const std::string& name, const std::string& image)
{
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow("TarvekLook/StaticImage", name);
    window->setProperty("FrameEnabled", "false");
    window->setProperty("BackgroundEnabled", "false");
    window->setProperty("Image", kImageset + image);
    // A bar never takes the mouse from the aim.
    window->setMousePassThroughEnabled(true);
    return window;
}

} // namespace

// The node is kept as a plain pointer and read whenever a visible bar is placed, so the bar must
// be removed before its node is destroyed.
FloatingBar::FloatingBar(const std::string& name, CEGUI::Window* sheet, const std::string& backImage,
                         const std::string& frontImage, Ogre::SceneNode* node, const Ogre::Vector3& offset)
    : mName(name), mNode(node), mOffset(offset)
{
    if (!sheet)
        return;
    mBack = makeImage(name + "Back", backImage);
    mBack->setSize(CEGUI::USize(CEGUI::UDim(kWidth, 0), CEGUI::UDim(kHeight, 0)));
    mBack->setVisible(false);
    mFront = makeImage(name, frontImage);
    mBack->addChild(mFront);
    sheet->addChild(mBack);
    // Runs after the front window exists, so the empty fill reaches its size as well as mProgress.
    setProgress(0.0f);
}

FloatingBar::~FloatingBar()
{
    // Destroying the background takes its child with it.
    if (mBack)
        CEGUI::WindowManager::getSingleton().destroyWindow(mBack);
}

void FloatingBar::setProgress(float p)
{
    mProgress = std::min(1.0f, std::max(0.0f, p));
    if (!mFront)
        return;
    mFront->setSize(CEGUI::USize(CEGUI::UDim(mProgress, 0), CEGUI::UDim(1, 0)));
    // Half of the missing width goes to the left, which keeps the front centred: a progress of 0.5
    // gives a width of 0.5 starting at 0.25.
    mFront->setPosition(CEGUI::UVector2(CEGUI::UDim((1.0f - mProgress) * 0.5f, 0), CEGUI::UDim(0, 0)));
}

void FloatingBar::setVisible(bool visible)
{
    mVisible = visible;
    // Hiding acts at once, but showing waits for the next place(), as the last position may be
    // stale.
    if (!visible)
        showWindows(false);
}

void FloatingBar::showWindows(bool shown)
{
    if (mOnScreen == shown)
        return;
    mOnScreen = shown;
    if (mBack)
        mBack->setVisible(shown);
}

void FloatingBar::place(const Ogre::Affine3& view, const Ogre::Matrix4& projection)
{
    if (!mVisible || !mNode)
        return;
    const Ogre::Vector3 eye = view * (mNode->_getDerivedPosition() + mOffset);
    // The camera looks down its -Z: a point at or behind its plane has no place on the screen.
    if (eye.z >= 0.0f)
    {
        showWindows(false);
        return;
    }
    // Ogre divides by w in this product, so a point in view has x and y from -1 to 1.
    const Ogre::Vector3 clip = projection * eye;
    // Maps -1..1 to 0..1, then steps back half a bar to get the corner. The centre of the view
    // gives about 0.5 - 0.02 = 0.48. For y the sign turns, because the GUI counts downward.
    mScreenPosition.x = (clip.x * 0.5f + 0.5f) - kWidth * 0.5f;
    mScreenPosition.y = (0.5f - clip.y * 0.5f) - kHeight * 0.5f;
    if (mBack)
        mBack->setPosition(
            CEGUI::UVector2(CEGUI::UDim(mScreenPosition.x, 0), CEGUI::UDim(mScreenPosition.y, 0)));
    showWindows(true);
}

// ---------------------------------------------------------------------------------------

FloatingBarManager::FloatingBarManager(CEGUI::Window* sheet) : mSheet(sheet) {}

FloatingBarManager::~FloatingBarManager() = default;

FloatingBar& FloatingBarManager::create(const std::string& name, const std::string& backImage,
                                        const std::string& frontImage, Ogre::SceneNode* node,
                                        const Ogre::Vector3& offset)
{
    // Checked before the bar is built, since its constructor already adds windows to the sheet.
    if (exists(name))
        throw GameError("A floating bar \"" + name + "\" exists already");
    auto bar = std::make_unique<FloatingBar>(name, mSheet, backImage, frontImage, node, offset);
    // The bar stays at its heap address when the pointer moves into the map, so this reference
    // holds until remove() or clear().
    FloatingBar& made = *bar;
    mBars.emplace(name, std::move(bar));
    return made;
}

FloatingBar& FloatingBarManager::get(const std::string& name) const
{
    const auto found = mBars.find(name);
    if (found == mBars.end())
        throw GameError("\"" + name + "\" doesn't exist");
    return *found->second;
}

void FloatingBarManager::remove(const std::string& name)
{
    mBars.erase(name);
}

void FloatingBarManager::clear()
{
    mBars.clear();
}

void FloatingBarManager::update(const Ogre::Camera& camera)
{
    if (mBars.empty())
        return;
    const Ogre::Affine3& view = camera.getViewMatrix();
    const Ogre::Matrix4& projection = camera.getProjectionMatrix();
    for (const auto& entry : mBars)
        entry.second->place(view, projection);
}

} // namespace Tarvek
