// The two key-card pictures of the heads-up display: red while the script flag "card_B" is
// set, green while "card_C" is. Owned by Hud; refreshed when a script sets or flips a flag and
// after a level loads or restores.
#pragma once

namespace CEGUI
{
class Window;
}

namespace Tarvek
{

class ScriptFlags;

class KeyCardDisplay
{
public:
    // The HUD windows "imgCardRed" and "imgCardGreen", hidden at first.
    explicit KeyCardDisplay(CEGUI::Window& hudWindow);
    // A card shows while its flag exists and is set.
    void update(const ScriptFlags& flags);

private:
    CEGUI::Window* red;
    CEGUI::Window* green;
};

} // namespace Tarvek
