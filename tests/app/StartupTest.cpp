/*
 * Covers the choices and lists read before the game can run: which render system and shadow
 * technique to use, where the resources lie and which plug-ins to load. The two choices are plain
 * lookups with a fallback for unknown names. The two lists are read from small files written by
 * the tests, must keep file order, and must fail with an error when unusable. One test reads the
 * shipped resource list instead and compares it with the folders on disk.
 */
#include "core/Error.h"
#include "app/Startup.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Tarvek;

TEST(RenderSystemChoice, FirstMatchElseTheLastOne)
{
    const std::vector<std::string> names = {"OpenGL Rendering Subsystem", "OpenGL 3+ Rendering Subsystem",
                                            "Vulkan Rendering Subsystem"};
    struct Case
    {
        std::string wanted;
        size_t expected;
    };
    // A name without an exact match, the empty one included, gives the last index, here 2.
    const Case cases[] = {
        {"OpenGL Rendering Subsystem", 0},    {"OpenGL 3+ Rendering Subsystem", 1},
        {"Direct3D9 Rendering Subsystem", 2}, {"", 2},
        {"opengl rendering subsystem", 2}, // names are compared exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseRenderSystem(names, c.wanted), c.expected) << c.wanted;
    // Of two equal names the first wins, so the result is 0 and not the fallback's 1.
    EXPECT_EQ(chooseRenderSystem({"A", "A"}, "A"), 0u);
    EXPECT_EQ(chooseRenderSystem({"Only"}, "Other"), 0u);
    // An empty list has no last entry to fall back on, so it must throw rather than return an
    // index.
    EXPECT_THROW(chooseRenderSystem({}, "Any"), GameError);
}

TEST(ShadowTechnique, KnownNamesElseStencilModulative)
{
    EXPECT_EQ(shadowTechniqueFromName("SHADOWTYPE_TEXTURE_ADDITIVE"), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE);
    EXPECT_EQ(shadowTechniqueFromName("SHADOWTYPE_STENCIL_ADDITIVE"), Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
    EXPECT_EQ(shadowTechniqueFromName("SHADOWTYPE_TEXTURE_MODULATIVE"), Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    EXPECT_EQ(shadowTechniqueFromName("SHADOWTYPE_STENCIL_MODULATIVE"), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    EXPECT_EQ(shadowTechniqueFromName("none"), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
}

TEST(ResourceList, GroupsAndFoldersInFileOrder)
{
    // The process id keeps test processes running at the same time from sharing the file.
    const fs::path file = fs::temp_directory_path() / ("zelvane_res_" + std::to_string(::getpid()) + ".xml");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before it is read.
    std::ofstream(file)
        << "<resources>"
           "<group name=\"general\"><filesystem folder=\"a\"/><filesystem folder=\"b\"/></group>"
           "<!-- note --><group name=\"GUI\"><filesystem folder=\"c\"/></group>"
           "</resources>";
    const std::vector<ResourceLocation> got = readResourceList(file.string());
    // Removed ahead of the assertion, which would leave the test early and the file behind.
    fs::remove(file);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].group + ":" + got[0].folder, "general:a");
    EXPECT_EQ(got[1].group + ":" + got[1].folder, "general:b");
    EXPECT_EQ(got[2].group + ":" + got[2].folder, "GUI:c");
}

TEST(ResourceList, BadFilesAreErrorsNamingTheFile)
{
    const fs::path file = fs::temp_directory_path() / ("zelvane_res_" + std::to_string(::getpid()) + ".xml");
    // In turn: a folder element never closed, an empty file, a group without a name and a folder
    // element without its folder.
    const char* bad[] = {"<resources><group name=\"g\"><filesystem folder=\"a\"></group></resources>", "",
                         "<resources><group><filesystem folder=\"a\"/></group></resources>",
                         "<resources><group name=\"g\"><filesystem/></group></resources>"};
    for (const char* text : bad)
    {
        // Opening the stream truncates the file, so each text fully replaces the one before.
        std::ofstream(file) << text;
        try
        {
            readResourceList(file.string());
            ADD_FAILURE() << "accepted: " << text;
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos) << e.what();
        }
    }
    fs::remove(file);
    // The file was just removed, so the same path now serves as the missing-file case.
    EXPECT_THROW(readResourceList(file.string()), GameError);
}

TEST(ResourceList, TheShippedListNamesExistingFolders)
{
    // Folders in the list are relative to the game directory, so they are joined to it before the
    // check.
    for (const ResourceLocation& loc : readResourceList(ZELVANE_GAME_DIR "/resources_DEMO.xml"))
        EXPECT_TRUE(fs::is_directory(fs::path(ZELVANE_GAME_DIR) / loc.folder)) << loc.folder;
}

TEST(PluginList, PathsInFileOrderUnderTheFolder)
{
    TestFiles::TempDir dir("zelvane_plugins");
    const std::string file = (dir.path / "plugins.cfg").string();
    // Also covers a comment, a blank line, and spaces around the equals sign and at the line's
    // end, which must not end up in the path: the last line gives "/usr/lib/OGRE/Codec_STBI".
    TestFiles::writeAll(
        file, "# a comment\nPluginFolder=/usr/lib/OGRE\nPlugin=RenderSystem_GL\n\nPlugin = Codec_STBI \n");
    const std::vector<std::string> expected = {"/usr/lib/OGRE/RenderSystem_GL", "/usr/lib/OGRE/Codec_STBI"};
    EXPECT_EQ(readPluginList(file), expected);

    TestFiles::writeAll(file, "PluginFolder=/usr/lib/OGRE\n");
    EXPECT_THROW(readPluginList(file), GameError) << "a list without plug-ins cannot start the game";
    EXPECT_THROW(readPluginList((dir.path / "missing.cfg").string()), GameError);
}
