// The level's context: a manager the level has not listed (yet, or any more) is refused with
// its class's name, and an object asks its level only once it has joined one.
#include "ErrorOf.h"
#include "core/AutoIncrement.h"
#include "core/LevelContext.h"
#include "world/GameObject.h"
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{

class Bystander : public GameObject
{
public:
    Bystander() : GameObject("bystander", nullptr) {}
    std::unique_ptr<TiXmlElement> serialize() const override { return nullptr; }
    void deserialize(const TiXmlElement&) override {}
    void initialize(const TiXmlElement&) override {}
    int getAIType() const override { return 4; }
};

} // namespace

TEST(LevelContext, FindsWhatIsListedAndRefusesWhatIsNotNamingItsClass)
{
    const std::string missing =
        "This level has no Tarvek::AutoIncrement (used before it was made or after it went)";
    LevelContext context;
    EXPECT_EQ(TestKit::errorOf([&] { context.get<AutoIncrement>(); }), missing);
    EXPECT_FALSE(context.has<AutoIncrement>());

    AutoIncrement names;
    context.provide(names);
    EXPECT_EQ(&context.get<AutoIncrement>(), &names);
    // A class known by name only is named all the same.
    EXPECT_EQ(TestKit::errorOf([&] { context.get<Level>(); }),
              "This level has no Tarvek::Level (used before it was made or after it went)");

    context.withdraw<AutoIncrement>();
    EXPECT_EQ(TestKit::errorOf([&] { context.get<AutoIncrement>(); }), missing);
    context.provide(names);
    context.clear();
    EXPECT_FALSE(context.has<AutoIncrement>());

    const LevelContext listing{names};
    EXPECT_EQ(&listing.get<AutoIncrement>(), &names);
}

TEST(LevelContext, AnObjectReachesTheLevelItJoined)
{
    Bystander object;
    EXPECT_EQ(TestKit::errorOf([&] { object.context(); }), "The object \"bystander\" is in no level");
    AutoIncrement names;
    const LevelContext level{names};
    object.joinLevel(level);
    EXPECT_EQ(&object.context().get<AutoIncrement>(), &names);
}
