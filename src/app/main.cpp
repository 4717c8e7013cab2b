// Entry point: builds a Game, runs it and destroys it, and builds a new one when the
// options screen asked for a restart. Any error ends the process with "ERROR: <message>"
// on stderr (and a dialog for a player who started it from a desktop) and a non-zero exit code.
#include "app/Automation.h"
#include "app/ErrorDialog.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "app/Game.h"
#include "states/GameStateManager.h"
#include "app/LaunchOptions.h"

#include <OgreException.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

namespace
{
int fail(const std::string& message)
{
    // Always on stderr, where a terminal, a launcher's log or a test sees it; a player who
    // started the game from a desktop menu sees it in a dialog as well.
    std::cerr << "ERROR: " << message << std::endl;
    if (Tarvek::errorDialogWanted() && !Tarvek::showErrorDialog(message))
        std::cerr << "(no dialog program could show this error: zenity, kdialog and xmessage are missing)"
                  << std::endl;
    return 1;
}

// Builds one Game, runs it and destroys it. Returns the error that ended it, or "".
// The message is taken while the Game still exists. An Ogre exception is read through its
// description only: its full text points into the plug-in that threw it, which may already be
// unloaded (a render system that fails while the root loads the plug-ins).
std::string runGame(Tarvek::Automation& automation)
{
    std::string error;
    std::unique_ptr<Tarvek::Game> game;
    try
    {
        game = std::make_unique<Tarvek::Game>(automation);
        game->run();
    }
    catch (const Ogre::Exception& e)
    {
        error = e.getDescription();
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    catch (...)
    {
        error = "unknown error";
    }
    return error;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace Tarvek;
    try
    {
        const LaunchOptions options = parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help)
        {
            std::fputs(launchOptionsHelp(), stdout);
            return 0;
        }
        if (options.version)
        {
            std::printf("%s\n", versionLine().c_str());
            return 0;
        }
        const GameFolders folders = findGameFolders(executableFolder(), ZELVANE_INSTALLED_DATA,
                                                    [](const char* name) { return std::getenv(name); });
        prepareWritableFolders(folders);
        useGameFolders(folders);
        GameStateManager::setLogStates(options.logStates);
        Automation automation(options);
        do
        {
            const std::string error = runGame(automation);
            if (!error.empty())
                return fail(error);
        } while (Game::isRestart());
        return 0;
    }
    catch (const std::exception& e)
    {
        return fail(e.what());
    }
}
