/*
 * Checks the number counter together with its XML form, and the random draws the game plays its
 * chances with. A listener added to googletest restarts the generator ahead of each test, so what
 * a test draws doesn't depend on the tests before it. The counter tests go through serialize and
 * deserialize, while the random ones check range, spread and repeatability.
 */
#include "core/AutoIncrement.h"
#include "core/Error.h"
#include "core/Random.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <vector>

using namespace Tarvek;

namespace
{
// Every test starts on the game's start-up draws, so a test that plays chances out gives the same
// result alone (as ctest runs it) and after others in one process.
class RestartRandomForEachTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { restartRandom(); }
};
// Initialising this constant runs the lambda, which gets the listener registered without a main of
// its own here. Append hands the listener over to googletest, which deletes it.
const bool kRandomRestartsForEachTest = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new RestartRandomForEachTest);
    return true;
}();
} // namespace

TEST(AutoIncrement, NumbersAreHandedOutSavedAndRestored)
{
    AutoIncrement counter;
    EXPECT_EQ(counter.next(), 0);
    EXPECT_EQ(counter.next(), 1);
    EXPECT_EQ(counter.next(), 2);

    const std::unique_ptr<TiXmlElement> saved = counter.serialize();
    EXPECT_EQ(std::string(saved->Value()), "auto_increment");
    // The saved number is the next one to hand out, not the last one given: after 0, 1 and 2 it is
    // 3.
    EXPECT_STREQ(saved->Attribute("currentNumber"), "3");

    counter.reset();
    EXPECT_EQ(counter.next(), 0);
    counter.deserialize(*saved);
    EXPECT_EQ(counter.next(), 3);

    TiXmlElement seven("auto_increment");
    seven.SetAttribute("currentNumber", 7);
    counter.deserialize(seven);
    EXPECT_EQ(counter.next(), 7);
}

TEST(AutoIncrement, BrokenElementIsRefusedAndKeepsTheNumber)
{
    AutoIncrement counter;
    counter.next();
    TiXmlElement missing("auto_increment");
    TiXmlElement malformed("auto_increment");
    malformed.SetAttribute("currentNumber", "seven");
    EXPECT_THROW(counter.deserialize(missing), GameError);
    try
    {
        counter.deserialize(malformed);
        FAIL() << "no error";
    }
    catch (const GameError& e)
    {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("\"currentNumber\" value \"seven\""));
    }
    // One number was taken before the two refused elements, so getting 1 shows that neither of
    // them moved the counter.
    EXPECT_EQ(counter.next(), 1);
}

TEST(RandomInt, StaysInTheClosedRangeAndReachesEveryValue)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(randomInt(3, 3), 3);
    // With the bounds reversed the first argument comes back.
    EXPECT_EQ(randomInt(5, 2), 5);

    int counts[11] = {};
    for (int i = 0; i < 11000; ++i)
    {
        const int r = randomInt(-5, 5);
        ASSERT_GE(r, -5);
        ASSERT_LE(r, 5);
        ++counts[r + 5];
    }
    for (int value = 0; value < 11; ++value)
    {
        // 11000 draws over 11 values make 1000 expected for each, with a standard deviation of
        // about 30, so the limits leave more than six deviations either way.
        EXPECT_GT(counts[value], 800) << value - 5;
        EXPECT_LT(counts[value], 1200) << value - 5;
    }
}

TEST(RandomInt, RestartingGivesTheStartUpDrawsAgain)
{
    std::vector<int> first, again;
    for (int i = 0; i < 20; ++i)
        first.push_back(randomInt(0, 1000));
    restartRandom();
    for (int i = 0; i < 20; ++i)
        again.push_back(randomInt(0, 1000));
    EXPECT_EQ(first, again);
}

TEST(RandomReal, StaysInTheRangeAndSpreadsOverIt)
{
    EXPECT_EQ(randomReal(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(randomReal(1.0f, 0.0f), 1.0f);
    int halves[2] = {};
    for (int i = 0; i < 2000; ++i)
    {
        const float r = randomReal(0.0f, 3.14159f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 3.14159f);
        // 1.570795 is half of 3.14159, so about 1000 of the 2000 draws belong in each half.
        ++halves[r < 1.570795f ? 0 : 1];
    }
    EXPECT_GT(halves[0], 850);
    EXPECT_GT(halves[1], 850);
}
