/*
 * Reads, writes, copies and moves files for the rest of the game, and hands web addresses to the
 * desktop. Writing funnels through writeFileAtomically: copyFile and saveXmlAtomically build the
 * whole content in memory and pass it on. Reading XML runs the other way, from loadXml through
 * readWholeFile into parseXml. Failed writes and copies throw GameError, while loading and the
 * folder functions answer through their return value.
 */
#include "core/FileUtil.h"

#include "core/Error.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <sys/stat.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace Tarvek
{
namespace FileUtil
{

namespace
{

// False when the file cannot be opened or read. C streams: a folder opens and its read fails,
// where a file stream's read throws.
bool readWholeFile(const std::string& path, std::string& text)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    char chunk[8192];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        text.append(chunk, got);
    // fread gives 0 both at the end and on an error; only ferror, asked before the close, tells
    // them apart.
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

} // namespace

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void copyFile(const std::string& src, const std::string& dst)
{
    std::string contents;
    // The source is read completely before dst is touched, so an unreadable source costs nothing.
    if (!readWholeFile(src, contents))
        throw GameError("Cannot copy \"" + src + "\" to \"" + dst + "\": the source cannot be read");
    writeFileAtomically(dst, contents);
    makeWritable(dst);
}

void makeWritable(const std::string& path)
{
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

bool createFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the result is taken
    // from what is there now.
    return fs::is_directory(path, ec);
}

bool createNewFolder(const std::string& path)
{
    // mkdir tests and creates in one step, so two callers can't both get true. Missing parents
    // make it fail.
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool isPlainName(const std::string& name)
{
    // The explicit length 3 keeps the zero byte in the set; without it the literal would end at
    // the backslash.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool deleteFolder(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    // A folder that was never there also counts as deleted.
    return !fs::exists(path, ec);
}

std::string keepBrokenFile(const std::string& path)
{
    std::string target = path + ".broken";
    // Tries "x.xml.broken", then "x.xml.broken1", "x.xml.broken2" and so on, because rename would
    // replace an existing file.
    for (int i = 1; fs::exists(target); ++i)
        target = path + ".broken" + std::to_string(i);
    std::error_code ec;
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

void writeFileAtomically(const std::string& path, const std::string& contents)
{
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw GameError("Cannot write \"" + path + "\": " + std::strerror(errno));
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        // write may take only part of the data, so the loop advances by what was accepted and
        // retries when a signal interrupts it.
        ssize_t n = ::write(fd, data, left);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // Saved first, since close and unlink may overwrite errno before the message is built.
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw GameError("Cannot write \"" + path + "\": " + std::strerror(err));
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        int err = errno;
        ::unlink(tmp.c_str());
        throw GameError("Cannot write \"" + path + "\": " + std::strerror(err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        int err = errno;
        ::unlink(tmp.c_str());
        throw GameError("Cannot write \"" + path + "\": " + std::strerror(err));
    }
}

void saveXmlAtomically(const TiXmlDocument& doc, const std::string& path)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    doc.Accept(&printer);
    std::string text = printer.Str();
    // A document without a declaration still gets one, so every file we write is complete XML.
    if (!doc.FirstChild() || !doc.FirstChild()->ToDeclaration())
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + text;
    writeFileAtomically(path, text);
}

bool parseXml(TiXmlDocument& doc, std::string text)
{
    // "\r\n" and a lone "\r" become "\n".
    size_t kept = 0;
    // Compacts in place, as kept never passes i: "a\r\nb" becomes "a\nb" with kept 3.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
            text[kept++] = text[i];
        else
        {
            text[kept++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    // A UTF-8 character is at most four bytes long: a cut one steps over at most three zeros.
    text.resize(kept);
    text.append(8, '\0');
    doc.Clear();
    doc.ClearError();
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !doc.Error();
}

bool loadXml(TiXmlDocument& doc, const std::string& path)
{
    // TinyXML keeps a document's file name as its value, and Clear drops only the children, so the
    // name survives parsing.
    doc.SetValue(path);
    std::string text;
    if (!readWholeFile(path, text))
    {
        doc.Clear();
        doc.ClearError();
        doc.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UTF8);
        return false;
    }
    return parseXml(doc, std::move(text));
}

bool openWebAddress(const std::string& address)
{
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0)
        return false;
    // The address is one argument to xdg-open: no shell ever sees it.
    char prog[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped when it ends, without blocking the game meanwhile; an unreaped child would stay
    // a zombie until the game exits.
    std::thread(
        [pid]
        {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    // True means xdg-open was started, not that a page opened.
    return true;
}

} // namespace FileUtil
} // namespace Tarvek
