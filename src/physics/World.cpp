/*
 * Owns the physics scenes by name and steps them together. Ogre calls frameEnded after each
 * rendered frame, which hands the frame's time to simulate. That calls the listener, then every
 * scene, then the listener again.
 */
#include "physics/World.h"
#include "core/Error.h"
#include "core/FrameStats.h"
#include <OgreRoot.h>
#include <btBulletCollisionCommon.h>
#include <algorithm>

namespace Tarvek::Physics
{

World::World(Ogre::Root* root)
    : mRoot(root), mCollisionConfiguration(std::make_unique<btDefaultCollisionConfiguration>())
{
    if (mRoot)
        mRoot->addFrameListener(this);
}

World::~World()
{
    if (mRoot)
        mRoot->removeFrameListener(this);
    // Scenes go before the shape cache their actors share.
    destroyAllScenes();
}

Scene* World::createScene(const std::string& name, Ogre::SceneManager* sceneManager,
                          const std::string& params)
{
    if (mScenes.count(name))
        throw GameError("Physics scene \"" + name + "\" already exists");
    auto scene = std::make_unique<Scene>(name, *this, sceneManager, SceneParams::parse(params));
    Scene* result = scene.get();
    mScenes.emplace(name, std::move(scene));
    return result;
}

void World::destroyScene(const std::string& name)
{
    // Erasing deletes the scene, so pointers from createScene or getScene dangle afterwards; an
    // unknown name does nothing.
    mScenes.erase(name);
}

void World::destroyAllScenes()
{
    mScenes.clear();
}

Scene* World::getScene(const std::string& name) const
{
    auto found = mScenes.find(name);
    return found == mScenes.end() ? nullptr : found->second.get();
}

// none_of is also true for an empty map, so without scenes the listener is not called either.
void World::simulate(float dt)
{
    // No step, no step work around it, while every scene is paused.
    if (std::none_of(mScenes.begin(), mScenes.end(),
                     [](const auto& entry) { return !entry.second->isPaused(); }))
        return;
    if (mListener)
        mListener->beforeStep();
    for (auto& entry : mScenes)
        entry.second->simulate(dt);
    if (mListener)
        mListener->afterStep();
}

bool World::frameEnded(const Ogre::FrameEvent& event)
{
    StatsTimer timer(FrameStats::current().physicsMs);
    simulate(event.timeSinceLastFrame);
    // Returning false would end Ogre's rendering loop.
    return true;
}

} // namespace Tarvek::Physics
