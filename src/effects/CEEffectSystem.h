// The cyber-energy absorption streams: particle systems of the template
// "absorbe_cyber_energy" whose particles a PointGravity affector pulls into the player
// while the player absorbs energy.
//
// Owner: the level world, one CEEffectSystemManager per running level, updated every frame.
// It owns its streams.
#pragma once
#include "core/Singleton.h"
#include <OgreVector.h>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Ogre
{
class ParticleSystem;
class PointGravityAffector;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Tarvek
{

class AutoIncrement;

class CEEffectSystem
{
public:
    // A stream emitting at `position`, named "__CE_Effect_System__" + the next auto-name number.
    // Named from the level's auto-name counter `names`.
    CEEffectSystem(Ogre::SceneManager& sceneManager, AutoIncrement& names, const Ogre::Vector3& position);
    ~CEEffectSystem();
    CEEffectSystem(const CEEffectSystem&) = delete;
    CEEffectSystem& operator=(const CEEffectSystem&) = delete;

    // Ends emission; the stream dies once its last particle has arrived.
    void stopEmitting();
    // Points the pull at `target`; a stopping stream without particles is no longer alive.
    void update(const Ogre::Vector3& target);

    const std::string& getName() const { return mName; }
    Ogre::ParticleSystem* getSystem() const { return mSystem; }
    Ogre::PointGravityAffector* getAffector() const { return mAffector; }
    bool isStopping() const { return mStopping; }
    bool isAlive() const { return mAlive; }

private:
    Ogre::SceneManager* mSceneManager;
    std::string mName;
    Ogre::ParticleSystem* mSystem = nullptr;
    Ogre::PointGravityAffector* mAffector = nullptr;
    Ogre::SceneNode* mNode = nullptr;
    bool mStopping = false;
    bool mAlive = true;
};

class CEEffectSystemManager
{
public:
    CEEffectSystemManager(const CEEffectSystemManager&) = delete;
    CEEffectSystemManager& operator=(const CEEffectSystemManager&) = delete;
    // Where the streams flow to: the player's position (the in-game state gives the level's
    // lookup of "player", which fails with the level's message when there is none).
    using PlayerPosition = std::function<Ogre::Vector3()>;

    CEEffectSystemManager(Ogre::SceneManager& sceneManager, AutoIncrement& names,
                          PlayerPosition playerPosition);
    ~CEEffectSystemManager();

    // A new stream at `position` (absorption begins).
    CEEffectSystem& add(const Ogre::Vector3& position);
    // Aims every live stream 150 above the player and destroys the dead ones.
    void update(float dt);

    const std::list<std::unique_ptr<CEEffectSystem>>& getSystems() const { return mSystems; }

private:
    Ogre::SceneManager* mSceneManager;
    AutoIncrement* mNames;
    PlayerPosition mPlayerPosition;
    std::list<std::unique_ptr<CEEffectSystem>> mSystems;
};

} // namespace Tarvek
