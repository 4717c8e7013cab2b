/*
 * Runs language loading, listener notification and picture placement through small hand-made
 * inputs. The loading tests write a throwaway folder of XML files, build a manager on it, load
 * languages by id and compare texts, image set and listener calls. The final test uses the shipped
 * texts instead, reading the XML both through the manager and directly.
 */
#include "core/Error.h"
#include "states/LanguageListener.h"
#include "frontend/TextManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Tarvek;

namespace
{

// The temporary stream is closed at the end of the statement, so the file is complete before a
// test reads it. An existing file is replaced, which the failure cases use to damage a good one.
void write(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// "xx" is listed but its file is never written, so looking it up succeeds and loading its texts
// fails.
const char* languagesXml = R"(<?xml version="1.0" encoding="UTF-8" ?>
<languages>
    <language id="en" name="English" imageset="Lang_en" file="en.xml"/>
    <language id="de" name="Deutsch" imageset="Lang_de" file="de.xml"/>
    <language id="xx" name="Missing" imageset="Lang_xx" file="missing.xml"/>
</languages>)";

struct TextsFolder
{
    // The process id keeps test processes running at the same time apart. Within one process the
    // path is the same each time, so only one TextsFolder may exist at once.
    fs::path path = fs::temp_directory_path() / ("zelvane_texts_" + std::to_string(::getpid()));
    TextsFolder()
    {
        fs::remove_all(path);
        fs::create_directories(path);
        write(path / "languages.xml", languagesXml);
        write(path / "en.xml", R"(<texts><text id="Title">Title</text><text id="OnlyEnglish">Only</text>
            <text id="Empty"></text></texts>)");
        write(path / "de.xml", "<texts><text id=\"Title\">Überschrift</text></texts>");
    }
    ~TextsFolder() { fs::remove_all(path); }
};

struct CountingListener : LanguageListener
{
    int calls = 0;
    void languageChanged() override { ++calls; }
};

} // namespace

TEST(TextManager, NewLanguageOverwritesAndKeepsTextsItLacks)
{
    TextsFolder folder;
    TextManager texts(folder.path.string());
    // Before any load, a lookup gives an empty string instead of throwing.
    EXPECT_EQ(texts.getText("Title"), "");
    texts.loadLanguage("en");
    EXPECT_EQ(texts.getText("Title"), "Title");
    EXPECT_EQ(texts.getImageset(), "Lang_en");
    // de.xml holds only "Title", so "OnlyEnglish" can only come from the earlier load: texts are
    // merged, not cleared.
    texts.loadLanguage("de");
    EXPECT_EQ(texts.getText("Title"), "Überschrift");
    EXPECT_EQ(texts.getText("OnlyEnglish"), "Only");
    EXPECT_EQ(texts.getText("Empty"), "");
    EXPECT_EQ(texts.getText("NoSuchId"), "");
    EXPECT_EQ(texts.getImageset(), "Lang_de");
    EXPECT_EQ(texts.getLanguage(), "de");
    EXPECT_EQ(texts.getPictureImage("Pause"), "Lang_de/Pause");
}

TEST(TextManager, ListenersAreHeldOnceAndToldInOrder)
{
    TextsFolder folder;
    TextManager texts(folder.path.string());
    std::vector<int> order;
    struct OrderListener : LanguageListener
    {
        std::vector<int>* order;
        int id;
        OrderListener(std::vector<int>* order, int id) : order(order), id(id) {}
        void languageChanged() override { order->push_back(id); }
    } first(&order, 1), second(&order, 2);
    CountingListener removed;
    texts.addListener(&first);
    texts.addListener(&second);
    // Adding again must neither duplicate nor move the entry: a duplicate would record 1, 2, 1 and
    // a move 2, 1.
    texts.addListener(&first);
    texts.addListener(&removed);
    texts.removeListener(&removed);
    texts.loadLanguage("en");
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(removed.calls, 0);
}

TEST(TextManager, BadLanguageOrFileThrowsNamingTheFileAndKeepsTheTexts)
{
    struct Case
    {
        const char* what;
        std::string languageId;
        std::function<void(const fs::path&)> breakIt;
        std::string messagePart;
    };
    // Each case loads "en" from a good folder, damages it, then expects loading languageId to
    // throw a message containing messagePart.
    const std::vector<Case> cases = {
        {"unknown language", "fr", [](const fs::path&) {}, "\"fr\" is not listed"},
        {"text file missing", "xx", [](const fs::path&) {}, "missing.xml"},
        {"languages.xml missing", "de", [](const fs::path& p) { fs::remove(p / "languages.xml"); },
         "languages.xml"},
        {"languages.xml malformed", "de",
         [](const fs::path& p) { write(p / "languages.xml", "<languages><lang"); }, "languages.xml"},
        {"text file malformed", "de",
         [](const fs::path& p) { write(p / "de.xml", "<texts><text id=\"A\">x</texts>"); }, "de.xml"},
        {"text file outside the texts folder", "de",
         [](const fs::path& p)
         {
             write(p / "languages.xml",
                   "<languages><language id=\"en\" name=\"E\" imageset=\"Lang_en\" file=\"en.xml\"/>"
                   "<language id=\"de\" name=\"D\" imageset=\"Lang_de\" "
                   "file=\"../../etc/de.xml\"/></languages>");
         },
         "\"../../etc/de.xml\" leaves its folder"},
        {"text without id", "de",
         [](const fs::path& p) { write(p / "de.xml", "<texts><text>x</text></texts>"); }, "de.xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextsFolder folder;
        TextManager texts(folder.path.string());
        texts.loadLanguage("en");
        CountingListener listener;
        texts.addListener(&listener);
        // The damage comes after the first successful load, so the languages.xml cases pass only
        // if loadLanguage reads the list again.
        c.breakIt(folder.path);
        try
        {
            texts.loadLanguage(c.languageId);
            // This records a failure without leaving the test, so the state checks below still
            // run.
            ADD_FAILURE() << "no error";
        }
        catch (const GameError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        EXPECT_EQ(texts.getText("Title"), "Title");
        EXPECT_EQ(texts.getImageset(), "Lang_en");
        EXPECT_EQ(listener.calls, 0);
    }
}

TEST(TextManager, PicturePlacement)
{
    struct Case
    {
        float w, h, screenW, screenH, end, parentW, parentH;
        PicturePlacement expected;
    };
    // For the first row, 200/800 = 0.25 wide, 60/600 = 0.1 high and x = 0.93 - 0.25 = 0.68. A
    // negative end centres: (1 - 0.25) / 2 = 0.375. In the half-size parent the width is 200 /
    // (800 * 0.5) = 0.5, so x = 0.9 - 0.5 = 0.4.
    const std::vector<Case> cases = {
        {200, 60, 800, 600, 0.93f, 1, 1, {0.25f, 0.1f, 0.68f}},    // ends at 93 % of the width
        {200, 60, 800, 600, -1.0f, 1, 1, {0.25f, 0.1f, 0.375f}},   // centred
        {200, 60, 800, 600, 0.9f, 0.5f, 0.5f, {0.5f, 0.2f, 0.4f}}, // inside a dialog half the screen
    };
    for (const Case& c : cases)
    {
        const PicturePlacement p = placePicture(c.w, c.h, c.screenW, c.screenH, c.end, c.parentW, c.parentH);
        EXPECT_FLOAT_EQ(p.relWidth, c.expected.relWidth);
        EXPECT_FLOAT_EQ(p.relHeight, c.expected.relHeight);
        EXPECT_FLOAT_EQ(p.relX, c.expected.relX);
    }
}

// The shipped languages: every language loads, and each has a text for every id any of them has.
TEST(TextManager, ShippedLanguagesHaveTheSameIds)
{
    const std::string folder = std::string(ZELVANE_SOURCE_DIR) + "/content/data_DEMO/texts";
    TextManager texts(folder);
    std::map<std::string, std::set<std::string>> idsByLanguage;
    std::set<std::string> allIds;
    for (const LanguageInfo& language : texts.getLanguages())
    {
        // Loading comes first because it throws on a text without an id, which would otherwise
        // give a null attribute below.
        texts.loadLanguage(language.id);
        // The file is parsed directly because getText would hide a gap, answering with a text kept
        // from the language loaded before.
        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((folder + "/" + language.file).c_str()));
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("text"); e;
             e = e->NextSiblingElement("text"))
        {
            idsByLanguage[language.id].insert(e->Attribute("id"));
            allIds.insert(e->Attribute("id"));
        }
    }
    // With a single language the comparison below would pass without checking anything.
    ASSERT_GE(idsByLanguage.size(), 2u);
    for (const auto& [language, ids] : idsByLanguage)
        for (const std::string& id : allIds)
            EXPECT_TRUE(ids.count(id)) << language << " lacks \"" << id << "\"";
}
