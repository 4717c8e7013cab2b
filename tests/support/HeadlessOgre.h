// Ogre without a window, for tests and benchmarks: a quiet log (nothing on the console or on
// disk), a root with no configuration, software hardware buffers, initialised materials and
// one generic scene manager. Meshes made in code can then be shown by entities. With
// particles, also what Root::initialise would give particle systems: the ParticleFX plug-in
// (emitters, affectors), its billboard renderer and the controllers they take their time
// from. Owned by the test or benchmark that makes it; one at a time.
#pragma once
#include <Ogre.h>
#include <memory>

namespace Ogre
{
class DefaultHardwareBufferManager;
}

namespace TestSupport
{

class HeadlessOgre
{
public:
    enum class Particles
    {
        No,
        Yes
    };

    explicit HeadlessOgre(Particles particles = Particles::No);
    ~HeadlessOgre();
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::ControllerManager> controllers; // with particles only
    Ogre::SceneManager* sceneManager = nullptr;
};

} // namespace TestSupport
