// What the CE powers act on in the running level: the enemies an EMP wave stuns; the enemies,
// standing breakable structures and enemy generators and the breakable objects a destruction
// wave destroys; the player a heal restores; the effects they play. Owned by LevelWorld beside
// the powers; it looks the level up in the level's context when asked.
#pragma once
#include "energy/CEPower.h"

namespace Tarvek
{

class LevelContext;

class LevelPowerTargets : public IPowerTargets
{
public:
    explicit LevelPowerTargets(const LevelContext& level) : mLevel(level) {}

    void findTargets(WaveKind kind, const Ogre::Vector3& centre, float radius,
                     std::vector<GameObject*>& out) override;
    void strike(WaveKind kind, GameObject& target) override;
    void healPlayer(int percent) override;
    void playEffect(const std::string& name, const Ogre::Vector3& position) override;

private:
    const LevelContext& mLevel;
};

} // namespace Tarvek
