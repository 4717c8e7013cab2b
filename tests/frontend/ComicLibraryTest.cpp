/*
 * Writes small comic catalogues, layouts and image sets into a temporary folder, loads them
 * through ComicLibrary and checks page turning, refusal at load and the shipped data. ComicFolder
 * lays out the folders and the files of one good page when it is built, and its load() then writes
 * comics.xml and constructs the library from it. A test that needs more or fewer files changes the
 * folder between those two steps, because the catalogue is checked while it loads. Failures are
 * read as text through errorOf and compared with the expected message.
 */
#include "core/Error.h"
#include "frontend/ComicLibrary.h"

#include "ErrorOf.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tarvek;
using testing::HasSubstr;
using TestKit::errorOf;

namespace
{

// The names here are what a catalogue entry has to match: page "Page1" and balloon "Balloon1" are
// found, while the refusal cases ask for "Page9" and "Balloon7".
const char* kPageLayout = R"(<GUILayout version="4">
    <Window type="DefaultWindow" name="Page1">
        <Window type="TarvekLook/StaticImage" name="Panel00" />
        <Window type="TarvekLook/StaticText" name="Balloon1" />
    </Window>
</GUILayout>)";

// A catalogue in a folder with the page layout and the pictures of two languages.
struct ComicFolder
{
    // Has to stay the first member: the two paths below are initialised from dir.path, and members
    // are initialised in the order they are declared.
    TestFiles::TempDir dir{"zelvane_comics"};
    std::string layouts = (dir.path / "layouts").string();
    std::string imagesets = (dir.path / "imagesets").string();

    ComicFolder()
    {
        std::filesystem::create_directories(layouts);
        std::filesystem::create_directories(imagesets);
        TestFiles::writeAll(layouts + "/Page.layout", kPageLayout);
        // A picture file is named from the comic, the page and the language: comic "Story", page
        // "Page1" in German gives TarvekStoryPage1german.imageset. A comic of another name or a
        // second page needs its own files before load().
        for (const char* language : {"english", "german"})
            TestFiles::writeAll(imagesets + "/TarvekStoryPage1" + language + ".imageset", "<Imageset/>");
    }

    // Adds the root element itself, so callers pass only the comic elements. An error thrown by
    // the constructor passes straight to the caller.
    ComicLibrary load(const std::string& comics)
    {
        const std::string path = (dir.path / "comics.xml").string();
        TestFiles::writeAll(path, "<comics>" + comics + "</comics>");
        return ComicLibrary(path, layouts, imagesets, {"english", "german"});
    }
};

// Fits kPageLayout, so a comic made of this page alone loads. The comic element around it is left
// to the caller, which also chooses the comic's name.
const std::string kGoodPage =
    R"(<page name="Page1" layout="Page.layout"><panel><balloon name="Balloon1" text_id="T" /></panel></page>)";

} // namespace

TEST(ComicLibrary, PagesTurnWithinTheComicAndKeepTheirMusicAndTime)
{
    ComicFolder folder;
    TestFiles::writeAll(folder.layouts + "/Page2.layout",
                        R"(<GUILayout><Window name="Page2"><Window name="Panel00" /></Window></GUILayout>)");
    // Four files: Page2 of "Story" and Page1 of "Short", each in both languages. Page1 of "Story"
    // already has its pictures from the constructor.
    for (const char* language : {"english", "german"})
        for (const char* picture : {"TarvekStoryPage2", "TarvekShortPage1"})
            TestFiles::writeAll(folder.imagesets + "/" + picture + language + ".imageset", "<Imageset/>");
    ComicLibrary comics = folder.load(R"(<comic name="Story">)" + kGoodPage +
                                      R"(<page name="Page2" layout="Page2.layout"><music name="theme.ogg" />)"
                                      R"(<changeTime value="3.5" /></page></comic>)"
                                      R"(<comic name="Short">)" +
                                      kGoodPage + "</comic>");

    // Loading selects no comic, so asking for the current one fails until selectComic succeeds.
    // The messages are compared whole, including the space at the start of the first.
    EXPECT_EQ(errorOf([&] { comics.getCurrentComic(); }), " doesn't defined actual comic");
    EXPECT_EQ(errorOf([&] { comics.selectComic("Missing"); }), "\"Missing\" doesn't exist");
    comics.selectComic("Story");
    Comic& story = comics.getCurrentComic();
    ASSERT_EQ(story.getPages().size(), 2u);
    EXPECT_EQ(story.getPages()[0].panels.at(0).balloons.at(0).textId, "T");
    EXPECT_TRUE(story.getPages()[0].music.empty());
    EXPECT_EQ(story.getPages()[1].music, "theme.ogg");
    EXPECT_FLOAT_EQ(story.getPages()[1].changeTime, 3.5f);

    // Turning stops at the ends instead of wrapping or failing: going back from Page1 gives Page1
    // again, and going on from Page2 gives Page2.
    EXPECT_TRUE(story.isFirstPage());
    EXPECT_EQ(story.previousPage().name, "Page1");
    EXPECT_EQ(story.nextPage().name, "Page2");
    EXPECT_TRUE(story.isLastPage());
    EXPECT_EQ(story.nextPage().name, "Page2");
    // The comic stands on Page2 here, so the check below proves that reset goes back to the start.
    story.reset();
    EXPECT_EQ(story.getCurrentPage().name, "Page1");

    // A comic of one page is on its first and its last page at once.
    comics.selectComic("Short");
    EXPECT_TRUE(comics.getCurrentComic().isFirstPage());
    EXPECT_TRUE(comics.getCurrentComic().isLastPage());
}

// A comic that could only fail while it is shown is refused when the catalogue loads.
TEST(ComicLibrary, ACatalogueThatCannotBeShownWholeIsRefusedNamingTheComic)
{
    // Each entry has a single defect and a fragment that only its own message should contain, so a
    // refusal for some other reason does not pass.
    const struct
    {
        const char* what;
        std::string comics;
        const char* error;
    } cases[] = {
        {"no pages", R"(<comic name="Story" />)", "the comic has no pages"},
        {"missing layout", R"(<comic name="Story"><page name="Page1" layout="Gone.layout" /></comic>)",
         "Gone.layout"},
        {"layout leaving its folder",
         R"(<comic name="Story"><page name="Page1" layout="../x.layout" /></comic>)", "leaves its folder"},
        {"no page window", R"(<comic name="Story"><page name="Page9" layout="Page.layout" /></comic>)",
         "no page window \"Page9\""},
        {"no balloon window",
         R"(<comic name="Story"><page name="Page1" layout="Page.layout"><panel><balloon name="Balloon7" text_id="T" /></panel></page></comic>)",
         "no balloon window \"Balloon7\""},
        {"listed twice",
         R"(<comic name="Story">)" + kGoodPage + R"(</comic><comic name="Story">)" + kGoodPage + "</comic>",
         "listed twice"},
        {"bad time",
         R"(<comic name="Story"><page name="Page1" layout="Page.layout"><changeTime value="soon" /></page></comic>)",
         "changeTime"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ComicFolder folder;
        const std::string error = errorOf([&] { folder.load(c.comics); });
        // The message has to give the reason, the file and the quoted comic name together.
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_THAT(error, HasSubstr("comics.xml"));
        EXPECT_THAT(error, HasSubstr("\"Story\""));
    }

    // A page picture missing in one language.
    ComicFolder folder;
    // The English picture stays in place, so the load must look for each language in its list and
    // not stop at the first one found.
    std::filesystem::remove(folder.imagesets + "/TarvekStoryPage1german.imageset");
    EXPECT_THAT(errorOf([&] { folder.load(R"(<comic name="Story">)" + kGoodPage + "</comic>"); }),
                HasSubstr("TarvekStoryPage1german.imageset"));
}

// Every comic the game ships shows whole in both languages with the pictures the build draws.
TEST(ComicLibrary, TheShippedComicsLoadWithTheirPictures)
{
    // The constructor does the real check here, since a missing layout or picture makes it throw
    // and fails the test. The names below only prove that the comics are listed.
    ComicLibrary comics(ZELVANE_DATA_DIR "/levels/comics.xml", ZELVANE_DATA_DIR "/gui/layouts",
                        ZELVANE_DATA_DIR "/gui/imagesets", {"english", "german"});
    for (const char* name : {"Comic01", "Comic02", "Comic03", "Comic04", "Comic11"})
        EXPECT_TRUE(comics.hasComic(name)) << name;
}
