// Time from starting the game to its first intro frame, measured on the whole process:
// `zelvane --frames 1` in a throw-away copy of the game folder (so config.xml exists after
// the first run, as for a player). The time includes shutting the game down again.
// Needs a display (test.sh and play.sh start Xvfb when there is none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
namespace fs = std::filesystem;

namespace
{
// A copy of the runnable folder; the data folder is linked, not copied.
fs::path prepareGameFolder()
{
    const fs::path game = ZELVANE_GAME_DIR;
    const fs::path dir = fs::temp_directory_path() / ("zelvane_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* file : {"zelvane", "plugins.cfg", "resources_DEMO.xml"})
        fs::copy_file(game / file, dir / file);
    fs::create_directory_symlink(game / "data_DEMO", dir / "data_DEMO");
    return dir;
}

int runGame(const fs::path& dir)
{
    std::string program = (dir / "zelvane").string();
    char frames[] = "--frames";
    char one[] = "1";
    char* argv[] = {program.data(), frames, one, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

static void StartToFirstIntroFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("no DISPLAY: start Xvfb first");
        return;
    }
    const fs::path dir = prepareGameFolder();
    if (runGame(dir) != 0) // first start: creates config.xml
        state.SkipWithError("the game did not start; see Ogre.log in the game folder copy");
    for (auto _ : state)
        if (runGame(dir) != 0)
            state.SkipWithError("the game failed");
    fs::remove_all(dir);
}
BENCHMARK(StartToFirstIntroFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
