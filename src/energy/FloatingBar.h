// Fill bars floating over CE receivers: two pictures on the in-game GUI sheet (a background
// and a front that shrinks toward its centre as the fill drops), kept at the screen point of
// a scene node plus an offset. The FloatingBarManager is owned by the in-game state while a
// level runs and owns every bar by name; receivers remove their own bar when they go, and the
// level's unload clears what is left.
#pragma once
#include "core/Singleton.h"

#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <string>

namespace CEGUI
{
class Window;
}

namespace Ogre
{
class Camera;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class FloatingBar
{
public:
    // The bar's share of the screen.
    static constexpr float kWidth = 0.040039063f;
    static constexpr float kHeight = 0.010416667f;

    // Windows name + "Back" (background, added to sheet) and name (front, its child); without
    // a sheet the bar keeps its state and shows nothing. A new bar is hidden.
    FloatingBar(const std::string& name, CEGUI::Window* sheet, const std::string& backImage,
                const std::string& frontImage, Ogre::SceneNode* node, const Ogre::Vector3& offset);
    ~FloatingBar();
    FloatingBar(const FloatingBar&) = delete;
    FloatingBar& operator=(const FloatingBar&) = delete;

    // p from 0 (empty) to 1 (full); values outside are held to that range.
    void setProgress(float p);
    float getProgress() const { return mProgress; }
    // Shown bars appear while their point lies in front of the camera.
    void setVisible(bool visible);
    bool isVisible() const { return mVisible; }
    // Whether the background window shows now (shown, and in front of the camera).
    bool isOnScreen() const { return mOnScreen; }
    // Puts the bar over its point, given the camera's view and projection; hides it while the
    // point is behind the camera.
    void place(const Ogre::Affine3& view, const Ogre::Matrix4& projection);
    // Relative screen position of the bar's top left corner, from the last place().
    const Ogre::Vector2& getScreenPosition() const { return mScreenPosition; }

    const std::string& getName() const { return mName; }
    Ogre::SceneNode* getNode() const { return mNode; }
    const Ogre::Vector3& getOffset() const { return mOffset; }

private:
    void showWindows(bool shown);

    std::string mName;
    Ogre::SceneNode* mNode;
    Ogre::Vector3 mOffset;
    CEGUI::Window* mBack = nullptr;
    CEGUI::Window* mFront = nullptr;
    float mProgress = 0.0f;
    bool mVisible = false;
    bool mOnScreen = false;
    Ogre::Vector2 mScreenPosition = Ogre::Vector2::ZERO;
};

class FloatingBarManager : public Singleton<FloatingBarManager>
{
public:
    // Bars go on sheet; a null sheet makes bars without windows (no GUI: tests, benchmarks).
    explicit FloatingBarManager(CEGUI::Window* sheet);
    ~FloatingBarManager();

    // A new hidden bar; a name in use throws.
    FloatingBar& create(const std::string& name, const std::string& backImage, const std::string& frontImage,
                        Ogre::SceneNode* node, const Ogre::Vector3& offset);
    // An unknown name throws "\"<name>\" doesn't exist".
    FloatingBar& get(const std::string& name) const;
    bool exists(const std::string& name) const { return mBars.count(name) != 0; }
    // Destroys the bar and its windows; nothing for an unknown name.
    void remove(const std::string& name);
    // Every bar (the level is unloaded).
    void clear();
    // Once a frame: every shown bar follows its point on the camera's screen.
    void update(const Ogre::Camera& camera);
    size_t size() const { return mBars.size(); }

private:
    CEGUI::Window* mSheet;
    std::map<std::string, std::unique_ptr<FloatingBar>> mBars;
};

} // namespace Tarvek
