// The physics world: the scenes, the shape cache, the collision configuration the scenes
// share and the driver of the steps.
//
// Owned by Game for the whole run; reachable through World::getSingleton(). Given an Ogre
// root it steps every scene once per rendered frame in frameEnded with that frame's time,
// after the frame's updates (frameStarted) have run; without one, simulate(dt) is called by
// hand (tests, tools). Around each step it tells its StepListener (not owned).
// connectDebugger keeps the remote-debugger setting of the configuration but connects to
// nothing: there is no remote debugger for this layer.
#pragma once
#include "core/Singleton.h"
#include "physics/Scene.h"
#include "physics/Shape.h"
#include <OgreFrameListener.h>
#include <map>
#include <memory>
#include <string>

namespace Ogre
{
class Root;
class SceneManager;
} // namespace Ogre

class btCollisionConfiguration;

namespace Tarvek::Physics
{

// Told before and after each step of all scenes.
class StepListener
{
public:
    virtual ~StepListener() = default;
    virtual void beforeStep() {}
    virtual void afterStep() {}
};

class World : public Singleton<World>, public Ogre::FrameListener
{
public:
    explicit World(Ogre::Root* root = nullptr);
    ~World() override;

    // A new scene; an existing name throws GameError.
    Scene* createScene(const std::string& name, Ogre::SceneManager* sceneManager, const std::string& params);
    void destroyScene(const std::string& name);
    void destroyAllScenes();
    // The scene of that name, or null.
    Scene* getScene(const std::string& name) const;

    void setStepListener(StepListener* listener) { mListener = listener; }
    StepListener* getStepListener() const { return mListener; }
    void connectDebugger(const std::string& host, int port) {}

    // One step of every scene, between the listener's two calls.
    void simulate(float dt);
    MeshShapeCache& getShapeCache() { return mShapeCache; }
    // The collision algorithms and the pools of contacts and algorithms every scene uses: made
    // once, as the pools are megabytes that a scene made for each level would allocate again.
    btCollisionConfiguration& getCollisionConfiguration() { return *mCollisionConfiguration; }

    bool frameEnded(const Ogre::FrameEvent& event) override;

private:
    Ogre::Root* mRoot;
    // Declared before the scenes, which use it until they go.
    std::unique_ptr<btCollisionConfiguration> mCollisionConfiguration;
    std::map<std::string, std::unique_ptr<Scene>> mScenes;
    StepListener* mListener = nullptr;
    MeshShapeCache mShapeCache;
};

} // namespace Tarvek::Physics
