// The dialog that shows a fatal error to a player who started the game from a desktop menu,
// where nobody reads stderr and the window would otherwise just vanish.
#pragma once
#include <string>
#include <vector>

namespace Tarvek
{

// When a dialog is due: not started from a terminal (neither stdin nor stderr is one), a
// display is there (DISPLAY or WAYLAND_DISPLAY), and ZELVANE_NO_ERROR_DIALOG is not set
// (scripted runs set it: their errors are read from stderr, and a dialog would wait forever).
bool errorDialogWanted();

// The dialog programs tried in order, each as its arguments for the message: zenity, then
// kdialog, then xmessage. The first that starts is used.
std::vector<std::vector<std::string>> errorDialogCommands(const std::string& message);

// Shows the message with the first dialog program that starts and waits until the player
// closes it. False when none could be started (the message was on stderr all the same).
bool showErrorDialog(const std::string& message);

} // namespace Tarvek
