/*
 * Shows or hides the two key-card pictures of the HUD to match two script flags.
 */
#include "ingame/KeyCardDisplay.h"

#include "script/ScriptTable.h"

#include <CEGUI/Window.h>

namespace Tarvek
{

KeyCardDisplay::KeyCardDisplay(CEGUI::Window& hudWindow)
    : red(hudWindow.getChild("imgCardRed")), green(hudWindow.getChild("imgCardGreen"))
{
    red->setVisible(false);
    green->setVisible(false);
}

void KeyCardDisplay::update(const ScriptFlags& flags)
{
    // A flag is read only once it is known to exist.
    red->setVisible(flags.exists("card_B") && flags.getFlag("card_B"));
    green->setVisible(flags.exists("card_C") && flags.getFlag("card_C"));
}

} // namespace Tarvek
