// Whole runs of the game for the benchmarks: a throw-away copy of the runnable folder (the
// data folder linked, its profiles copied) and a run of the binary in it with its output discarded.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace BenchKit
{

// `copied`: the entries of the data folder that runs write or change, copied instead of linked.
inline std::filesystem::path prepareGameFolder(const std::string& name,
                                               std::initializer_list<const char*> copied = {"profiles"})
{
    namespace fs = std::filesystem;
    const fs::path game = ZELVANE_GAME_DIR;
    const fs::path dir =
        fs::temp_directory_path() / ("zelvane_bench_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* file : {"zelvane", "plugins.cfg", "resources_DEMO.xml"})
        fs::copy_file(game / file, dir / file);
    // The data folder is linked piece by piece.
    fs::create_directory(dir / "data_DEMO");
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "data_DEMO"))
    {
        const fs::path target = dir / "data_DEMO" / entry.path().filename();
        if (std::find(copied.begin(), copied.end(), entry.path().filename().string()) != copied.end())
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), target);
    }
    return dir;
}

// Runs the program with the arguments inside dir, its output going to outFile (discarded when
// empty); the exit status, or -1.
inline int runProgram(const std::filesystem::path& dir, std::string program, std::vector<std::string> args,
                      const std::string& outFile = "")
{
    std::vector<char*> argv{program.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.empty() ? "/dev/null" : outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

// The rows of a --stats file (its header skipped), one number per column: frame, frame_ms,
// input_ms, sound_ms, level_update_ms, physics_ms, render_ms, level_load_ms, level_save_ms,
// batches, triangles, lights, pixels.
inline std::vector<std::vector<double>> readStats(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line))
    {
        std::vector<double>& columns = rows.emplace_back();
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            columns.push_back(std::stod(field));
    }
    return rows;
}

// Runs ./zelvane of dir (see runProgram).
inline int runGame(const std::filesystem::path& dir, std::vector<std::string> args,
                   const std::string& outFile = "")
{
    return runProgram(dir, (dir / "zelvane").string(), std::move(args), outFile);
}

} // namespace BenchKit
