// The enemies' framework without a scene: the state machine's order of calls, steering,
// turning and the soldiers' movement controller.
#include "ErrorOf.h"
#include "ai/AIStateMachine.h"
#include "ai/SoldierMovementController.h"
#include "ai/Steering.h"
#include "physics/PhysicsTestKit.h"
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Tarvek;

namespace
{

// What happened to one owner, in order.
struct Walker
{
    std::vector<std::string> calls;
    // Counted in the owner, not in the state, because one state object serves several owners.
    int frames = 0;
};

// States that only report; "Alarm" switches to Hunt from the global slot once.
template <const char* Name> struct Reporting : SharedState<Reporting<Name>, Walker>
{
    void enter(Walker& w) override { w.calls.push_back(std::string("enter ") + Name); }
    void execute(Walker& w, float) override { w.calls.push_back(std::string("execute ") + Name); }
    void exit(Walker& w) override { w.calls.push_back(std::string("exit ") + Name); }
};
// A string literal can't be a template argument, but a named array can. Each array gives a class
// of its own, so Rest and Hunt are different types that share one body.
constexpr char kRest[] = "Rest";
constexpr char kHunt[] = "Hunt";
using Rest = Reporting<kRest>;
using Hunt = Reporting<kHunt>;

// Stands in the global slot and counts its runs. Its enter and exit record nothing, so the
// expected lists don't tell whether the machine calls them.
struct Alarm : SharedState<Alarm, Walker>
{
    void enter(Walker&) override {}
    void execute(Walker& w, float) override
    {
        w.calls.push_back("global");
        ++w.frames;
    }
    void exit(Walker&) override {}
};

} // namespace

// One instance of each state, as an enemy class's state set holds them.
struct WalkerStates : SharedPart
{
    Rest rest;
    Hunt hunt;
    Alarm alarm;
};

TEST(AIStateMachine, EntersAtOnceRunsTheGlobalStateFirstAndChangesByExitThenEnter)
{
    WalkerStates states;
    Walker a, b;
    AIStateMachine<Walker> machineA(a, states.rest, &states.alarm);
    AIStateMachine<Walker> machineB(b, states.rest);
    // Checked before the first update: the constructor alone enters the start state.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"enter Rest"}));

    machineA.update(0.1f);
    machineA.changeState(states.hunt);
    machineA.update(0.1f);
    // Two updates with a change between them. The exit and the enter both come before the second
    // "global", so the new state is the one executed in that update.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"enter Rest", "global", "execute Rest", "exit Rest",
                                                 "enter Hunt", "global", "execute Hunt"}));
    EXPECT_EQ(machineA.getPreviousState(), &states.rest);
    EXPECT_TRUE(machineA.isInState(states.hunt));

    // The same state objects serve another owner, whose data stays its own.
    machineB.update(0.1f);
    // This machine was given no global state, so its list has no "global" and its frame count
    // stays 0.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"enter Rest", "execute Rest"}));
    EXPECT_EQ(a.frames, 2);
    EXPECT_EQ(b.frames, 0);
}

TEST(AIStateMachine, TheRegistryKeepsAStateSetThatEnemiesFindByClass)
{
    ObjectTypeManager registry;
    const std::string missing = TestKit::errorOf([&] { registry.getSharedPart<WalkerStates>(); });
    EXPECT_NE(missing.find("The blueprint registry keeps no"), std::string::npos) << missing;
    EXPECT_NE(missing.find("WalkerStates"), std::string::npos) << missing;

    auto states = std::make_unique<WalkerStates>();
    // Taken before the move empties the unique_ptr. Comparing addresses then shows that the
    // registry hands out the very object it was given, not a copy.
    WalkerStates* kept = states.get();
    registry.addSharedPart(std::move(states));
    EXPECT_EQ(&registry.getSharedPart<WalkerStates>(), kept);
}

TEST(Steering, TurningBlendsClampsAndTurnsRoundWithoutNaN)
{
    const Ogre::Vector3 east = Ogre::Vector3::UNIT_X, north = Ogre::Vector3::NEGATIVE_UNIT_Z;
    // The share of the turn is rate times dt, kept between 0 and 1: 5 * 0.1 blends half of each
    // direction, 5 * 1.0 stops at the wish, and -5 * 0.1 counts as no turn. Half of east and half
    // of west would cancel to zero, which has no direction to normalise.
    const struct
    {
        const char* what;
        Ogre::Vector3 facing, wish;
        float rate, dt;
        Ogre::Vector3 result;
    } cases[] = {
        {"no time: no turn", east, north, 5, 0, east},
        {"half way", east, north, 5, 0.1f, Ogre::Vector3(1, 0, -1).normalisedCopy()},
        {"a long frame turns all the way, no further", east, north, 5, 1.0f, north},
        {"a negative rate does not turn away", east, north, -5, 0.1f, east},
        {"the wish's height does not tilt the soldier", east, Ogre::Vector3(0, 50, -1), 5, 1.0f, north},
        {"no wish keeps the facing", east, Ogre::Vector3::ZERO, 5, 0.1f, east},
        // Straight behind at half blend: a quarter turn instead of a zero direction.
        {"turning round", east, Ogre::Vector3::NEGATIVE_UNIT_X, 5, 0.1f, north},
    };
    for (const auto& c : cases)
    {
        const Ogre::Vector3 turned = turnToward(c.facing, c.wish, c.rate, c.dt);
        EXPECT_FALSE(turned.isNaN()) << c.what;
        EXPECT_TRUE(turned.positionEquals(c.result, 1e-4f)) << c.what << ": " << turned;
        // The orientation must carry the X axis onto the direction, since a soldier's facing is
        // its local X.
        EXPECT_TRUE((facingOrientation(turned) * Ogre::Vector3::UNIT_X).positionEquals(turned, 1e-4f))
            << c.what;
    }
}

namespace
{
// Steers from a point 90 above its node, so that a mix-up of the two positions shows in the
// numbers. The scene manager owns the node.
struct NodeWalker : ISteerable
{
    explicit NodeWalker(Ogre::SceneNode* node) : node(node) {}
    Ogre::Vector3 getSteeringPosition() const override
    {
        return node->getPosition() + Ogre::Vector3(0, 90, 0);
    }
    Ogre::SceneNode* getSceneNode() const override { return node; }
    Ogre::SceneNode* node;
};
} // namespace

TEST(Steering, SeeksAtFullSpeedInThePlaneAndStandsWithoutASeek)
{
    TestSupport::HeadlessOgre ogre;
    Ogre::SceneManager* scene = ogre.sceneManager;
    NodeWalker walker(scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(100, 0, 0)));
    SteeringAgent agent(walker, 300);
    agent.update(0.02f);
    EXPECT_EQ(agent.getPosition(), Ogre::Vector3(100, 90, 0));
    SteeringBehaviours behaviours(agent);
    EXPECT_EQ(behaviours.calculate(), Ogre::Vector3::ZERO);

    behaviours.seek({100, 500, 400}); // above and ahead: only the flat part counts
    const Ogre::Vector3 force = behaviours.calculate();
    EXPECT_FLOAT_EQ(force.y, 0);
    // The height counts in the length but is dropped from the result, so a raised target slows the
    // walk: 300 * 400 / 640.3 is about 187.4, not 300. The 500 is taken whole, without subtracting
    // the agent's own 90.
    EXPECT_NEAR(force.z, 300 * 400 / Ogre::Vector3(0, 500, 400).length(), 1e-3f);
    behaviours.seek({-900, 0, 0});
    // From x = 100 this is straight along -X at the full 300. Had the agent's height of 90
    // counted, the result would be about 298.8 and miss the tolerance.
    EXPECT_TRUE(behaviours.calculate().positionEquals({-300, 0, 0}, 1e-3f)) << "one seek at a time";
    agent.setMaxSpeed(100);
    // The new limit applies to the seek already set; no second call to seek is needed.
    EXPECT_TRUE(behaviours.calculate().positionEquals({-100, 0, 0}, 1e-3f));
    behaviours.stopSeek();
    EXPECT_EQ(behaviours.calculate(), Ogre::Vector3::ZERO);
    EXPECT_EQ(behaviours.getSeek(), nullptr);
}

TEST(SoldierMovementController, MovesAlongTheWorldDirectionAtItsSpeedUnderGravity)
{
    SoldierMovementController controller(300);
    const Ogre::Vector3 gravity(0, -980, 0);
    // Turns X to +Z. A direction wrongly turned by it would change +Z to -X, and the step would
    // come out as x = -150.
    const Ogre::Quaternion facingSouth(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y);
    Ogre::Vector3 out;
    controller.move(out, {0, 0, 7}, facingSouth, gravity, 0.5f);
    // The wish's length of 7 doesn't matter: 300 * 0.5 gives 150 along Z, and gravity adds -980 *
    // 0.5 = -490.
    EXPECT_TRUE(out.positionEquals({0, -490, 150}, 1e-3f)) << "normalised, not turned by the facing: " << out;
    controller.setSpeed(100);
    controller.move(out, Ogre::Vector3::ZERO, facingSouth, gravity, 0.5f);
    // Standing still leaves just gravity's part. It is again -490, so no falling speed builds up
    // from one call to the next.
    EXPECT_TRUE(out.positionEquals({0, -490, 0}, 1e-3f)) << out;
}
