// Whole runs of the game for the benchmarks: a throw-away copy of the runnable folder (the
// data folder linked, its profiles copied) and a run of the binary in it with its output discarded.
#pragma once
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace BenchKit
{

inline std::filesystem::path prepareGameFolder(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path game = ZELVANE_GAME_DIR;
    const fs::path dir = fs::temp_directory_path() / ("zelvane_bench_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* file : {"zelvane", "plugins.cfg", "resources_DEMO.xml"})
        fs::copy_file(game / file, dir / file);
    // The data folder is linked piece by piece; the profiles, which runs write, are copied.
    fs::create_directory(dir / "data_DEMO");
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "data_DEMO"))
    {
        const fs::path target = dir / "data_DEMO" / entry.path().filename();
        if (entry.path().filename() == "profiles")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), target);
    }
    return dir;
}

// Runs ./zelvane with the arguments inside dir; the exit status, or -1.
inline int runGame(const std::filesystem::path& dir, std::vector<std::string> args)
{
    std::string program = (dir / "zelvane").string();
    std::vector<char*> argv{program.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace BenchKit
