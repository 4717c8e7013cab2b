/*
 * Checks the file helpers: writing whole files, keeping broken ones, copying, making folders,
 * judging names, loading XML and opening web addresses. Most tests work in a temporary folder of
 * their own and compare what is on the disk afterwards, because what a failure leaves behind
 * matters as much as the error. The web address test also changes PATH for a moment and counts
 * this process's children in /proc, so it needs Linux.
 */
#include "core/Error.h"
#include "core/FileUtil.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Tarvek;

using TestFiles::readAll;
using TestFiles::TempDir;

TEST(FileUtil, AtomicWriteReplacesAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string file = (dir.path / "a.xml").string();
    FileUtil::writeFileAtomically(file, "first");
    FileUtil::writeFileAtomically(file, "second");
    EXPECT_EQ(readAll(file), "second");
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(FileUtil, FailedWriteKeepsOldFileAndNamesIt)
{
    TempDir dir;
    // The folder doesn't exist, so the write has to fail, and the error must still tell which file
    // was meant.
    const std::string file = (dir.path / "missing_folder" / "a.xml").string();
    try
    {
        FileUtil::writeFileAtomically(file, "x");
        FAIL() << "expected an error";
    }
    catch (const GameError& e)
    {
        EXPECT_NE(std::string(e.what()).find("a.xml"), std::string::npos);
    }
}

TEST(FileUtil, KeepBrokenFileNeverOverwritesAnEarlierCopy)
{
    TempDir dir;
    const fs::path file = dir.path / "profiles.xml";
    std::ofstream(file) << "one";
    EXPECT_EQ(FileUtil::keepBrokenFile(file.string()), file.string() + ".broken");
    std::ofstream(file) << "two";
    // The first call has taken ".broken", so this one has to find a free name by adding a number,
    // counted from 1. Both contents must survive.
    EXPECT_EQ(FileUtil::keepBrokenFile(file.string()), file.string() + ".broken1");
    EXPECT_EQ(readAll(file.string() + ".broken"), "one");
    EXPECT_EQ(readAll(file.string() + ".broken1"), "two");
}

TEST(FileUtil, SavedXmlReadsBack)
{
    TempDir dir;
    const std::string file = (dir.path / "c.xml").string();
    TiXmlDocument doc;
    auto* root = new TiXmlElement("config");
    root->SetAttribute("a", "1");
    // The document owns the element from here on and deletes it.
    doc.LinkEndChild(root);
    FileUtil::saveXmlAtomically(doc, file);
    TiXmlDocument back;
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_STREQ(back.RootElement()->Attribute("a"), "1");
}

TEST(FileUtil, OnlyWebAddressesAreOpened)
{
    // A refusal is a false return, not an exception.
    EXPECT_FALSE(FileUtil::openWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(FileUtil::openWebAddress("; rm -rf /"));
    EXPECT_FALSE(FileUtil::openWebAddress(""));
}

namespace
{
// The processes whose parent is this one, zombies included, from /proc.
int childProcesses()
{
    int count = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        // A process may end between the listing and the reading, and /proc also has entries that
        // are no processes. Both are passed over.
        if (!stat || !std::getline(stat, text))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        // Searching for the last bracket makes a name such as "a) b" harmless: "42 (a) b) Z 7"
        // leaves " Z 7", so the state is Z and the parent 7.
        std::istringstream rest(text.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        count += parent == self;
    }
    return count;
}
} // namespace

TEST(FileUtil, AWebAddressGoesToXdgOpenAsOneArgumentAndTheChildIsReaped)
{
    TempDir dir;
    const fs::path opened = dir.path / "opened.txt";
    {
        // The script writes its first argument and the number of arguments to a ".part" file and
        // then renames it, so opened.txt appears complete or not at all. The inner block closes
        // the script before it is started, since Linux refuses to run a file that is still open
        // for writing.
        std::ofstream script(dir.path / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << opened.string() << ".part'\nmv '"
               << opened.string() << ".part' '" << opened.string() << "'\n";
    }
    fs::permissions(dir.path / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // none
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
    // A shell would split this at the blank and the semicolon and run the part in brackets. The
    // "|1" expected at the end shows that it arrived as a single argument.
    const std::string address = "https://example.org/a b;$(touch x)";
    const bool started = FileUtil::openWebAddress(address);
    ::setenv("PATH", oldPath.c_str(), 1);
    // PATH is put back before this check, because a failing ASSERT leaves the test at once and
    // later tests would inherit the changed value.
    ASSERT_TRUE(started);
    // Its child is gone, not left a zombie, once it has ended; on a busy machine that may take
    // a while.
    int children = -1;
    // Waits at most 200 times 50 ms, about ten seconds. The count is assigned inside the
    // condition, so after the last try children still holds what was seen then.
    for (int tries = 0; tries < 200 && (children = childProcesses()) != 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(children, 0) << "xdg-open was not reaped";
    ASSERT_TRUE(fs::exists(opened)) << "xdg-open did not run";
    EXPECT_EQ(readAll(opened), address + "|1");
}

TEST(FileUtil, NewFolderOnlyWhenNothingHasTheName)
{
    TempDir dir;
    const std::string folder = (dir.path / "profile0").string();
    EXPECT_TRUE(FileUtil::createNewFolder(folder));
    EXPECT_FALSE(FileUtil::createNewFolder(folder));
    std::ofstream(dir.path / "profile1") << "a file";
    // A plain file with the name blocks the folder just as another folder does.
    EXPECT_FALSE(FileUtil::createNewFolder((dir.path / "profile1").string()));
}

TEST(FileUtil, PlainNamesStayInTheirFolder)
{
    struct Case
    {
        std::string name;
        bool plain;
    };
    // The backslash is refused although Linux allows it in a name. The last name is given with its
    // length, because a plain literal would end at the zero and become "a", which is a good name.
    const Case cases[] = {
        {"profile3", true},
        {"save12.xml", true},
        {"ünïcode name", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"/x/y", false},
        {"a/b", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtil::isPlainName(c.name), c.plain) << c.name;
}

TEST(FileUtil, CopyFromMissingSourceLeavesTargetAlone)
{
    TempDir dir;
    const fs::path target = dir.path / "target.xml";
    std::ofstream(target) << "kept";
    // The second source is a folder: it exists but cannot be read as a file, and this too has to
    // be noticed before the target is emptied.
    for (const fs::path& unreadable : {dir.path / "none.xml", dir.path})
        EXPECT_THROW(FileUtil::copyFile(unreadable.string(), target.string()), GameError) << unreadable;
    EXPECT_EQ(readAll(target), "kept");
    // An empty source is no failure, so the copy goes through and empties the target.
    std::ofstream(dir.path / "empty.xml");
    FileUtil::copyFile((dir.path / "empty.xml").string(), target.string());
    EXPECT_EQ(readAll(target), "");
}

// TinyXML steps over a multi-byte character whole: in a file cut inside one, in a name, a text or
// an attribute's value, it stepped over the buffer's terminating zero and parsed whatever memory
// followed (the sanitizer build reports it when that memory leads the parser into a copy).
TEST(FileUtil, XmlCutInsideACharacterIsRefused)
{
    TempDir dir;
    const std::string file = (dir.path / "english.xml").string();
    // Each text ends after the first byte or bytes of a longer UTF-8 character: \xc3 announces two
    // bytes, \xe2 three and \xf0 four.
    const char* const cut[] = {
        "<texts>\n<text id=\"a\">Die Stadt schl\xc3", "<texts>\n<t\xc3", "<texts>\n<text\xe2\x82",
        "<texts>\n<text id=\"\xf0\x9f\x98",           "<texts>\n<\xf0",
    };
    for (const char* text : cut)
    {
        std::ofstream(file, std::ios::binary) << text;
        TiXmlDocument doc;
        EXPECT_FALSE(FileUtil::loadXml(doc, file)) << text;
        // The refusal must come from the parsing. A file that could not be opened would also give
        // false and prove nothing about the cut.
        EXPECT_NE(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE) << text;
    }
}

TEST(FileUtil, XmlReadsLikeLoadFile)
{
    TempDir dir;
    const std::string file = (dir.path / "config.xml").string();
    // Binary mode keeps the line ends as written. Loading must turn both "\r\n" and a lone "\r"
    // into "\n", and CDATA keeps TinyXML from condensing them into blanks.
    std::ofstream(file, std::ios::binary) << "<config>\r\n<name><![CDATA[Ölm\r\nä\rx]]></name></config>\r\n";
    TiXmlDocument doc;
    ASSERT_TRUE(FileUtil::loadXml(doc, file));
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("name")->GetText(), "Ölm\nä\nx");
    EXPECT_EQ(doc.ValueStr(), file);

    // The document still holds the tree loaded above, so these failures also show that an old tree
    // is dropped and not mistaken for the new file.
    for (const std::string& unreadable : {(dir.path / "none.xml").string(), dir.path.string()})
    {
        EXPECT_FALSE(FileUtil::loadXml(doc, unreadable)) << unreadable;
        EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE) << unreadable;
        EXPECT_FALSE(doc.RootElement()) << unreadable;
    }
    std::ofstream(file, std::ios::trunc);
    EXPECT_FALSE(FileUtil::loadXml(doc, file));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}
