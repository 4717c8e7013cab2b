// Breakable objects, structures, grenades and land mines in a level: crates break on the hit
// that takes their last health and only once, barrels set each other off with one blast per
// ring, a pylon becomes a ruin holding CE that fills again, structures keep their state and
// effects through a save, grenades burst on their fuse or when shot and fly on after a load,
// the launcher throws them, mines go off under the player, when shot or in a blast, and the
// statistics count what can be destroyed.
#include "ErrorOf.h"
#include "objects/Breakable.h"
#include "objects/Explosives.h"
#include "objects/Item.h"
#include "objects/ObjectLevel.h"
#include "objects/Structure.h"
#include "physics/Scene.h"
#include "player/PlayerCollisionReport.h"
#include "player/Weapon.h"
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreMesh.h>

using namespace Tarvek;
using TestSupport::property;

namespace
{

// Props are checked by playing them: a test spawns objects, hurts them directly or through blasts,
// bullets and touch, then reads their health, the running effects, the explosions and the
// statistics. Time passes in two ways: run() steps the whole level, physics included, while
// update() on one object moves only that object's clock and leaves the effects manager and physics
// standing. A removed object stays in memory until the next physics step, so its reference may be
// read up to run() or settle(); afterwards the tests ask the level by name.
class PropsInLevel : public TestSupport::ObjectLevel
{
protected:
    // Tells the intact body from the ruin: a structure that breaks shows another mesh, so this
    // name changes with its state.
    std::string meshOf(const Structure& structure) { return structure.getEntity()->getMesh()->getName(); }
};

} // namespace

// The crate starts with 30 health, so two hits of 10 leave 10 and the third breaks it. No physics
// step runs before settle(), which is why the fourth hit can still be made through the same
// reference.
TEST_F(PropsInLevel, ACrateBreaksOnTheHitThatTakesItsLastHealthAndOnlyOnce)
{
    // The script must be in the level's folder before the crate breaks, since that is when it
    // runs. The empty second argument leaves the pack without a script of its own.
    writeScript("crate.lua", "spawnObjectAutoName('HealthPack', '')");
    BreakableObject& crate = spawn<BreakableObject>("Crate", "crate", {400, 0, 200}, "crate.lua");
    EXPECT_EQ(crate.kind, ObjectKind::Breakable);
    EXPECT_EQ(level->getRegistry().getBreakables().count("crate"), 1u);
    crate.damage(10);
    crate.damage(10);
    EXPECT_EQ(crate.getHealth(), 10);
    EXPECT_EQ(running("crate_break"), 0);
    crate.damage(10);
    crate.damage(10); // the same frame: nothing left to break
    EXPECT_EQ(running("crate_break"), 1);
    EXPECT_EQ(statistics->getDestroyed(), 1);
    // The registry's list of breakables drops the crate as it breaks, ahead of the physics step
    // that deletes the object.
    EXPECT_EQ(level->getRegistry().getBreakables().count("crate"), 0u);
    // Its script ran at its place.
    const GameObject* spawned = named("__auto_name__");
    // Stops the test here if nothing was spawned, because the next check reads through the
    // pointer.
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->getPosition().positionEquals({400, 0, 200}, 2.0f)) << spawned->getPosition();
    settle();
    EXPECT_FALSE(level->hasObject("crate"));
}

// Distances decide who is hit: the barrels stand 200 apart, the crate about 180 from both (100
// along X, 150 along Z), and the third barrel 400 from the second and 600 from the first.
TEST_F(PropsInLevel, BarrelsSetEachOtherOffAndEachRingDamagesAnObjectOnce)
{
    // The second barrel stands within the first one's blast, the crate within both, the third
    // barrel beyond the second one's reach.
    BreakableObject& first = spawn<BreakableObject>("Barrel", "barrel_1", {1000, 0, 0});
    spawn<BreakableObject>("Barrel", "barrel_2", {1200, 0, 0});
    spawn<BreakableObject>("Barrel", "barrel_3", {1600, 0, 0});
    spawn<BreakableObject>("Crate", "crate", {1100, 0, 150});
    // 20 is a barrel's whole health, as the untouched third one shows below. The hit only starts
    // the chain; the rings spread in the frames of run(), after which this reference is dead.
    first.damage(20);
    run(1.0f);
    EXPECT_FALSE(level->hasObject("barrel_1"));
    EXPECT_FALSE(level->hasObject("barrel_2"));
    EXPECT_FALSE(level->hasObject("crate"));
    ASSERT_TRUE(level->hasObject("barrel_3"));
    EXPECT_EQ(dynamic_cast<BreakableObject&>(*level->getObject("barrel_3")).getHealth(), 20);
    // Two barrels and one crate make 3. A crate counted again for the second ring would make it 4.
    EXPECT_EQ(statistics->getDestroyed(), 3) << "each broke once although both rings reached the crate";
}

TEST_F(PropsInLevel, ADamagedCrateStaysDamagedThroughASave)
{
    BreakableObject& crate = spawn<BreakableObject>("Crate", "crate", {400, 0, -200});
    crate.damage(12);
    // The old crate is deleted inside saveAndRestore(), so from here only the returned reference
    // may be used. Its health is 30 - 12 = 18.
    BreakableObject& restored = saveAndRestore(crate);
    EXPECT_EQ(restored.getHealth(), 18);
    EXPECT_TRUE(restored.getPosition().positionEquals({400, 0, -200}, 2.0f));
}

TEST_F(PropsInLevel, APylonBecomesARuinHoldingCEThatFillsAgain)
{
    Structure& pylon = spawn<Structure>("Pylon", "pylon", {600, 0, 600});
    EXPECT_EQ(pylon.kind, ObjectKind::Absorber);
    EXPECT_EQ(meshOf(pylon), "pylon.mesh");
    EXPECT_EQ(running("pylon_sparks"), 1);
    EXPECT_TRUE(pylon.hasCE());
    EXPECT_FALSE(pylon.isAbsorbable()) << "an intact structure is no CE source";
    // A structure refuses to be moved by throwing, rather than ignoring the call.
    EXPECT_THROW(pylon.setPose({0, 0, 0}, Ogre::Quaternion::IDENTITY), GameError);

    // The pylon has 60 health: 59 leaves it standing with 1, and the next point breaks it.
    pylon.damage(59);
    EXPECT_FALSE(pylon.isBroken());
    pylon.damage(1);
    EXPECT_TRUE(pylon.isBroken());
    EXPECT_EQ(meshOf(pylon), "pylon_broken.mesh");
    EXPECT_TRUE(pylon.getActor()->isStatic());
    EXPECT_EQ(pylon.getStandingEffect(), nullptr);
    EXPECT_EQ(running("explosion"), 1);
    EXPECT_EQ(running("ce_source_glow"), 1);
    EXPECT_EQ(explosions->getExplosions().size(), 1u);
    EXPECT_EQ(statistics->getDestroyed(), 1);
    EXPECT_TRUE(pylon.isAbsorbable());
    EXPECT_TRUE(level->hasObject("pylon")) << "a ruin stays";
    pylon.damage(100); // a ruin takes no more damage
    EXPECT_EQ(statistics->getDestroyed(), 1);
    // The pylon lets go of its sparks as it breaks, but the count of running effects is read only
    // after the manager has had an update, which nothing else in this test gives it.
    effects->update(0.01f);
    EXPECT_EQ(running("pylon_sparks"), 0);

    // Drained, it stops glowing; it is full again a whole period after it was emptied.
    EXPECT_EQ(pylon.giveCE(25.0f), 20);
    EXPECT_FALSE(pylon.isAbsorbable());
    EXPECT_FALSE(pylon.hasCE());
    pylon.update(0.5f);
    effects->update(0.01f);
    EXPECT_EQ(running("ce_source_glow"), 0);
    // The clock stands at 0.5 + 29 = 29.5 s here and the ruin is still empty; 0.6 s more makes
    // 30.1 s and passes the period of 30 s. The CE comes back all at once, not little by little.
    pylon.update(29.0f);
    EXPECT_FALSE(pylon.hasCE());
    pylon.update(0.6f);
    EXPECT_TRUE(pylon.hasCE());
    EXPECT_TRUE(pylon.isAbsorbable());
    EXPECT_FLOAT_EQ(pylon.getRemainingCE(), 20.0f);
    EXPECT_EQ(running("ce_source_glow"), 1);
}

// giveCE() takes fractions from the store but hands out whole units, keeping the rest owed. The
// sum given between two refills must equal the amount held, however small the draws are.
TEST_F(PropsInLevel, CEIsGivenInWholeUnitsAndNoneIsMadeFromFractions)
{
    // A blueprint of its own with 1 unit of CE, 1 health and a period of 1 s makes rounding errors
    // visible: one unit too many or too few would be the whole store.
    TestFiles::writeAll(
        data.path / "tiny.xml",
        std::string("<object_types><type name=\"Tiny\" blueprint=\"structure\"><property_set>") +
            property("meshName", "pylon.mesh") + property("animationName", "") +
            property("ai_type", "obstacle") + property("col_type", "box") + property("breakable", "true") +
            property("collision_mesh", "pylon_col.mesh") + property("brokenMeshName", "pylon_broken.mesh") +
            property("maxHealth", "1") + property("breakFX", "") + property("shakeScreen", "false") +
            property("broken_collision_mesh", "") + property("explodes", "false") +
            property("cyberEnergyAmount", "1") + property("cyberEnergyFX", "ce_source_glow") +
            property("regenerateCETime", "1") + property("material", "metal") +
            "</property_set></type></object_types>");
    blueprints->loadBlueprints((data.path / "tiny.xml").string());
    Structure& source = spawn<Structure>("Tiny", "tiny", {-600, 0, 600});
    // Breaks it, because an intact structure cannot be absorbed from.
    source.damage(1);
    ASSERT_TRUE(source.isAbsorbable());
    const struct
    {
        // With draws of 0.3 the store gives 0, 0, 0 and then 1: after 0.9 only 0.1 is left, and
        // that last part completes the unit. With 0.7 the second draw finds 0.3 left and completes
        // it. The 0.3 round comes twice to show that no fraction is carried over a refill.
        float draw;
        std::vector<int> given;
    } rounds[] = {{0.5f, {0, 1, 0}}, {0.3f, {0, 0, 0, 1}}, {0.3f, {0, 0, 0, 1}}, {0.7f, {0, 1}}};
    for (const auto& round : rounds)
    {
        SCOPED_TRACE(round.draw);
        std::vector<int> given;
        for (size_t i = 0; i < round.given.size(); ++i)
            given.push_back(source.giveCE(round.draw));
        EXPECT_EQ(given, round.given);
        EXPECT_FALSE(source.isAbsorbable());
        EXPECT_EQ(source.giveCE(round.draw), 0);
        // 1.5 s is more than the period of 1 s, so the next round starts from a full store; the
        // check after it stops the test if it does not.
        source.update(1.5f);
        ASSERT_TRUE(source.hasCE());
    }
}

TEST_F(PropsInLevel, StructuresComeBackFromASaveAsTheyWere)
{
    // A ruin: the broken body and its CE.
    Structure& pylon = spawn<Structure>("Pylon", "pylon", {600, 0, 600});
    pylon.damage(60);
    // 5.5 units leave the store but only 5 are handed out. The save therefore has to keep both the
    // 14.5 that remain and the half unit still owed.
    EXPECT_EQ(pylon.giveCE(5.5f), 5);
    Structure& ruin = saveAndRestore(pylon);
    EXPECT_TRUE(ruin.isBroken());
    EXPECT_EQ(meshOf(ruin), "pylon_broken.mesh");
    EXPECT_FLOAT_EQ(ruin.getRemainingCE(), 14.5f);
    EXPECT_TRUE(ruin.isAbsorbable());
    // Exactly one glow: the one of the deleted ruin has ended and the restored ruin has started
    // its own.
    EXPECT_EQ(running("ce_source_glow"), 1);
    EXPECT_EQ(running("pylon_sparks"), 0);
    // The owed 0.5 and the 0.5 drawn now make 1. Had the save lost the fraction, this would give
    // 0.
    EXPECT_EQ(ruin.giveCE(0.5f), 1) << "the half unit given before the save was kept";

    // An intact one sparks again; a damaged one keeps its health.
    Structure& standing = spawn<Structure>("Pylon", "standing", {-600, 0, -600});
    standing.damage(25);
    // The health kept is 60 - 25 = 35. The other pylon is a ruin without sparks, so the single
    // spark effect counted below belongs to this one.
    Structure& back = saveAndRestore(standing);
    EXPECT_FALSE(back.isBroken());
    EXPECT_EQ(back.getHealth(), 35);
    EXPECT_NE(back.getStandingEffect(), nullptr);
    EXPECT_EQ(running("pylon_sparks"), 1);

    // Removed by a script, it takes its sparks along.
    level->removeObject("standing");
    // The order matters: the physics step deletes the object first, then the update of the effects
    // manager clears what it was running.
    settle();
    effects->update(0.01f);
    EXPECT_EQ(running("pylon_sparks"), 0);
    level->removeObject("pylon");
    settle();
    effects->update(0.01f);
    EXPECT_EQ(running("ce_source_glow"), 0);
}

TEST_F(PropsInLevel, AnAnimatedMastIgnoresDamageAndKeepsItsAnimationThroughASave)
{
    Structure& mast = spawn<Structure>("RadarMast", "mast", {0, 0, -800});
    EXPECT_FALSE(mast.isBreakable());
    EXPECT_FALSE(blueprints->getBlueprint("RadarMast").isDestructible());
    EXPECT_FALSE(mast.hasCE());
    ASSERT_NE(mast.getAnimationState(), nullptr);
    EXPECT_EQ(mast.getAnimationState()->getAnimationName(), "sweep");
    EXPECT_TRUE(mast.getAnimationState()->getLoop());
    // Moves the animation to 1.0 s, the position the script's playAnimation() must start from
    // below.
    mast.update(1.0f);
    mast.damage(1000);
    EXPECT_FALSE(mast.isBroken());
    EXPECT_EQ(statistics->getDestroyed(), 0);

    // A script plays it once from where it stands.
    mast.playAnimation("sweep", false);
    EXPECT_FLOAT_EQ(mast.getAnimationState()->getTimePosition(), 1.0f);
    // An animation the mesh does not have is an error, and the checks below show that the one
    // playing stays as it was.
    EXPECT_THROW(mast.playAnimation("dance", true), GameError);
    // From 1.0 s to 1.5 s. The clip has to be longer than that, since a state that does not loop
    // stops at its end.
    mast.update(0.5f);
    Structure& back = saveAndRestore(mast);
    ASSERT_NE(back.getAnimationState(), nullptr);
    EXPECT_EQ(back.getAnimationState()->getAnimationName(), "sweep");
    EXPECT_FALSE(back.getAnimationState()->getLoop());
    EXPECT_FLOAT_EQ(back.getAnimationState()->getTimePosition(), 1.5f);
}

TEST_F(PropsInLevel, AGrenadeBurstsWhenItsFuseHasBurntOrItsHealthIsGone)
{
    Grenade& grenade = spawn<Grenade>("Grenade01", "grenade", {0, 0, 800});
    EXPECT_EQ(grenade.kind, ObjectKind::Absorber);
    // Seven steps of 0.25 s make 1.75 s, and the eighth reaches 2 s exactly, as 0.25 has no
    // rounding error in binary.
    for (int frame = 0; frame < 7; ++frame)
        grenade.update(0.25f);
    EXPECT_EQ(grenade.getHealth(), 5) << "1.75 s of a 2 s fuse";
    // Taken before the burst, to show that the total grows by one with the grenade destroyed.
    const int total = statistics->getNumDestructibles();
    grenade.update(0.25f);
    EXPECT_EQ(grenade.getHealth(), 0);
    EXPECT_EQ(running("explosion_small"), 1);
    EXPECT_EQ(explosions->getExplosions().size(), 1u);
    // Thrown during play, it joins the total as it is destroyed: the figure stays within 100 %.
    EXPECT_EQ(statistics->getDestroyed(), 1);
    EXPECT_EQ(statistics->getNumDestructibles(), total + 1);

    Grenade& shot = spawn<Grenade>("Grenade01", "shot", {0, 0, -800});
    shot.damage(3);
    EXPECT_EQ(shot.getHealth(), 2);
    // Still the effect of the first grenade: the effects manager is not updated in this test, so
    // finished effects stay in the count and the next burst makes it 2.
    EXPECT_EQ(running("explosion_small"), 1);
    shot.damage(2);
    shot.update(5.0f); // its fuse too: it has burst already
    EXPECT_EQ(running("explosion_small"), 2);
    EXPECT_EQ(statistics->getDestroyed(), 2);
}

TEST_F(PropsInLevel, AThrownGrenadeFliesAsFarAtAnyFrameRateAndOnAfterALoad)
{
    std::vector<Ogre::Vector3> landed;
    // The same 0.4 s is flown in 12 steps of 1/30 s and in 48 of 1/120 s; adding 0.5 before the
    // cast rounds to the nearest step. A throw whose force depended on the step length would land
    // the two far apart.
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f})
    {
        Grenade& grenade = spawn<Grenade>("Grenade01", "grenade", {0, 300, 800});
        grenade.throwAlong(Ogre::Vector3(1, 1, 0).normalisedCopy());
        // Only physics is stepped. The fuse burns in the object's update(), which is not called
        // here, so the grenade cannot burst in flight.
        for (int frame = 0; frame < static_cast<int>(0.4f / dt + 0.5f); ++frame)
            world->simulate(dt);
        landed.push_back(grenade.getPosition());
        // Removed and deleted before the next pass, which spawns a grenade with the same name at
        // the same place.
        level->removeObject("grenade");
        settle();
    }
    EXPECT_GT(landed[0].x, 300.0f);
    EXPECT_TRUE(landed[0].positionEquals(landed[1], 0.03f * landed[0].x)) << landed[0] << " " << landed[1];

    Grenade& flying = spawn<Grenade>("Grenade01", "flying", {0, 300, -800});
    flying.throwAlong(Ogre::Vector3::UNIT_X);
    run(0.5f);
    const Ogre::Vector3 velocity = flying.getActor()->getLinearVelocity();
    const float fuse = flying.getFuseTime();
    // Guards the comparison below: a grenade that had stopped would pass it without showing that
    // the velocity was saved.
    ASSERT_GT(velocity.x, 500.0f);
    ASSERT_GT(fuse, 0.4f);
    Grenade& restored = saveAndRestore(flying);
    EXPECT_TRUE(restored.getActor()->getLinearVelocity().positionEquals(velocity, 1.0f));
    EXPECT_FLOAT_EQ(restored.getFuseTime(), fuse);
    // About 1.5 s of the 2 s fuse are left, so 1.6 s is enough. A fuse started afresh by the load
    // would still be burning and the object would still be there.
    run(1.6f);
    EXPECT_FALSE(level->hasObject("flying")) << "the fuse burnt on from where it was";
}

TEST_F(PropsInLevel, TheLauncherThrowsAGrenadeFromItsMuzzleAboveTheAim)
{
    // A source that returns false gives no aim point, so the throw follows the player's facing and
    // its direction is known.
    weapons->setAimSource([](Ogre::Ray&) { return false; });
    Weapon& launcher = player().addWeapon("grenade_launcher");
    run(0.1f);
    launcher.shoot();
    // The launcher starts with 6 grenades, and a throw takes one.
    EXPECT_EQ(launcher.getBulletCount(), 5);
    ASSERT_NE(named("__auto_name_bullet__"), nullptr);
    auto& grenade = dynamic_cast<Grenade&>(*named("__auto_name_bullet__"));
    EXPECT_TRUE(
        grenade.getPosition().positionEquals(player().getShootingNode()->_getDerivedPosition(), 20.0f));
    run(0.05f);
    const Ogre::Vector3 velocity = grenade.getActor()->getLinearVelocity();
    // Along the player's facing (+X), raised 0.2 rad above it.
    EXPECT_GT(velocity.x, 1000.0f);
    // Gravity has already slowed the climb, so 980 * 0.05 = 49 is added back to find the angle at
    // the muzzle. run() rounds to whole frames of 0.02 s, so the time is off by about 0.01 s, or
    // 10 units/s; against a speed above 1000 that stays well inside the tolerance.
    EXPECT_NEAR(std::atan2(velocity.y + 980.0f * 0.05f, velocity.x), 0.2f, 0.05f);
    EXPECT_NEAR(velocity.z, 0.0f, 20.0f);
}

TEST_F(PropsInLevel, AMineGoesOffUnderThePlayerWhenShotOrInABlast)
{
    // Under the player's feet.
    spawn<LandMine>("LandMine", "underfoot", {300, 0, 0});
    EXPECT_EQ(level->getRegistry().getLandMines().count("underfoot"), 1u);
    // The player is put 30 above the mine's place, and the frames of run() bring about the
    // contact.
    player().setPose({300, 30, 0}, Ogre::Quaternion::IDENTITY);
    run(0.5f);
    EXPECT_FALSE(level->hasObject("underfoot"));
    EXPECT_EQ(statistics->getDestroyed(), 1);

    // Another character touching it is ignored.
    LandMine& touched = spawn<LandMine>("LandMine", "touched", {-300, 0, 0});
    NxCustomData soldier;
    // The kind is what tells this character from the player; the report is then called by hand,
    // without a physics step.
    soldier.kind = ObjectKind::Enemy;
    Physics::Character* walker =
        scene->createCharacter("walker", Physics::Pose({-300, 100, 0}),
                               "stepoffset: 20, slopelimit: 0.7854, type: capsule, dimensions: 30 120 30");
    walker->setCustomData(&soldier);
    PlayerCollisionReport report;
    report.onActor(walker, touched.getActor());
    EXPECT_EQ(touched.getHealth(), 10);
    // Taken out of the scene so that it plays no part in the steps below.
    scene->destroyCharacter(walker);

    // A shot of 10 takes all its health.
    spawn<LandMine>("LandMine", "shot", {600, 0, 600});
    // Fired low, at height 4, to meet a mine lying on the floor. At 4000 units/s the 600 units
    // take 0.15 s, well within the run, and the bullet's power of 10 equals the mine's health.
    bullets->fire("slug", {0, 4, 600}, {1, 0, 0});
    run(0.5f);
    EXPECT_FALSE(level->hasObject("shot"));

    // Blasts: each ring hurts it once; the second one sets it off.
    LandMine& blasted = spawn<LandMine>("LandMine", "blasted", {-600, 0, -600});
    // The blast starts 50 from the mine with a power of 6. Although the run lasts 15 frames, the
    // mine loses 6 once, which leaves 4; the second blast takes more than that.
    explosions->createExplosion({-650, 0, -600}, 1000, 100, 6);
    run(0.3f);
    EXPECT_EQ(blasted.getHealth(), 4);
    explosions->createExplosion({-650, 0, -600}, 1000, 100, 6);
    run(0.3f);
    EXPECT_FALSE(level->hasObject("blasted"));
}

// A case changes one value of a set that is otherwise complete, so the message found must come
// from that value.
TEST_F(PropsInLevel, BadPropDataIsRefusedWhenItLoads)
{
    // propertiesWith() copies the base set, so a case does not affect the next one. It only
    // replaces keys that are already in the set: a changed key missing from it would be dropped
    // silently.
    const auto keys = TestSupport::propertiesWith;
    const std::vector<std::pair<std::string, std::string>> barrel = {
        {"meshName", "barrel.mesh"}, {"animationName", ""},    {"ai_type", "obstacle"},
        {"col_type", "cyllinder"},   {"size", "30 90 30"},     {"mass", "40"},
        {"maxHealth", "20"},         {"explodes", "true"},     {"explosionSpeed", "900"},
        {"explosionRadius", "300"},  {"explosionPower", "40"}, {"breakFX", "explosion_small"},
        {"material", "metal"}};
    // A grenade takes the barrel's keys and two more, which must be added here for the cases below
    // to be able to change them.
    std::vector<std::pair<std::string, std::string>> grenade = barrel;
    grenade.push_back({"detonationTime", "2"});
    grenade.push_back({"forceMagnitude", "90000"});
    const std::vector<std::pair<std::string, std::string>> pylon = {
        {"meshName", "pylon.mesh"},   {"animationName", ""},         {"ai_type", "obstacle"},
        {"col_type", "box"},          {"breakable", "true"},         {"collision_mesh", ""},
        {"brokenMeshName", "x.mesh"}, {"maxHealth", "60"},           {"breakFX", ""},
        {"shakeScreen", "false"},     {"broken_collision_mesh", ""}, {"explodes", "false"},
        {"cyberEnergyAmount", "20"},  {"cyberEnergyFX", ""},         {"regenerateCETime", "30"},
        {"material", "metal"}};
    // The messages are matched as parts of the full text, so a case may give only its start. The
    // helper also checks that the file and the blueprint are named.
    expectRefused({
        {"breakable_object", keys({{"col_type", "sphere"}}, barrel),
         "Property \"col_type\" must be \"box\" or"},
        {"breakable_object", keys({{"meshName", ""}}, barrel), "Property \"meshName\" must name something"},
        {"breakable_object", keys({{"size", "30 0 30"}}, barrel), "Property \"size\" must be above 0"},
        {"breakable_object", keys({{"mass", "-1"}}, barrel), "Property \"mass\" must be above 0"},
        {"breakable_object", keys({{"maxHealth", "0"}}, barrel), "Property \"maxHealth\" must be above 0"},
        {"breakable_object", keys({{"explosionSpeed", "0"}}, barrel),
         "Property \"explosionSpeed\" must be above 0"},
        {"breakable_object", keys({{"explosionRadius", "-5"}}, barrel),
         "Property \"explosionRadius\" must be above 0"},
        {"grenade", keys({{"detonationTime", "0"}}, grenade), "Property \"detonationTime\" must be above 0"},
        {"grenade", keys({{"forceMagnitude", "0"}}, grenade), "Property \"forceMagnitude\" must be above 0"},
        {"grenade", keys({{"col_type", "tree_col"}}, grenade), "Property \"col_type\" must be \"box\" or"},
        {"structure", keys({{"brokenMeshName", ""}}, pylon),
         "Property \"brokenMeshName\" must name something"},
        {"structure", keys({{"regenerateCETime", "0"}}, pylon),
         "Property \"regenerateCETime\" must be above 0"},
        {"structure", keys({{"maxHealth", "-3"}}, pylon), "Property \"maxHealth\" must be above 0"},
    });
}

namespace
{

// A level whose list holds a crate, a barrel, a breakable pylon, a radar mast, a mine, an
// effect anchor and an item.
class CountedLevel : public PropsInLevel
{
protected:
    // SetUp() calls this while writing objects.xml, before the level loads. The base list is kept
    // because it holds the player.
    std::string levelObjects() const override
    {
        std::string text = PropsInLevel::levelObjects();
        const char* const entries[][3] = {
            {"Crate", "crate", "500 0 500"},    {"Barrel", "barrel", "700 0 500"},
            {"Pylon", "pylon", "-500 0 500"},   {"RadarMast", "mast", "-500 0 -500"},
            {"LandMine", "mine", "500 0 -500"}, {"SteamVent", "steam", "0 0 -900"},
            {"HealthPack", "pack", "0 0 900"}};
        for (const auto& entry : entries)
            text += std::string("<object type=\"") + entry[0] + "\" name=\"" + entry[1] +
                    "\"><property_set>" + property("position", entry[2]) + property("rotation", "1 0 0 0") +
                    "</property_set></object>";
        return text;
    }
};

} // namespace

TEST_F(CountedLevel, TheLevelCountsWhatCanBeDestroyedAndScriptsAddWhatTheySpawn)
{
    // The crate, the barrel, the breakable pylon and the mine.
    EXPECT_EQ(level->getNumDestructibles(), 4);
    EXPECT_EQ(running("steam_vent"), 1);
    EXPECT_EQ(running("pylon_sparks"), 1);
    writeScript(
        "spawn.lua",
        "spawnObjectAutoNamePos('Crate', '', '0 0 300') spawnObjectAutoNamePos('HealthPack', '', '0 0 400')");
    scripts->runLevelScript("spawn.lua");
    // The script spawns two objects but only the crate can be destroyed, so the total goes from 4
    // to 5.
    EXPECT_EQ(statistics->getNumDestructibles(), 5);

    // Saved and loaded, the level's objects come back; the anchor's steam and the pylon's
    // sparks with them.
    const std::unique_ptr<TiXmlElement> save = level->serialize();
    // Cleared between save and load, so the effects counted below are those the load has started
    // and not leftovers.
    effects->clear();
    level->loadQuickSave(*save);
    for (const char* name : {"crate", "barrel", "pylon", "mast", "mine", "steam", "pack"})
        EXPECT_TRUE(level->hasObject(name)) << name;
    // Objects spawned by the script are in the save too, under their automatic names.
    EXPECT_NE(named("__auto_name__"), nullptr);
    EXPECT_EQ(running("steam_vent"), 1);
    EXPECT_EQ(running("pylon_sparks"), 1);
}
