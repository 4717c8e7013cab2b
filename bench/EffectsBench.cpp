// A busy effects frame: 50 running special effects (particles, lights, sounds) and about
// 2000 live particles, some pulled by CE streams. Measures the three effect managers'
// updates only (no rendering). Goal: under 1 ms per frame.
#include "core/LevelContext.h"
#include "core/AutoIncrement.h"
#include "effects/CEEffectSystem.h"
#include "effects/DynamicLight.h"
#include "effects/ParticleFX.h"
#include "effects/PointGravityAffector.h"
#include "effects/SpecialEffectLibrary.h"
#include "effects/SpecialEffectManager.h"
#include "HeadlessOgre.h"
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace
{

// Times one update of the effect, particle and stream managers once their particle systems have
// filled up. Particle templates and two small XML files are prepared first, because the libraries
// read the files when they are built and the effects refer to templates and lights by name. Fifty
// effects and four streams are then started and run for 120 untimed frames, after which the
// particles are counted and the timed loop begins. The teardown order matters: managers first,
// then the scene manager, then Ogre, then the affector factory.
void makeTemplate(const std::string& name, float rate, float life)
{
    Ogre::ParticleSystem* system =
        Ogre::ParticleSystemManager::getSingleton().createTemplate(name, "General");
    system->setMaterialName("Bench/Particle");
    // The number of live particles settles at rate × life, 10 × 2 = 20 for the templates below, so
    // the quota of 1000 never cuts the emission short.
    system->setParticleQuota(1000);
    Ogre::ParticleEmitter* emitter = system->addEmitter("Point");
    emitter->setEmissionRate(rate);
    emitter->setTimeToLive(life);
    emitter->setParticleVelocity(100);
    emitter->setAngle(Ogre::Degree(60));
}

void BM_EffectManagersUpdate(benchmark::State& state)
{
    // Held by pointer so it can be released by hand at the end. Locals are destroyed in reverse
    // order, which would free the factory while the particle system manager still had its address.
    auto ogre = std::make_unique<TestSupport::HeadlessOgre>(TestSupport::HeadlessOgre::Particles::Yes);
    auto gravity = std::make_unique<Ogre::PointGravityAffectorFactory>();
    Ogre::ParticleSystemManager::getSingleton().addAffectorFactory(gravity.get());
    Ogre::MaterialManager::getSingleton()
        .create("Bench/Particle", "General")
        ->getTechnique(0)
        ->getPass(0)
        ->createTextureUnitState();
    // 50 endless effects x 2 systems x ~20 particles = ~2000 particles.
    makeTemplate("bench_glow", 10, 2);
    makeTemplate("bench_sparks", 10, 2);
    makeTemplate("absorbe_cyber_energy", 10, 2);
    Ogre::SceneManager* scene = ogre->root->createSceneManager();

    // The folder name is fixed: a folder left by an interrupted run is reused and its two files
    // are overwritten.
    const std::string folder = (std::filesystem::temp_directory_path() / "zelvane_bench_effects").string();
    std::filesystem::create_directories(folder);
    // Each temporary stream closes at its semicolon, so both files are complete when the libraries
    // read them.
    std::ofstream(folder + "/lights.xml") << R"(<l><light name="glow" type="omni" castShadows="false">
        <animation start_time="0" life_time="100"><key_frame time="0" diffuse="1 1 1 1"/>
        <key_frame time="1000" diffuse="0 0 0 1"/></animation></light></l>)";
    // The names tie the pieces together: the template values must match the makeTemplate calls
    // above, "glow" the light in lights.xml, and "busy" the play call below.
    std::ofstream(folder + "/effects.xml") << R"(<e><special_effect name="busy" lifeTime="-1">
        <item type="particle_system"><property_set><property name="startTime" value="0"/>
          <property name="lifeTime" value="-1"/><property name="particleSystemTemplate" value="bench_glow"/></property_set></item>
        <item type="particle_system"><property_set><property name="startTime" value="0"/>
          <property name="lifeTime" value="-1"/><property name="particleSystemTemplate" value="bench_sparks"/></property_set></item>
        <item type="light"><property_set><property name="startTime" value="0"/>
          <property name="lifeTime" value="-1"/><property name="lightName" value="glow"/></property_set></item>
        <item type="sound"><property_set><property name="startTime" value="0.5"/>
          <property name="lifeTime" value="0.1"/><property name="soundName" value="none"/></property_set></item>
        </special_effect></e>)";
    {
        Tarvek::AutoIncrement names;
        Tarvek::DynamicLightLibrary lightLibrary(folder + "/lights.xml");
        Tarvek::SpecialEffectLibrary effectLibrary(folder + "/effects.xml");
        Tarvek::LevelContext level{names, lightLibrary, effectLibrary};
        // The light manager needs the context to be built, so it can only be provided to it
        // afterwards. Both provide calls come before the first effect is played.
        Tarvek::DynamicLightManager lights(*scene, level);
        Tarvek::ParticleFXManager particles(*scene, names);
        // The function answers the origin each time, so the streams have a fixed point to work
        // with instead of a moving one.
        Tarvek::CEEffectSystemManager streams(*scene, names, [] { return Ogre::Vector3(0, 0, 0); });
        Tarvek::SpecialEffectManager effects(*scene, nullptr, level);
        level.provide(lights);
        level.provide(particles);
        // The frame of the effects alone: their sound pieces play nothing.
        effects.setSoundPlayer([](const std::string&, const Ogre::Vector3&) {});
        // Ten effects to a row, 200 apart. The division is done in whole numbers before the cast,
        // so effect 23 stands at x 600, z 400.
        for (int i = 0; i < 50; ++i)
            effects.play("busy", Ogre::Vector3(float(i % 10) * 200.0f, 0, float(i / 10) * 200.0f));
        for (int i = 0; i < 4; ++i)
            streams.add(Ogre::Vector3(1000.0f + float(i) * 300.0f, 0, 0));
        // Fill the systems: about two seconds of emission.
        const float dt = 1.0f / 60.0f;
        // 120 frames of 1/60 s equal the particles' life of 2 s, so by the end new particles
        // replace the dying ones and the number is steady.
        for (int frame = 0; frame < 120; ++frame)
        {
            effects.update(dt);
            particles.update(dt);
            streams.update(dt);
            // Nothing is rendered here, so the particle systems have to be moved on by hand;
            // without this they would stay empty. The lookup by type finds the systems of all the
            // managers in this scene.
            for (auto& [name, system] : scene->getMovableObjects("ParticleSystem"))
                static_cast<Ogre::ParticleSystem*>(system)->_update(dt);
        }
        // Counted before the timed loop, so the counter shows the load the measurement starts with
        // and the counting costs it nothing.
        size_t live = 0;
        for (auto& [name, system] : scene->getMovableObjects("ParticleSystem"))
            live += static_cast<Ogre::ParticleSystem*>(system)->getNumParticles();
        state.counters["particles"] = double(live);
        state.counters["effects"] = double(effects.getRunning().size());

        // The _update calls of the warm-up are left out here, which keeps Ogre's own particle
        // simulation out of the measured time.
        for (auto _ : state)
        {
            effects.update(dt);
            particles.update(dt);
            streams.update(dt);
        }
    }
    // The block above has ended, so the managers that refer to this scene manager are already
    // gone.
    ogre->root->destroySceneManager(scene);
    ogre.reset(); // before the affector factory
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EffectManagersUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
