// What the CE powers act on in the running level: the enemies an EMP wave stuns; the enemies,
// standing breakable structures and enemy generators and the breakable objects a destruction
// wave destroys; the player a heal restores. Owned by LevelWorld beside the powers; it looks the level up
// when asked.
#pragma once
#include "energy/CEPower.h"

namespace Tarvek
{

class LevelPowerTargets : public IPowerTargets
{
public:
    void findTargets(WaveKind kind, const Ogre::Vector3& centre, float radius,
                     std::vector<GameObject*>& out) override;
    void strike(WaveKind kind, GameObject& target) override;
    void healPlayer(int percent) override;
};

} // namespace Tarvek
