// The heads-up display over a running level: health and CE bars with their numbers, the held
// weapon with its ammunition, the ten weapon slots, the CE powers, the key cards, the loading
// and saving pictures, three fading notices (objective complete, secret found, not enough CE)
// and the tutorial message. Owned by the in-game state from entering a level to leaving it.
#pragma once
#include "ingame/GUIMessage.h"
#include "ingame/HudValues.h"
#include "ingame/KeyCardDisplay.h"

#include <array>
#include <memory>
#include <string>

namespace CEGUI
{
class Window;
}

namespace Tarvek
{

class CEPowers;
class Player;
class WeaponType;

// What the HUD shows of the player in one frame.
struct HudReadout
{
    static constexpr int kSlots = 10;
    int health = 0, maxHealth = 0;
    int ce = 0, maxCE = 0;
    // The held weapon's type (none: the weapon row stays as it is) and ammunition.
    const WeaponType* held = nullptr;
    int heldBullets = 0;
    // The carried weapons by slot (none: empty slot) and their ammunition.
    std::array<const WeaponType*, kSlots> slots{};
    std::array<int, kSlots> slotBullets{};
    // EMP, Heal and Destruction: known or not, the charge and the picture of the moment.
    struct Power
    {
        bool known = false;
        int chargePercent = 0;
        const std::string* image = nullptr;
    };
    std::array<Power, 3> powers{};

    static HudReadout of(const Player& player, const CEPowers& powers);
    bool sameWeapons(const HudReadout& other) const
    {
        return held == other.held && heldBullets == other.heldBullets && slots == other.slots &&
               slotBullets == other.slotBullets;
    }
};

class Hud
{
public:
    static constexpr int kSlots = HudReadout::kSlots;

    // Loads "Ingame.layout", "ObjectiveComplete.layout" and "SecretFound.layout" under the GUI
    // root, with the imagesets they show. A missing window throws, naming it.
    Hud();
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // A notice starts again from transparent; the objective and secret notices replace each
    // other at once.
    void showObjectiveComplete(float seconds);
    void showSecretFound(float seconds);
    // "Not enough CE".
    void showInfo(float seconds);
    // Another text of the current language in the info line (quick load without a save).
    void showInfoText(const std::string& textId, float seconds);
    void showLoading(bool shown);
    // The saving picture shows from the request (true) until the save is done (false), and
    // for at least kSavingSeconds of refreshes, so that a quick save is seen to happen.
    static constexpr float kSavingSeconds = 1.2f;
    void showSaving(bool shown);
    // After a quick load: the slot row and the powers are hidden and rebuilt in the next
    // refresh.
    void reset();
    // One frame: the message, the notices, and the player's weapons, powers, health and CE. A
    // power the player does not know keeps its windows as they are.
    void refresh(float dt, const HudReadout& player);
    // The pictures and texts of the current language.
    void languageChanged();
    void setVisible(bool visible);

    GUIMessage& getMessage() { return *message; }
    KeyCardDisplay& getKeyCards() { return *keyCards; }

    // The in-game GUI sheet the HUD's windows and the floating bars go on.
    CEGUI::Window& sheet() const { return *hudWindow; }
    // For tests: the windows by their name under "IngameWindow".
    CEGUI::Window& window(const char* name) const;

private:
    struct Notice
    {
        CEGUI::Window* window = nullptr;
        NoticeFade fade;
    };
    void refreshNotice(Notice& notice, float dt);
    void refreshWeapons(const HudReadout& player);
    void refreshBars(const HudReadout& player);
    void refreshPowers(const HudReadout& player);

    CEGUI::Window* hudWindow = nullptr;
    CEGUI::Window* objectiveWindow = nullptr;
    CEGUI::Window* secretWindow = nullptr;
    CEGUI::Window* healthText = nullptr;
    CEGUI::Window* ceText = nullptr;
    CEGUI::Window* bulletsText = nullptr;
    CEGUI::Window* weaponImage = nullptr;
    CEGUI::Window* healthBar = nullptr;
    CEGUI::Window* ceBar = nullptr;
    CEGUI::Window* loading = nullptr;
    CEGUI::Window* saving = nullptr;
    std::array<CEGUI::Window*, kSlots> slotImages{};
    std::array<CEGUI::Window*, kSlots> slotTexts{};
    std::array<CEGUI::Window*, 3> powerTexts{};
    std::array<CEGUI::Window*, 3> powerImages{};
    Notice objective, secret, info;
    // The bars' full relative sizes, as the layout gives them.
    float healthFullWidth = 0.0f, healthFullHeight = 0.0f;
    float ceFullWidth = 0.0f, ceFullHeight = 0.0f, ceRightEdge = 0.0f;
    // The values on screen, so texts are only rebuilt when they change.
    int healthShown = -1, ceShown = -1;
    std::array<int, 3> powerChargeShown{-1, -1, -1};
    std::array<const std::string*, 3> powerImageShown{};
    // The weapon row on screen; rebuilt only when the player's weapons differ from it.
    HudReadout weaponsShown;
    bool weaponsChanged = true;
    // The saving picture: the time it still stays, and whether the save is done.
    float savingHeld = 0.0f;
    bool savingDone = true;
    std::unique_ptr<GUIMessage> message;
    std::unique_ptr<KeyCardDisplay> keyCards;
};

} // namespace Tarvek
