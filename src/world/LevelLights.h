// The lights a level's "lights.xml" places in the scene: created when the level loads, read
// again on request (a tuning aid), destroyed when the level's run ends. Owned by the Level.
#pragma once
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre
{
class Light;
class SceneManager;
} // namespace Ogre

namespace Tarvek
{

class LevelLights
{
public:
    // Without a scene manager nothing can be created.
    explicit LevelLights(Ogre::SceneManager* sceneManager) : mSceneManager(sceneManager) {}
    ~LevelLights() { destroy(); }
    LevelLights(const LevelLights&) = delete;
    LevelLights& operator=(const LevelLights&) = delete;

    // Lights cast shadows only when this is on and the file asks for it (a configuration choice).
    void setCastShadows(bool cast) { mCastShadows = cast; }

    // Creates every light of the file; an unreadable file or a malformed light throws with
    // the file (and the light) named.
    void create(const std::string& file);
    // Applies the file again to the lights of the same names.
    void reload(const std::string& file);
    void destroy();

    const std::vector<Ogre::Light*>& getLights() const { return mLights; }

private:
    void apply(const TiXmlElement& root, const std::string& file, bool create);

    Ogre::SceneManager* mSceneManager;
    bool mCastShadows = false;
    std::vector<Ogre::Light*> mLights;
};

} // namespace Tarvek
