// What every fuzz target shares: the input written where the loader reads it, and the one
// outcome besides success a loader may have (a GameError naming the file). Anything else —
// another exception, a crash, an abort, a sanitizer report — is a fault the fuzzer reports.
#pragma once
#include "core/Error.h"

#include <OgreException.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Fuzz
{

// A folder of this process for the files a target writes, made once and removed when the
// process ends well (a crash leaves it, with the files of the input that caused it). It is on
// the memory file system when there is one: the game syncs every file it writes for the
// player to the disk, which on a real disk costs far more than loading the input does.
inline const std::filesystem::path& workFolder()
{
    struct Folder
    {
        Folder()
        {
            const char* const memory = "/dev/shm";
            path = (::access(memory, W_OK) == 0 ? std::filesystem::path(memory)
                                                : std::filesystem::temp_directory_path()) /
                   ("zelvane_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input to name inside the work folder (or a sub-folder of it) and returns its path.
inline std::string writeInput(const uint8_t* data, size_t size, const std::string& name)
{
    const std::filesystem::path path = workFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    return path.string();
}

// Copies a file over `to`. libFuzzer's timer signal may interrupt the copy's system call, which
// the throwing form of copy_file reports as a failure: an interrupted copy is tried again.
inline void copyFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
        if (error != std::errc::interrupted)
            break;
    }
    if (error)
        throw std::filesystem::filesystem_error("cannot copy file", from, to, error);
}

// Runs a loader on the input; a GameError is the loader's way to refuse data and is fine.
template <class Load> void load(Load&& loader)
{
    try
    {
        loader();
    }
    catch (const Tarvek::GameError&)
    {
    }
}

// A loader that uses Ogre's resources may also refuse data with Ogre's exception, for a mesh,
// material or template it cannot find: the game's entry point reports both the same way.
template <class Load> void loadRefusingMissingResources(Load&& loader)
{
    load(
        [&]
        {
            try
            {
                loader();
            }
            catch (const Ogre::Exception&)
            {
            }
        });
}

} // namespace Fuzz
