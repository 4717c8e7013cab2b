#include "app/ErrorDialog.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Tarvek
{

namespace
{
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0];
}

// Starts the program with the arguments (no shell sees the message) and waits for it.
// False when it could not be started or ended with 127 (the usual "not found" of a wrapper).
bool runAndWait(const std::vector<std::string>& command)
{
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return true;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}
} // namespace

bool errorDialogWanted()
{
    if (isSet("ZELVANE_NO_ERROR_DIALOG"))
        return false;
    if (::isatty(STDIN_FILENO) || ::isatty(STDERR_FILENO))
        return false;
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

std::vector<std::vector<std::string>> errorDialogCommands(const std::string& message)
{
    const std::string title = "Zelvane";
    const std::string text = "Zelvane cannot go on:\n\n" + message;
    return {
        {"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + text},
        {"kdialog", "--title", title, "--error", text},
        // xmessage reads an argument starting with "-" as an option: the text never starts with one.
        {"xmessage", "-center", "-title", title, "-buttons", "OK:0", "-default", "OK", text},
    };
}

bool showErrorDialog(const std::string& message)
{
    for (const std::vector<std::string>& command : errorDialogCommands(message))
        if (runAndWait(command))
            return true;
    return false;
}

} // namespace Tarvek
