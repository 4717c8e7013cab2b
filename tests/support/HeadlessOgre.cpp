/*
 * Builds and takes down an Ogre root with no window around it. The constructor makes the managers
 * by hand, each after those it needs, adds textures and particles on request and ends with a scene
 * manager. The destructor drops the scene manager and the meshes first, then releases the rest in
 * the reverse order.
 */
#include "HeadlessOgre.h"
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

namespace TestSupport
{

HeadlessOgre::HeadlessOgre(Particles particles, Textures withTextures)
{
    logs = std::make_unique<Ogre::LogManager>();
    logs->createLog("headless", true, false, true);
    root = std::make_unique<Ogre::Root>("", "", "");
    buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    if (withTextures == Textures::Yes)
    {
        textures = std::make_unique<Ogre::DefaultTextureManager>();
        // Textures read their pictures (sizes, formats) through the image codecs.
        root->loadPlugin(std::string(ZELVANE_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }
    Ogre::MaterialManager::getSingleton().initialise();
    if (particles == Particles::Yes)
    {
        controllers = std::make_unique<Ogre::ControllerManager>();
        root->loadPlugin(std::string(ZELVANE_OGRE_PLUGIN_DIR) + "/Plugin_ParticleFX");
        Ogre::ParticleSystemManager::getSingleton()._initialise();
    }
    sceneManager = root->createSceneManager();
}

HeadlessOgre::~HeadlessOgre()
{
    // The root owns the scene manager and meshes hold hardware buffers, so both go while root and
    // buffers still exist.
    root->destroySceneManager(sceneManager);
    Ogre::MeshManager::getSingleton().removeAll();
    controllers.reset();
    textures.reset();
    buffers.reset();
    root.reset();
    logs.reset();
}

} // namespace TestSupport
