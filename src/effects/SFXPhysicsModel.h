// A "physics_mesh" piece: debris on a physics body that sleeps until the piece starts, is
// then pushed away from the effect's origin (within 90 degrees of the outward direction)
// and tumbles; the body goes when the piece ends.
#pragma once
#include "effects/SFXItem.h"

namespace Tarvek
{

namespace Physics
{
class Body;
class Scene;
} // namespace Physics

struct SFXPhysicsModel : SFXItem
{
    SFXPhysicsModel(const SFXItemDef& definition, Ogre::SceneManager& sceneManager,
                    Physics::Scene& physicsScene, const std::string& name, const Ogre::Vector3& position,
                    const Ogre::Quaternion& orientation, Ogre::SceneNode* parentNode);
    ~SFXPhysicsModel() override;
    void start(float effectTime) override;
    void update(float dt) override;

    Ogre::SceneManager* sceneManager;
    Physics::Scene* physicsScene;
    std::string name;
    Ogre::Entity* entity = nullptr;
    Ogre::AnimationState* animation = nullptr;
    Physics::Body* body = nullptr; // null once the piece has ended
    Ogre::Vector3 origin;
    bool pushed = false;
};

} // namespace Tarvek
