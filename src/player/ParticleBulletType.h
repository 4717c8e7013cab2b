// Bullets drawn as particles: one Ogre particle system per type (named after the type, made
// from the template named by "particleSystem") carries every bullet of the type, each as one
// particle started by the template's first emitter. The only type with impact effects per
// surface material ("collision_effects").
#pragma once
#include "player/Bullet.h"
#include <unordered_map>

namespace Ogre
{
class Particle;
class ParticleSystem;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class ParticleBulletType : public BulletType
{
public:
    ParticleBulletType(std::string name, Ogre::SceneManager& sceneManager);
    ~ParticleBulletType() override;

    // "particleSystem", the flight keys, "orientCollisionFX", "defaultCollisionFX", the
    // explosion keys, then every "effect" of "collision_effects" ("material", "sfx", "useDefault").
    void deserialize(const TiXmlElement& element) override;
    std::unique_ptr<BulletType> clone(const std::string& name) const override;
    std::unique_ptr<Bullet> createBullet(const Ogre::Vector3& position,
                                         const Ogre::Vector3& direction) override;
    void updateBullet(const Bullet& bullet) override;
    void destroyBullet(const Bullet& bullet) override;

    Ogre::ParticleSystem* getParticleSystem() const { return mSystem; }

private:
    Ogre::SceneManager* mSceneManager;
    Ogre::ParticleSystem* mSystem = nullptr;
    Ogre::SceneNode* mNode = nullptr;
    // A bullet without a particle (the system's quota was full) flies unseen.
    std::unordered_map<const Bullet*, Ogre::Particle*> mParticles;
};

} // namespace Tarvek
