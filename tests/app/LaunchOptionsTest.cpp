/*
 * Checks the command-line parser in both directions: what it accepts and stores, and what it
 * refuses with an error naming the option. Arguments go in as a list of strings without the
 * program name, and a plain structure comes out, so no game has to start. The last test ties the
 * parser to the help text, so that an option listed there cannot be accepted yet left unexplained.
 */
#include "core/Error.h"
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

using namespace Tarvek;

TEST(LaunchOptions, ReadsEveryOption)
{
    // Mixes the two spellings, "--name value" and "--name=value". The screenshot and Lua options
    // are given twice, with the later frame first.
    const LaunchOptions o = parseLaunchOptions(
        {"--frames", "150", "--fixed-dt=0.033", "--input", "in.txt", "--screenshot", "50:/tmp/a.png",
         "--screenshot=10:b.png", "--log-states", "--stats", "s.csv", "--level=level01", "--profile", "test",
         "--log-camera", "600", "--lua", "300:b.lua", "--lua=20:a.lua"});
    EXPECT_EQ(o.frames, 150);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.033f);
    EXPECT_EQ(o.inputFile, "in.txt");
    // An assertion that ends the test, because the lines below index into the list. The entries
    // keep command-line order and are not sorted: frame 50 stays ahead of frame 10.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 50);
    EXPECT_EQ(o.screenshots[0].file, "/tmp/a.png");
    EXPECT_EQ(o.screenshots[1].frame, 10);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_TRUE(o.logStates);
    EXPECT_EQ(o.statsFile, "s.csv");
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.levelName, "level01");
    EXPECT_EQ(o.profileName, "test");
    EXPECT_EQ(o.logCameraFrame, 600);
    ASSERT_EQ(o.luaFiles.size(), 2u);
    EXPECT_EQ(o.luaFiles[0].frame, 300);
    EXPECT_EQ(o.luaFiles[0].file, "b.lua");
    EXPECT_EQ(o.luaFiles[1].frame, 20);
    EXPECT_EQ(o.luaFiles[1].file, "a.lua");

    // Zero means the option was not given. It cannot be confused with a typed value, since the
    // parser refuses 0 for both --frames and --fixed-dt.
    const LaunchOptions none = parseLaunchOptions({});
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(none.fixedDt, 0.0f);
    EXPECT_TRUE(parseLaunchOptions({"--help"}).help);
    EXPECT_FALSE(none.checkData);
    EXPECT_TRUE(parseLaunchOptions({"--check-data"}).checkData);
    // The test explosion key is a developer's, asked for by name and listed in the help.
    EXPECT_FALSE(none.developerKeys);
    EXPECT_TRUE(parseLaunchOptions({"--developer-keys"}).developerKeys);
    EXPECT_NE(std::string(launchOptionsHelp()).find("--developer-keys"), std::string::npos);
}

TEST(LaunchOptions, BadValuesAreErrorsNamingTheOption)
{
    // Besides missing and malformed values, this holds switches given a value, --level and
    // --profile without each other, and options that exclude one another. "nan" is there because
    // number parsers commonly accept it, and "--frame" because a shortened name must not pass for
    // --frames.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--frames", "10x"},
        {"--frames="},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "fast"},
        {"--fixed-dt", "nan"},
        {"--screenshot", "50"},
        {"--screenshot", "x:a.png"},
        {"--screenshot", "5:"},
        {"--lua", "a.lua"},
        {"--lua", "0:a.lua"},
        {"--lua=7:"},
        {"--input"},
        {"--stats"},
        {"--log-states=yes"},
        {"--frame", "10"},
        {"extra"},
        {"--level", "level01"},
        {"--profile", "test"},
        {"--level"},
        {"--profile="},
        {"--log-camera", "0"},
        {"--check-data=yes"},
        {"--check-data", "--level", "level01", "--profile", "test"},
        {"--record"},
        {"--version=1"},
        {"--input", "a", "--record", "a"},
    };
    for (const auto& args : bad)
    {
        try
        {
            parseLaunchOptions(args);
            ADD_FAILURE() << "accepted " << args[0];
        }
        catch (const GameError& e)
        {
            // Cuts "--frames=" down to "--frames". Without an equals sign find gives npos, and
            // substr then keeps the whole argument.
            const std::string name = args[0].substr(0, args[0].find('='));
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// Every option the parser takes is explained by --help, and --version reads.
TEST(LaunchOptions, HelpNamesEveryOptionAndTheControls)
{
    // Kept by hand: a new option needs an entry here, with values the parser accepts, or neither
    // its parsing nor its help is checked by this test.
    const std::vector<std::vector<std::string>> accepted = {
        {"--help"},
        {"-h"},
        {"--version"},
        {"--check-data"},
        {"--log-states"},
        {"--frames", "5"},
        {"--fixed-dt", "1"},
        {"--input", "a"},
        {"--stats", "a"},
        {"--log-camera", "3"},
        {"--record", "a"},
        {"--benchmark", "a"},
        {"--screenshot", "1:a"},
        {"--lua", "1:a"},
        {"--level", "a", "--profile", "b"},
    };
    const std::string help = launchOptionsHelp();
    for (const auto& args : accepted)
    {
        EXPECT_NO_THROW(parseLaunchOptions(args)) << args[0];
        // Values such as "5" or "1:a" are skipped. An option must stand in the help with a space
        // before it and a space or comma after it, so "--frames" could not vouch for a shorter
        // "--frame".
        for (const std::string& arg : args)
            if (arg[0] == '-')
                EXPECT_TRUE(help.find(" " + arg + " ") != std::string::npos ||
                            help.find(" " + arg + ",") != std::string::npos)
                    << arg;
    }
    for (const char* control : {"W A S D", "left mouse button", "F5 / F9", "Escape"})
        EXPECT_NE(help.find(control), std::string::npos) << control;
    EXPECT_TRUE(parseLaunchOptions({"--version"}).version);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix whatever version text follows.
    EXPECT_EQ(versionLine().rfind("zelvane ", 0), 0u);
}
