/*
 * Checks how the game finds its folders and prepares those it writes to. The tests build small
 * folder trees in temporary places and pass the program's folder, a relative share path and a
 * made-up environment to findGameFolders, so the real environment plays no part. The texts of the
 * errors are compared too, since they must tell the player which folder or variable is at fault.
 */
#include "core/DataPath.h"
#include "core/Error.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace Tarvek;
using TestFiles::TempDir;

namespace
{
// An install prefix with "games/zelvane" and "share/games/zelvane/data_DEMO".
struct Prefix
{
    // It must stay declared before bin, whose initialiser reads dir.path. The constructor's body
    // runs after both and fills the tree.
    TempDir dir{"zelvane_prefix"};
    std::string bin = (dir.path / "games").string();
    Prefix()
    {
        fs::create_directories(dir.path / "games");
        fs::create_directories(dir.path / "share/games/zelvane/data_DEMO");
    }
};

// Answers as getenv does: null for a name that isn't listed, an empty text for one listed as
// empty. The lambda holds its own copy of the map, so it may outlive a temporary argument, and the
// pointers it gives point into that copy.
std::function<const char*(const char*)> envOf(const std::map<std::string, std::string>& vars)
{
    return [vars](const char* name) -> const char*
    {
        const auto found = vars.find(name);
        return found == vars.end() ? nullptr : found->second.c_str();
    };
}

// Gives an empty text when nothing was thrown, so a search for part of a message then fails.
// Exceptions other than GameError pass through and fail the test.
std::string errorOf(const std::function<void()>& run)
{
    try
    {
        run();
    }
    catch (const GameError& e)
    {
        return e.what();
    }
    return "";
}
} // namespace

TEST(GameFolders, BuildFolderKeepsTheWorkingDirectoryLayout)
{
    TempDir build{"zelvane_buildfolder"};
    fs::create_directories(build.path / "data_DEMO");
    // The environment is empty, so this layout must do without HOME and the XDG variables. The
    // answers are relative to the working directory although the folder passed in is absolute.
    const GameFolders f = findGameFolders(build.path.string(), "../share/games/zelvane", envOf({}));
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.data, "./data_DEMO");
    EXPECT_EQ(f.playerData, "./data_DEMO");
    EXPECT_EQ(inFolder(f.config, "config.xml"), "config.xml");
    EXPECT_EQ(inFolder(f.base, "plugins.cfg"), "plugins.cfg");
}

TEST(GameFolders, InstalledGameReadsThePrefixAndWritesTheXdgFolders)
{
    Prefix prefix;
    // The paths are compared as text, so links in the temporary folder's own path have to be
    // resolved here first.
    const std::string share = fs::canonical(prefix.dir.path).string() + "/share/games/zelvane";
    struct Case
    {
        std::map<std::string, std::string> env;
        std::string playerData, config;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/zelvane", "/home/p/.config/zelvane"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/d/zelvane",
         "/c/zelvane"},
        // Empty or relative values are ignored, as the XDG rules say.
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel"}},
         "/home/p/.local/share/zelvane",
         "/home/p/.config/zelvane"},
        {{{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}}, "/d/zelvane", "/c/zelvane"},
    };
    // The last case has no HOME at all, which is fine as long as both XDG folders are given.
    for (const Case& c : cases)
    {
        const GameFolders f = findGameFolders(prefix.bin, "../share/games/zelvane", envOf(c.env));
        EXPECT_TRUE(f.installed);
        EXPECT_EQ(f.base, share);
        EXPECT_EQ(f.data, share + "/data_DEMO");
        EXPECT_EQ(f.playerData, c.playerData);
        EXPECT_EQ(f.config, c.config);
        EXPECT_EQ(inFolder(f.config, "config.xml"), c.config + "/config.xml");
    }
}

TEST(GameFolders, MissingDataOrHomeIsAClearError)
{
    Prefix prefix;
    // An empty HOME counts as no HOME.
    const std::string noHome = errorOf(
        [&] {
            findGameFolders(prefix.bin, "../share/games/zelvane", envOf({{"HOME", ""}}));
        });
    EXPECT_NE(noHome.find("XDG_DATA_HOME nor HOME"), std::string::npos) << noHome;
    const std::string noData = errorOf(
        [&] {
            findGameFolders(prefix.bin, "../share/other", envOf({{"HOME", "/home/p"}}));
        });
    // The message has to list both places that were tried, the share folder and the program's own.
    EXPECT_NE(noData.find("/share/other/data_DEMO"), std::string::npos) << noData;
    EXPECT_NE(noData.find(prefix.bin + "/data_DEMO"), std::string::npos) << noData;
}

TEST(GameFolders, FoldersAreCreatedAndUnwritableOnesNamed)
{
    TempDir home{"zelvane_home"};
    GameFolders f;
    f.playerData = (home.path / "share/zelvane").string();
    f.config = (home.path / "config/zelvane").string();
    f.logs = f.playerData;
    prepareWritableFolders(f);
    EXPECT_TRUE(fs::is_directory(f.playerData));
    EXPECT_TRUE(fs::is_directory(f.config));
    EXPECT_TRUE(fs::is_empty(f.config)) << "the write check leaves nothing behind";

    // A file where the folder should be, and a folder nobody can write in (even root).
    TestFiles::writeAll(home.path / "blocked", "x");
    // The parent is a plain file, so the folder cannot be made.
    f.config = (home.path / "blocked/zelvane").string();
    std::string error = errorOf([&] { prepareWritableFolders(f); });
    EXPECT_NE(error.find(f.config), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be created"), std::string::npos) << error;
    // This folder exists already, so it gets past the creation step and fails at the write check,
    // which has its own message.
    f.config = "/proc";
    error = errorOf([&] { prepareWritableFolders(f); });
    EXPECT_NE(error.find("\"/proc\""), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}
