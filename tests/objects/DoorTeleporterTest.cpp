// Doors and teleporters in a level: doors slide between fixed ends at their speed, go back the
// same way when reversed, continue after a load and push the player out of their way; pads
// fill together with their partner, switch on when full, send the player to the partner after
// a second without control (not back until he stepped off), keep a teleport under way and
// their partner through a save, and do nothing without a partner.
#include "objects/Door.h"
#include "objects/ObjectLevel.h"
#include "objects/Teleporter.h"
#include "physics/Scene.h"
#include <OgreEntity.h>
#include <OgreMesh.h>

using namespace Tarvek;
using TestSupport::property;

namespace
{

class DoorsAndPads : public TestSupport::ObjectLevel
{
protected:
    // A door blueprint `name` like the shipped one, with the changed keys.
    void loadDoor(const std::string& name, const TestSupport::Keys& changes)
    {
        const std::string file = (data.path / (name + ".xml")).string();
        TestFiles::writeAll(file, "<object_types><type name=\"" + name +
                                      "\" blueprint=\"door\"><property_set>" +
                                      TestSupport::propertiesWith(changes, doorKeys) +
                                      "</property_set></type></object_types>");
        blueprints->loadBlueprints(file);
    }
    // Where the player stands (the middle of his capsule; only x and z are compared).
    Ogre::Vector3 where() { return player().getPosition(); }

    const TestSupport::Keys doorKeys = {{"meshName", "door_leaf.mesh"}, {"openDirection", "0 0 -1"},
                                        {"openSpeed", "200"},           {"maxMoveDistance", "300"},
                                        {"ai_type", "obstacle"},        {"col_type", "box"},
                                        {"material", "metal"}};
};

bool near(const Ogre::Vector3& a, const Ogre::Vector3& b, float tolerance = 0.01f)
{
    return a.positionEquals(b, tolerance);
}

} // namespace

TEST_F(DoorsAndPads, DoorsSlideBetweenFixedEndsAndGoBackTheSameWayWhenReversed)
{
    Door& door = spawn<Door>("SlidingDoor", "door", {600, 0, 0});
    EXPECT_EQ(door.kind, ObjectKind::Door);
    EXPECT_TRUE(door.getActor()->isKinematic());
    EXPECT_EQ(&Door::find(*level, "door"), &door);
    EXPECT_EQ(door.getState(), Door::Closed);
    door.close();
    EXPECT_EQ(door.getState(), Door::Closed);
    door.open();
    EXPECT_EQ(door.getState(), Door::Opening);
    // 300 at 200 a second: a second and a half, then exactly at the open end.
    run(1.0f);
    EXPECT_EQ(door.getState(), Door::Opening);
    door.open();
    EXPECT_EQ(door.getState(), Door::Opening);
    run(0.52f);
    EXPECT_EQ(door.getState(), Door::Open);
    EXPECT_TRUE(near(door.getPosition(), {600, 0, -300})) << door.getPosition();
    EXPECT_TRUE(near(door.getSceneNode()->getPosition(), {600, 0, -300}));

    // Reversed twice mid-way, it ends exactly where it started.
    door.close();
    run(0.5f);
    EXPECT_TRUE(near(door.getPosition(), {600, 0, -200}, 0.1f)) << door.getPosition();
    door.open();
    run(0.3f);
    door.close();
    run(2.0f);
    EXPECT_EQ(door.getState(), Door::Closed);
    EXPECT_TRUE(near(door.getPosition(), {600, 0, 0})) << door.getPosition();

    // A negative speed moves it the same way; a direction twice as long goes twice as far in
    // the same time; a turned door opens along its own frame.
    loadDoor("BackwardDoor", {{"openSpeed", "-200"}});
    loadDoor("LongDoor", {{"openDirection", "0 0 -2"}});
    Door& backward = spawn<Door>("BackwardDoor", "backward", {-600, 0, 0});
    Door& along = spawn<Door>("LongDoor", "long", {0, 0, 600});
    Door& turned = dynamic_cast<Door&>(
        level->spawnObject("SlidingDoor", "turned", {0, 0, -600},
                           Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y), ""));
    for (Door* each : {&backward, &along, &turned})
        each->open();
    run(1.52f);
    EXPECT_TRUE(near(backward.getPosition(), {-600, 0, -300})) << backward.getPosition();
    EXPECT_TRUE(near(along.getPosition(), {0, 0, 0})) << along.getPosition();
    EXPECT_TRUE(near(turned.getPosition(), {-300, 0, -600}, 0.1f)) << turned.getPosition();
    EXPECT_EQ(along.getState(), Door::Open);
}

TEST_F(DoorsAndPads, ADoorSavedWhileMovingGoesOnFromWhereItWas)
{
    Door& door = spawn<Door>("SlidingDoor", "door", {600, 0, 0});
    door.open();
    run(0.5f);
    const float moved = door.getMovedDistance();
    ASSERT_GT(moved, 50.0f);
    Door& restored = saveAndRestore(door);
    EXPECT_EQ(restored.getState(), Door::Opening);
    EXPECT_FLOAT_EQ(restored.getMovedDistance(), moved);
    EXPECT_TRUE(near(restored.getPosition(), {600, 0, -moved}, 0.01f)) << restored.getPosition();
    EXPECT_TRUE(near(restored.getClosedPosition(), {600, 0, 0}));
    run(1.2f);
    EXPECT_EQ(restored.getState(), Door::Open);
    EXPECT_TRUE(near(restored.getPosition(), {600, 0, -300})) << restored.getPosition();
    restored.close();
    run(1.52f);
    EXPECT_TRUE(near(restored.getPosition(), {600, 0, 0})) << restored.getPosition();
}

TEST_F(DoorsAndPads, AMovingDoorPushesThePlayerOutOfItsWay)
{
    // The leaf (12 thick along X, 300 wide along Z) opens from z 400 to z 100, through the
    // player standing at the origin.
    run(0.2f);
    const float radius = player().getCharacter()->getRadius();
    Door& door = spawn<Door>("SlidingDoor", "door", {0, 0, 400});
    door.open();
    run(2.0f);
    ASSERT_EQ(door.getState(), Door::Open);
    const Ogre::Vector3 at = player().getPosition();
    // Outside the leaf's box grown by the capsule's radius, less the skin the layer allows.
    const bool outsideX = std::fabs(at.x) >= 6.0f + radius - 1.0f;
    const bool outsideZ = at.z <= 100.0f - 150.0f - radius + 1.0f || at.z >= 100.0f + 150.0f + radius - 1.0f;
    EXPECT_TRUE(outsideX || outsideZ) << at;
}

TEST_F(DoorsAndPads, BadDoorAndPadDataIsRefusedWhenItLoads)
{
    const TestSupport::Keys pad = {{"meshName", "teleporter_pad.mesh"},
                                   {"activatedMeshName", "teleporter_pad_on.mesh"},
                                   {"ai_type", "obstacle"},
                                   {"maxCE", "25"},
                                   {"triggerSize", "100 150 100"},
                                   {"teleportEffect", "teleport"}};
    const auto keys = TestSupport::propertiesWith;
    expectRefused({
        {"door", keys({{"openSpeed", "0"}}, doorKeys), "Property \"openSpeed\" must not be zero"},
        {"door", keys({{"maxMoveDistance", "0"}}, doorKeys), "Property \"maxMoveDistance\" must be above 0"},
        {"door", keys({{"openDirection", "0 0 0"}}, doorKeys), "Property \"openDirection\" must not be zero"},
        {"door", keys({{"meshName", ""}}, doorKeys), "Property \"meshName\" must name something"},
        {"teleporter", keys({{"maxCE", "0"}}, pad), "Property \"maxCE\" must be above 0"},
        {"teleporter", keys({{"triggerSize", "100 0 100"}}, pad), "Property \"triggerSize\" must be above 0"},
        {"teleporter", keys({{"activatedMeshName", ""}}, pad),
         "Property \"activatedMeshName\" must name something"},
    });
    spawn<Door>("SlidingDoor", "door", {600, 0, 0});
    EXPECT_EQ(TestKit::errorOf([this] { Door::find(*level, "player"); }),
              "There's no object named \"player\"");
    EXPECT_EQ(TestKit::errorOf([this] { Teleporter::find(*level, "door"); }),
              "There's no teleporter named \"door\"");
}

TEST_F(DoorsAndPads, PairedPadsFillTogetherAndSwitchOnWhenFull)
{
    Teleporter& a = spawn<Teleporter>("TeleporterPad", "pad_a", {600, 0, 600});
    Teleporter& b = spawn<Teleporter>("TeleporterPad", "pad_b", {-600, 0, -600});
    EXPECT_EQ(a.kind, ObjectKind::CEObject);
    EXPECT_EQ(a.getShownEntity()->getMesh()->getName(), "teleporter_pad.mesh");
    Teleporter::bind(Teleporter::find(*level, "pad_a"), Teleporter::find(*level, "pad_b"));
    EXPECT_EQ(a.getPartner(), &b);
    EXPECT_EQ(b.getPartner(), &a);

    // 25 CE at 10 a second into pad a, once a frame, a little longer than 2.5 seconds: the
    // player pays 25, both fill.
    int paid = 0;
    for (int frame = 0; frame < 130; ++frame)
    {
        paid += a.receiveCE(0.2f);
        // A second offer in the same frame is refused.
        EXPECT_EQ(a.receiveCE(0.2f), 0);
        step(0.02f);
        if (frame == 60)
        {
            ASSERT_NE(b.getBar(), nullptr);
            EXPECT_FLOAT_EQ(b.getBar()->getProgress(), a.getBar()->getProgress());
            EXPECT_TRUE(b.getBar()->isVisible());
        }
    }
    EXPECT_EQ(paid, 25);
    for (Teleporter* pad : {&a, &b})
    {
        EXPECT_TRUE(pad->isFull()) << pad->getName();
        EXPECT_TRUE(pad->isTriggerEnabled()) << pad->getName();
        EXPECT_EQ(pad->getBar(), nullptr) << pad->getName();
        EXPECT_FALSE(bars->exists("cec_" + pad->getName() + "_bar"));
        EXPECT_EQ(pad->getShownEntity()->getMesh()->getName(), "teleporter_pad_on.mesh") << pad->getName();
    }
    // Full, the pads take nothing.
    EXPECT_EQ(b.receiveCE(5.0f), 0);
}

TEST_F(DoorsAndPads, AnActivePadSendsThePlayerToItsPartnerAndNotBackUntilHeSteppedOff)
{
    Teleporter& a = spawn<Teleporter>("TeleporterPad", "pad_a", {600, 0, 600});
    Teleporter& b = spawn<Teleporter>("TeleporterPad", "pad_b", {-600, 0, -600});
    Teleporter::bind(a, b);
    a.receiveCE(25.0f);
    ASSERT_TRUE(a.isFull() && b.isFull());
    const Ogre::Quaternion facing = player().getOrientation();

    player().setPose({600, 0, 600}, facing);
    step(0.02f);
    EXPECT_EQ(running("teleport"), 2);
    EXPECT_FALSE(player().acceptsControl());
    EXPECT_FALSE(a.isTriggerEnabled());
    EXPECT_FALSE(b.isTriggerEnabled());
    run(0.9f);
    EXPECT_NEAR(where().x, 600.0f, 1.0f);
    EXPECT_NEAR(where().z, 600.0f, 1.0f);
    run(0.2f);
    EXPECT_TRUE(player().acceptsControl());
    EXPECT_NEAR(where().x, -600.0f, 1.0f);
    EXPECT_NEAR(where().z, -600.0f, 1.0f);
    EXPECT_TRUE(player().getOrientation().equals(facing, Ogre::Degree(0.1f)));

    // Standing on the partner sends him nowhere; stepping off and on again sends him back.
    run(1.5f);
    EXPECT_NEAR(where().x, -600.0f, 1.0f);
    player().setPose({-300, 0, -300}, facing);
    run(0.1f);
    EXPECT_TRUE(b.isTriggerEnabled());
    player().setPose({-600, 0, -600}, facing);
    run(1.2f);
    EXPECT_NEAR(where().x, 600.0f, 1.0f);
    EXPECT_NEAR(where().z, 600.0f, 1.0f);
}

TEST_F(DoorsAndPads, ATeleportUnderWayAndThePartnerSurviveASave)
{
    Teleporter& a = spawn<Teleporter>("TeleporterPad", "pad_a", {600, 0, 600});
    Teleporter& b = spawn<Teleporter>("TeleporterPad", "pad_b", {-600, 0, -600});
    Teleporter::bind(a, b);
    a.receiveCE(25.0f);
    player().setPose({600, 0, 600}, player().getOrientation());
    run(0.5f);
    // The partners find each other after the step that follows the load.
    Teleporter& restoredB = saveAndRestore(b);
    settle();
    Teleporter& restored = saveAndRestore(a);
    settle();
    EXPECT_EQ(restored.getPartner(), &restoredB);
    EXPECT_EQ(restoredB.getPartner(), &restored);
    EXPECT_TRUE(restored.isFull());
    EXPECT_EQ(restored.getShownEntity()->getMesh()->getName(), "teleporter_pad_on.mesh");
    EXPECT_NEAR(restored.getTeleportTimer(), 0.5f, 0.03f);
    EXPECT_FALSE(player().acceptsControl());
    run(0.6f);
    EXPECT_TRUE(player().acceptsControl());
    EXPECT_NEAR(where().x, -600.0f, 1.0f);
    EXPECT_NEAR(where().z, -600.0f, 1.0f);
}

TEST_F(DoorsAndPads, APadWithoutAPartnerTakesCEButSendsNoOneAnywhere)
{
    Teleporter& lone = spawn<Teleporter>("TeleporterPad", "lone", {600, 0, 600});
    EXPECT_EQ(lone.receiveCE(30.0f), 25);
    EXPECT_TRUE(lone.isFull());
    player().setPose({600, 0, 600}, player().getOrientation());
    run(1.5f);
    EXPECT_EQ(running("teleport"), 0);
    EXPECT_TRUE(player().acceptsControl());
    EXPECT_NEAR(where().x, 600.0f, 1.0f);
}
