// Ogre without a window for tests: a root with no configuration, software hardware
// buffers, initialised materials and one generic scene manager. Meshes made in code
// (MeshManager::createPlane, createManual) can then be shown by entities.
#pragma once
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <memory>

namespace TestSupport
{

class HeadlessOgre
{
public:
    HeadlessOgre()
    {
        // A silent default log, so the root does not write Ogre.log or echo to the console.
        mLog = std::make_unique<Ogre::LogManager>();
        mLog->createLog("", true, false, true);
        mRoot = std::make_unique<Ogre::Root>("", "", "");
        mBuffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        mScene = mRoot->createSceneManager();
    }
    ~HeadlessOgre()
    {
        mRoot->destroySceneManager(mScene);
        Ogre::MeshManager::getSingleton().removeAll();
        mBuffers.reset();
        mRoot.reset();
        mLog.reset();
    }

    Ogre::SceneManager& scene() { return *mScene; }

private:
    std::unique_ptr<Ogre::LogManager> mLog;
    std::unique_ptr<Ogre::Root> mRoot;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> mBuffers;
    Ogre::SceneManager* mScene = nullptr;
};

} // namespace TestSupport
