// Bullets drawn as meshes (rockets, plasma balls): a pool of entities, each on its own scene
// node named "<type>_projectile_<n>", reused by later bullets instead of being destroyed.
// Impacts always show the default effect (no "collision_effects").
#pragma once
#include "player/Bullet.h"
#include <unordered_map>
#include <vector>

namespace Ogre
{
class AnimationState;
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class ProjectileBulletType : public BulletType
{
public:
    struct Visual
    {
        Ogre::Entity* entity = nullptr;
        Ogre::SceneNode* node = nullptr;
        Ogre::AnimationState* animation = nullptr; // none without "animationName"
        bool inUse = false;
    };

    ProjectileBulletType(std::string name, Ogre::SceneManager& sceneManager);
    ~ProjectileBulletType() override;

    // "meshName", "animationName" (may be empty), the flight keys, "defaultCollisionFX" and the
    // explosion keys.
    void deserialize(const TiXmlElement& element) override;
    std::unique_ptr<BulletType> clone(const std::string& name) const override;
    std::unique_ptr<Bullet> createBullet(const Ogre::Vector3& position,
                                         const Ogre::Vector3& direction) override;
    // A bullet this type did not create throws GameError.
    void updateBullet(const Bullet& bullet) override;
    void destroyBullet(const Bullet& bullet) override;

    const std::vector<Visual>& getPool() const { return mPool; }

private:
    Visual& freeVisual();

    Ogre::SceneManager* mSceneManager;
    std::string mMeshName;
    std::string mAnimationName;
    std::vector<Visual> mPool;
    std::unordered_map<const Bullet*, size_t> mInFlight; // bullet -> pool index
};

} // namespace Tarvek
