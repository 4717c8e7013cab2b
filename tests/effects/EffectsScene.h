// A headless Ogre scene for the effects tests: particles (HeadlessOgre.h), the
// "PointGravity" affector, the auto-name counter, a texture-less particle material and
// particle templates made in code, and frames driven through Ogre's controllers.
#pragma once
#include "core/AutoIncrement.h"
#include "core/LevelContext.h"
#include "effects/PointGravityAffector.h"
#include "HeadlessOgre.h"
#include <Ogre.h>
#include <memory>

namespace TestSupport
{

class EffectsScene
{
public:
    // codeTemplates: the test templates, among them a stand-in "absorbe_cyber_energy".
    explicit EffectsScene(bool codeTemplates = true)
    {
        context.provide(names);
        context.provide(*mOgre.sceneManager);
        Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(mGravity.get());
        // Particle materials need a texture unit 0 (its animation is reset on creation).
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("Test/Particle", "General");
        material->getTechnique(0)->getPass(0)->createTextureUnitState();
        if (!codeTemplates)
            return;
        makeTemplate("test_burst", 200.0f, 2.0f, 50.0f);
        makeTemplate("test_other", 100.0f, 2.0f, 50.0f);
        makeTemplate("absorbe_cyber_energy", 100.0f, 3.0f, 100.0f);
    }
    ~EffectsScene()
    {
        // Systems go before the affector factory their affectors came from.
        mOgre.sceneManager->clearScene();
        mOgre.sceneManager->destroyAllParticleSystems();
    }

    Ogre::SceneManager& scene() { return *mOgre.sceneManager; }

    // One point emitter shooting up at `velocity` with `rate` particles a second.
    static void makeTemplate(const std::string& name, float rate, float life, float velocity)
    {
        Ogre::ParticleSystem* system =
            Ogre::ParticleSystemManager::getSingleton().createTemplate(name, "General");
        system->setMaterialName("Test/Particle");
        system->setParticleQuota(2000);
        Ogre::ParticleEmitter* emitter = system->addEmitter("Point");
        emitter->setEmissionRate(rate);
        emitter->setTimeToLive(life);
        emitter->setParticleVelocity(velocity);
        emitter->setDirection(Ogre::Vector3::UNIT_Y);
        emitter->setAngle(Ogre::Degree(20));
    }

    // One frame of `dt` seconds as the game runs it: Ogre's frame time (scaled by the
    // controllers' time factor) advances particle systems.
    void frame(float dt)
    {
        Ogre::FrameEvent event;
        event.timeSinceLastEvent = dt;
        event.timeSinceLastFrame = dt;
        Ogre::Root& root = Ogre::Root::getSingleton();
        root._fireFrameStarted(event);
        root._fireFrameRenderingQueued(event);
        root._fireFrameEnded(event);
        Ogre::ControllerManager::getSingleton().updateAllControllers();
    }

private:
    std::unique_ptr<Ogre::PointGravityAffectorFactory> mGravity =
        std::make_unique<Ogre::PointGravityAffectorFactory>();
    HeadlessOgre mOgre{HeadlessOgre::Particles::Yes};

public:
    // The level's auto-name counter the effects are named from, and what the effect managers
    // under test reach of a level (a test lists the managers it makes).
    Tarvek::AutoIncrement names;
    Tarvek::LevelContext context;
};

} // namespace TestSupport
