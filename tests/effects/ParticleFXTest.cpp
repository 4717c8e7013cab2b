// Pooled particle effects, the PointGravity affector, the CE streams and pausing.
#include "EffectsScene.h"
#include "core/Error.h"
#include "effects/CEEffectSystem.h"
#include "effects/ParticleFX.h"
#include <OgreParticle.h>
#include <gtest/gtest.h>

using namespace Tarvek;

namespace
{

// The manager is declared after the world, so it is destroyed first, while the scene and the name
// counter it was given still exist. A fresh world for each test also restarts the counter, which
// is why the tests can expect names ending in 0 and 1.
class ParticleFXTest : public ::testing::Test
{
protected:
    TestSupport::EffectsScene world;
    ParticleFXManager manager{world.scene(), world.names};
};

TEST_F(ParticleFXTest, StoppedTimedEffectIsReusedNotRecreated)
{
    // The name is the template's name followed by the next number of the level's counter.
    ParticleFX& first = manager.spawn("test_burst", {1, 2, 3}, Ogre::Quaternion::IDENTITY, 0.5f);
    EXPECT_EQ(first.getName(), "test_burst0");
    EXPECT_EQ(first.getNode()->getPosition(), Ogre::Vector3(1, 2, 3));
    // The pool holds only a running effect: a second spawn makes a new one.
    ParticleFX& second = manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.5f);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.getName(), "test_burst1");

    // Two updates of 0.3 s make 0.6, past the duration of 0.5. After the first the effect is still
    // within its time.
    manager.update(0.3f);
    EXPECT_TRUE(first.isActive());
    manager.update(0.3f);
    ASSERT_FALSE(first.isActive());
    // Stopping hides the system and drops its particles, so nothing of the old burst shows up at
    // the new place when the effect is used again.
    EXPECT_FALSE(first.getSystem()->isVisible());
    EXPECT_EQ(first.getSystem()->getNumParticles(), 0u);

    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    ParticleFX& reused = manager.spawn("test_burst", {7, 8, 9}, turned, 0.5f);
    // Both effects have run out by now, since they were started together with the same duration.
    // The one made first is taken.
    EXPECT_EQ(&reused, &first);
    EXPECT_TRUE(reused.isActive());
    EXPECT_TRUE(reused.getSystem()->isVisible());
    EXPECT_TRUE(reused.getSystem()->getEmitter(0)->getEnabled());
    // The clock has to go back to 0 with the reuse. Left past 0.5, it would end the new run at the
    // next update.
    EXPECT_EQ(reused.getCurrentTime(), 0.0f);
    EXPECT_EQ(reused.getNode()->getPosition(), Ogre::Vector3(7, 8, 9));
    EXPECT_TRUE(reused.getNode()->getOrientation().equals(turned, Ogre::Degree(0.01f)));
    EXPECT_EQ(manager.getPool("test_burst").size(), 2u);
    // No new number was taken for the reuse.
    EXPECT_EQ(world.names.next(), 2);
}

// Any stopped effect is started again, for the duration of the spawn that takes it: a zero or
// endless one too (a beam switched on and off, or data with a zero time, made a new particle
// system each time and kept the old ones), and no effect keeps the duration it had before.
TEST_F(ParticleFXTest, AStoppedEffectIsReusedForTheNewSpawnsDuration)
{
    struct Case
    {
        float duration;
        bool activeAfterFirstUpdate;
    };
    ParticleFX* first = nullptr;
    // Endless and timed durations alternate so that a duration left over from the spawn before
    // would show: -1 kept in place of 0.05 would leave the effect running after 0.1 s, and 0.05
    // kept in place of -1 would end it.
    for (const Case c :
         {Case{0.0f, false}, Case{-1.0f, true}, Case{0.05f, false}, Case{-1.0f, true}, Case{0.5f, true}})
    {
        SCOPED_TRACE(c.duration);
        ParticleFX& effect =
            manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, c.duration);
        if (!first)
            first = &effect;
        EXPECT_EQ(&effect, first);
        EXPECT_EQ(effect.getDuration(), c.duration);
        manager.update(0.1f);
        EXPECT_EQ(effect.isActive(), c.activeAfterFirstUpdate);
        // Frees the effect for the next round. Without this an endless one would still be running,
        // the next spawn would make a second effect and the address check would fail.
        effect.stop();
    }
    EXPECT_EQ(manager.getPool("test_burst").size(), 1u);
}

// One running endless effect and one already stopped are both destroyed. Asking for the pools
// afterwards still works and gives empty ones. The reference to the timed effect is dead after
// clear, so the checks go through the scene by name.
TEST_F(ParticleFXTest, ClearDestroysEveryEffectAndKeepsThePools)
{
    manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, -1.0f);
    ParticleFX& timed = manager.spawn("test_other", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f);
    timed.stop();
    manager.clear();
    EXPECT_TRUE(manager.getPool("test_burst").empty());
    EXPECT_TRUE(manager.getPool("test_other").empty());
    EXPECT_FALSE(world.scene().hasParticleSystem("test_burst0"));
    // The counter is shared between templates, so the first effect of the second template has
    // number 1.
    EXPECT_FALSE(world.scene().hasSceneNode("test_other1"));
    EXPECT_EQ(world.scene().getRootSceneNode()->numChildren(), 0u);
}

// The position passed to spawn is relative to the parent: (0, 10, 0) under a holder at (100, 0, 0)
// ends up at (100, 10, 0) in the world. An unknown template makes Ogre throw, and the manager lets
// that exception through.
TEST_F(ParticleFXTest, EffectUnderAParentNodeFollowsIt)
{
    Ogre::SceneNode* holder = world.scene().getRootSceneNode()->createChildSceneNode("holder", {100, 0, 0});
    ParticleFX& effect = manager.spawn("test_burst", {0, 10, 0}, Ogre::Quaternion::IDENTITY, 1.0f, holder);
    EXPECT_EQ(effect.getNode()->getParent(), holder);
    EXPECT_EQ(effect.getNode()->_getDerivedPosition(), Ogre::Vector3(100, 10, 0));
    EXPECT_THROW(manager.spawn("no_such_template", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 1.0f),
                 Ogre::Exception);
}

TEST_F(ParticleFXTest, ReusedEffectIsOnTheNodeThatAskedForIt)
{
    // Two guns sharing one muzzle-flash template.
    Ogre::SceneNode* player =
        world.scene().getRootSceneNode()->createChildSceneNode("player_gun", {100, 0, 0});
    Ogre::SceneNode* enemy = world.scene().getRootSceneNode()->createChildSceneNode("enemy_gun", {0, 0, 500});
    ParticleFX& playerFlash =
        manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f, player);
    // 0.2 s outlasts the 0.1 s flash, so the player's effect is stopped and free just when the
    // enemy's gun asks for one of the same template.
    manager.update(0.2f);
    ASSERT_FALSE(playerFlash.isActive());

    ParticleFX& enemyFlash =
        manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f, enemy);
    // A free effect on another node must not be taken: it would flash at the player's gun, at
    // (100, 0, 0), although the enemy fired at (0, 0, 500).
    EXPECT_NE(&enemyFlash, &playerFlash);
    EXPECT_EQ(enemyFlash.getNode()->getParent(), enemy);
    EXPECT_EQ(enemyFlash.getNode()->_getDerivedPosition(), Ogre::Vector3(0, 0, 500));
    // Stops the enemy's flash as well, so both effects are free and each gun must now get its own
    // one back.
    manager.update(0.2f);

    for (Ogre::SceneNode* gun : {player, enemy})
    {
        ParticleFX& again =
            manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f, gun);
        EXPECT_EQ(&again, gun == player ? &playerFlash : &enemyFlash);
        EXPECT_EQ(again.getNode()->getParent(), gun);
        EXPECT_EQ(manager.getPool("test_burst", gun).size(), 1u);
    }
    // Without a node, getPool asks for the effects spawned without a parent, and this test made
    // none.
    EXPECT_TRUE(manager.getPool("test_burst").empty());
}

// A node destroyed while its effects live leaves them without a parent: they are destroyed
// without touching the freed node, and a later node, likely to take its address, gets effects
// of its own rather than those left hanging under nothing.
TEST_F(ParticleFXTest, EffectsOfADestroyedNodeAreNeverHandedOut)
{
    Ogre::SceneNode* root = world.scene().getRootSceneNode();
    Ogre::SceneNode* gun = root->createChildSceneNode("gun");
    ParticleFX& flash =
        manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f, gun);
    manager.update(0.2f);
    ASSERT_FALSE(flash.isActive());
    // The flash's node was a child of the gun. Ogre detaches the children of a destroyed node and
    // does not destroy them, so the effect still exists, stopped, with no parent.
    world.scene().destroySceneNode(gun);

    Ogre::SceneNode* nextGun = root->createChildSceneNode("next_gun", {0, 0, 300});
    ParticleFX& nextFlash =
        manager.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.1f, nextGun);
    EXPECT_EQ(nextFlash.getNode()->getParent(), nextGun);
    EXPECT_EQ(nextFlash.getNode()->_getDerivedPosition(), Ogre::Vector3(0, 0, 300));
    EXPECT_EQ(manager.getPool("test_burst", nextGun).size(), 1u);
    // Copied before clear, because both references point to effects that clear destroys, and the
    // names are needed afterwards.
    const std::string names[] = {flash.getName(), nextFlash.getName()};
    manager.clear();
    // Only the effects' own nodes go. The gun's node belongs to the scene and stays, with nothing
    // under it.
    EXPECT_EQ(nextGun->numChildren(), 0u);
    for (const std::string& name : names)
        EXPECT_FALSE(world.scene().hasSceneNode(name)) << name;
}

// The affector on hand-placed particles: one emitter gives the speed (50) for the cap.
class PointGravityTest : public ::testing::Test
{
protected:
    // Relies on the world having registered the affector factory, since addAffector finds it by
    // name. The system comes from a template, so it brings the emitter whose speed the cap is
    // measured against.
    PointGravityTest()
    {
        system = world.scene().createParticleSystem("gravity", "test_burst");
        // Nothing is emitted, so the particles in the system are just those a test places. The
        // emitter stays because its velocity of 50 is still read.
        system->getEmitter(0)->setEmissionRate(0);
        world.scene().getRootSceneNode()->attachObject(system);
        system->_update(0.0f); // fills the particle pool
        affector = static_cast<Ogre::PointGravityAffector*>(system->addAffector("PointGravity"));
        affector->position = Ogre::Vector3(0, 0, 0);
        // Squared distance: 10000 means a radius of 100 around the point.
        affector->killRadiusSquared = 10000.0f;
        affector->force = 10.0f;
    }
    // Places one particle that has used up the fraction `lived` of a 10 s life: 0.04 leaves 9.6 s
    // and 0.9 leaves 1 s. The affector works from that share, so both the total and the remaining
    // time are set. A free slot in the pool is needed, which the constructor's first update
    // provides.
    Ogre::Particle* particle(const Ogre::Vector3& position, float lived, const Ogre::Vector3& direction)
    {
        Ogre::Particle* p = system->createParticle();
        EXPECT_NE(p, nullptr);
        p->mPosition = position;
        p->mTotalTimeToLive = 10.0f;
        p->mTimeToLive = 10.0f * (1.0f - lived);
        p->mDirection = direction;
        return p;
    }

    TestSupport::EffectsScene world;
    // The scene owns the system and the system owns the affector. These are plain pointers that
    // end with the world.
    Ogre::ParticleSystem* system = nullptr;
    Ogre::PointGravityAffector* affector = nullptr;
};

TEST_F(PointGravityTest, PullsByAgeKillsInsideTheRadiusAndCapsTheSpeed)
{
    struct Case
    {
        const char* what;
        Ogre::Vector3 position;
        float lived;
        Ogre::Vector3 direction;
        float force;
        Ogre::Vector3 expectedDirection;
        bool dies;
    };
    // The change of direction is the force times the fraction lived, towards the point: 10 * 0.5 =
    // 5 and 10 * 0.9 = 9. It is not scaled by the 0.016 s step. At 0.04 there is no pull yet. A
    // force of 1000 at full age would give 1000 and is cut to 3 * 50 = 150. For the kill radius,
    // 99 squared is 9801, below 10000, and 100 squared is exactly 10000, which still kills. A
    // killed particle keeps its direction.
    const Case cases[] = {
        {"young particles keep their course", {1000, 0, 0}, 0.04f, {0, 5, 0}, 10.0f, {0, 5, 0}, false},
        {"pull grows with age", {1000, 0, 0}, 0.5f, {0, 5, 0}, 10.0f, {-5, 5, 0}, false},
        {"old ones are pulled harder", {0, 0, -1000}, 0.9f, {0, 0, 0}, 10.0f, {0, 0, 9}, false},
        {"fast ones are capped at 3 times the emitter speed",
         {1000, 0, 0},
         1.0f,
         {0, 0, 0},
         1000.0f,
         {-150, 0, 0},
         false},
        {"inside the kill radius", {0, 99, 0}, 0.5f, {0, 5, 0}, 10.0f, {0, 5, 0}, true},
        {"exactly on the kill radius", {0, 0, 100}, 0.5f, {0, 5, 0}, 10.0f, {0, 5, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the particle of the previous case, so the affector sees just the one placed below.
        system->clear();
        affector->force = c.force;
        Ogre::Particle* p = particle(c.position, c.lived, c.direction);
        const float timeToLive = p->mTimeToLive;
        // Called directly and not through the system's update, which would also move and age the
        // particle and blur the expected numbers.
        affector->_affectParticles(system, 0.016f);
        EXPECT_TRUE(p->mDirection.positionEquals(c.expectedDirection, 1e-3f)) << p->mDirection;
        // The affector kills by setting the remaining time to 0 and leaves the removal to the
        // system. A particle that survives must keep its time exactly, as ageing is not the
        // affector's work.
        EXPECT_EQ(p->mTimeToLive, c.dies ? 0.0f : timeToLive);
    }
}

TEST_F(PointGravityTest, ParticlesReachThePointAndDie)
{
    // Lives far longer than the flight: only arriving can end them.
    affector->force = 40.0f;
    for (int i = 0; i < 20; ++i)
    {
        Ogre::Particle* p =
            particle(Ogre::Vector3(1500.0f, 300.0f * float(i % 3), 100.0f * float(i)), 0.1f, {0, 50, 0});
        // Replaces the 10 s life set by the helper but keeps the fraction lived at 0.1, so the
        // pull is at work from the start.
        p->mTotalTimeToLive = 1000.0f;
        p->mTimeToLive = 900.0f;
    }
    int frame = 0;
    // The full system update applies the affector, moves the particles and removes the dead ones.
    // 3600 frames are 60 s, far below the 900 s each has left, so an empty system means they were
    // killed at the point.
    for (; frame < 3600 && system->getNumParticles() > 0; ++frame)
        system->_update(1.0f / 60.0f);
    EXPECT_EQ(system->getNumParticles(), 0u);
    EXPECT_LT(frame, 3600);
}

// The manager asks for the player's position through a function that reads the member, so a test
// can move the player between updates. The member is declared before the manager and so outlives
// it.
class CEEffectSystemTest : public ::testing::Test
{
protected:
    TestSupport::EffectsScene world;
    Ogre::Vector3 player{600, 0, 0};
    CEEffectSystemManager manager{world.scene(), world.names, [this] { return player; }};
};

TEST_F(CEEffectSystemTest, StreamFlowsIntoThePlayerAndEndsAfterStopping)
{
    CEEffectSystem& stream = manager.add({0, 50, 0});
    EXPECT_EQ(stream.getName(), "__CE_Effect_System__0");
    EXPECT_EQ(stream.getAffector()->force, 3000.0f);
    EXPECT_EQ(stream.getAffector()->killRadiusSquared, 10000.0f);
    EXPECT_EQ(world.scene().getSceneNode(stream.getName())->getPosition(), Ogre::Vector3(0, 50, 0));

    // One second of play. Both calls are needed: the frame lets Ogre emit and move particles, and
    // the manager's update points the affector at the player.
    for (int i = 0; i < 30; ++i)
    {
        world.frame(1.0f / 30.0f);
        manager.update(1.0f / 30.0f);
    }
    // The stream aims 150 above the position the function returned, here (600, 0, 0).
    EXPECT_EQ(stream.getAffector()->position, Ogre::Vector3(600, 150, 0));
    EXPECT_GT(stream.getSystem()->getNumParticles(), 0u);

    // Stopping only ends the emission. The stream stays with the manager while particles are still
    // in flight.
    stream.stopEmitting();
    EXPECT_EQ(stream.getSystem()->getEmitter(0)->getEmissionRate(), 0.0f);
    // Up to 10 s of frames, while a particle of this template lives 3 s at most. The manager
    // destroys the stream once it is empty, so the loop and the checks after it ask the manager
    // and the scene and no longer use the reference.
    for (int i = 0; i < 300 && !manager.getSystems().empty(); ++i)
    {
        world.frame(1.0f / 30.0f);
        manager.update(1.0f / 30.0f);
    }
    EXPECT_TRUE(manager.getSystems().empty());
    EXPECT_FALSE(world.scene().hasParticleSystem("__CE_Effect_System__0"));
    EXPECT_FALSE(world.scene().hasSceneNode("__CE_Effect_System__0"));
}

// The position function throws here, as it would without a player. An update with no streams does
// not call it, and neither does add, so the error comes with the first update that has a stream to
// steer.
TEST(CEEffectSystemManagerTest, StreamsNeedAPlayer)
{
    TestSupport::EffectsScene world;
    CEEffectSystemManager manager(world.scene(), world.names,
                                  []() -> Ogre::Vector3
                                  { throw GameError("There's no object named \"player\""); });
    EXPECT_NO_THROW(manager.update(0.1f)); // no stream, no lookup
    manager.add(Ogre::Vector3::ZERO);
    EXPECT_THROW(manager.update(0.1f), GameError);
}

// A paused level stops Ogre's controllers (time factor 0): particles neither move nor age.
TEST(EffectsPauseTest, TimeFactorZeroFreezesParticles)
{
    TestSupport::EffectsScene world;
    ParticleFXManager particles(world.scene(), world.names);
    CEEffectSystemManager streams(world.scene(), world.names, [] { return Ogre::Vector3(500, 0, 0); });
    ParticleFX& effect =
        particles.spawn("test_burst", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, -1.0f);
    CEEffectSystem& stream = streams.add(Ogre::Vector3::ZERO);
    // Half a second at 200 and 100 particles a second fills both systems. Their particles live 2
    // and 3 s, so none has expired yet.
    for (int i = 0; i < 10; ++i)
        world.frame(0.05f);
    streams.update(0.05f);
    // Flattens the position and remaining life of each active particle into one list. Comparing
    // two lists for equality shows a particle that moved, aged, appeared or went away.
    auto snapshot = [](Ogre::ParticleSystem* system)
    {
        std::vector<float> values;
        for (Ogre::Particle* p : system->_getActiveParticles())
            values.insert(values.end(), {p->mPosition.x, p->mPosition.y, p->mPosition.z, p->mTimeToLive});
        return values;
    };
    const auto effectBefore = snapshot(effect.getSystem());
    const auto streamBefore = snapshot(stream.getSystem());
    ASSERT_FALSE(effectBefore.empty());
    ASSERT_FALSE(streamBefore.empty());

    // The frames below still report 0.05 s. The factor of 0 turns that into no time at all for the
    // particle systems, so the lists must match exactly, without a tolerance.
    Ogre::ControllerManager::getSingleton().setTimeFactor(0.0f);
    for (int i = 0; i < 10; ++i)
        world.frame(0.05f);
    EXPECT_EQ(snapshot(effect.getSystem()), effectBefore);
    EXPECT_EQ(snapshot(stream.getSystem()), streamBefore);

    // Running on after the pause shows that the factor held the particles still, and not a system
    // that had stopped by itself.
    Ogre::ControllerManager::getSingleton().setTimeFactor(1.0f);
    world.frame(0.05f);
    EXPECT_NE(snapshot(effect.getSystem()), effectBefore);
}

} // namespace
