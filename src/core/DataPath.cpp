/*
 * Decides where the game finds its data and where it writes, and keeps that choice for the whole
 * process. The executable's folder leads findGameFolders to either a build folder or an
 * installation; only an installation takes its writable folders from the environment. The result
 * is stored with useGameFolders, which has to happen before code that reads gameFolders relies on
 * it. Failures are GameErrors worded for the player.
 */
#include "core/DataPath.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Tarvek
{

namespace
{
GameFolders& current()
{
    // One object for the whole process, made on first use; useGameFolders assigns into it, so
    // references handed out earlier show the new folders.
    static GameFolders folders;
    return folders;
}

// An XDG base folder: the variable when it holds an absolute path (the standard ignores a
// relative one), otherwise HOME followed by the standard default.
std::string xdgFolder(const std::function<const char*(const char*)>& env, const char* variable,
                      const char* underHome)
{
    // With HOME "/home/u" and XDG_DATA_HOME unset or "data", the result is "/home/u/.local/share";
    // with "/d" it is "/d".
    const char* value = env(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = env("HOME");
    if (!home || home[0] != '/')
        throw GameError(std::string("neither ") + variable + " nor HOME names a folder (HOME is " +
                        (home ? "\"" + std::string(home) + "\"" : std::string("not set")) +
                        "), so there is no place for your profiles, saves and settings");
    return std::string(home) + underHome;
}

void requireWritable(const std::string& folder, const char* what)
{
    std::error_code ec;
    // The error code is not judged here: the directory test decides, and the code only supplies
    // the reason for the message.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        throw GameError("the folder \"" + folder + "\", which keeps " + what + ", cannot be created (" +
                        (ec ? ec.message() : std::string("something else has its name")) + ")");
    // Creating a real file also reveals a read-only file system or a full disk. The process id
    // keeps two running games apart, and O_EXCL refuses a file that already exists.
    const std::string probe = folder + "/.zelvane-write-check-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        throw GameError("the folder \"" + folder + "\", which keeps " + what + ", cannot be written (" +
                        std::strerror(errno) + ")");
    ::close(fd);
    ::unlink(probe.c_str());
}
} // namespace

const GameFolders& gameFolders()
{
    return current();
}

void useGameFolders(const GameFolders& folders)
{
    current() = folders;
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder == "." ? name : folder + "/" + name;
}

GameFolders findGameFolders(const std::string& exeFolder, const std::string& installedData,
                            const std::function<const char*(const char*)>& env)
{
    std::error_code ec;
    // A build folder wins over an installation and uses the default GameFolders, without looking
    // at the environment.
    if (!exeFolder.empty() && fs::is_directory(fs::path(exeFolder) / "data_DEMO", ec))
        return GameFolders();
    // Resolves ".." parts and links, so the stored paths and the message below show the real
    // folder. An absolute installedData replaces exeFolder in the join.
    const std::string base = fs::weakly_canonical(fs::path(exeFolder) / installedData, ec).string();
    // With an empty exeFolder a relative path would be looked up from the working directory, so
    // that case counts as missing data.
    if (exeFolder.empty() || !fs::is_directory(fs::path(base) / "data_DEMO", ec))
        throw GameError("the game's data is missing: neither \"" + inFolder(exeFolder, "data_DEMO") +
                        "\" (a build folder) nor \"" + base +
                        "/data_DEMO\" (the installed game) is a folder");
    GameFolders folders;
    folders.installed = true;
    folders.base = base;
    folders.data = base + "/data_DEMO";
    folders.playerData = xdgFolder(env, "XDG_DATA_HOME", "/.local/share") + "/zelvane";
    folders.config = xdgFolder(env, "XDG_CONFIG_HOME", "/.config") + "/zelvane";
    folders.logs = folders.playerData;
    return folders;
}

void prepareWritableFolders(const GameFolders& folders)
{
    requireWritable(folders.playerData, "your profiles and saves");
    requireWritable(folders.config, "your settings (config.xml)");
    requireWritable(folders.logs, "the game's logs");
}

std::string executableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty string, which findGameFolders reports as missing data.
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace Tarvek
