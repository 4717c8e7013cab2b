/*
 * Builds the heads-up display from three CEGUI layouts and keeps it in step with the player. The
 * constructor looks the windows up once and keeps plain pointers to them, all inside the tree
 * under hudWindow. HudReadout::of copies the player's values into a plain record, and refresh()
 * compares that record with what was last drawn, so texts, images and bar sizes are set only when
 * they differ. reset() wipes the remembered values to force a redraw. The notices and the saving
 * sign run on time instead, counted down by refresh().
 */
#include "ingame/Hud.h"

#include "core/Error.h"
#include "energy/CEPowers.h"
#include "frontend/ScreenCommon.h"
#include "frontend/TextManager.h"
#include "player/Player.h"
#include "player/Weapon.h"
#include "player/WeaponType.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

namespace Tarvek
{

namespace
{

// Finds a window that the code can't do without. The check comes before getChild so that a missing
// one raises a GameError naming both the layout and the window, rather than CEGUI's own exception.
CEGUI::Window* child(CEGUI::Window& parent, const char* name, const char* layout)
{
    if (!parent.isChild(name))
        throw GameError("\"" + std::string(layout) + "\" has no window \"" +
                        std::string(parent.getName().c_str()) + "/" + name + "\"");
    return parent.getChild(name);
}

// The format must take exactly one int. With "%d%%" a value of 75 becomes "75%"; snprintf cuts
// anything longer than the buffer.
void setNumberText(CEGUI::Window& window, const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    window.setText(text);
}

// A window of the weapons imageset showing `image`.
void showWeaponImage(CEGUI::Window& window, const std::string& image)
{
    window.setProperty("Image", guiImageName("TarvekWeapons", image));
}

} // namespace

Hud::Hud()
{
    // The HUD's pictures before the layouts name them; the language's words load as they are shown.
    Screen::requireImageset("TarvekIngame");
    Screen::requireImageset("TarvekWeapons");

    hudWindow = Screen::loadLayout("Ingame.layout");
    // A constructor that throws never gets its destructor run, so the catch below has to destroy
    // the window tree itself before passing the error on.
    try
    {
        hudWindow->setVisible(true);
        CEGUI::Window* objectiveLayout = Screen::readLayout("ObjectiveComplete.layout");
        hudWindow->addChild(objectiveLayout);
        objectiveWindow = objectiveLayout;
        CEGUI::Window* secretLayout = Screen::readLayout("SecretFound.layout");
        hudWindow->addChild(secretLayout);
        secretWindow = secretLayout;
        objectiveWindow->setVisible(false);
        secretWindow->setVisible(false);

        const char* hud = "Ingame.layout";
        healthText = child(*hudWindow, "textHealth", hud);
        ceText = child(*hudWindow, "textCE", hud);
        bulletsText = child(*hudWindow, "textBullets", hud);
        weaponImage = child(*hudWindow, "imgWeapon", hud);
        healthBar = child(*hudWindow, "imgHealthBar", hud);
        ceBar = child(*hudWindow, "imgCEBar", hud);
        loading = child(*hudWindow, "imgLoading", hud);
        saving = child(*hudWindow, "imgSaving", hud);
        healthText->setFont("IngameSmallFont");
        ceText->setFont("IngameSmallFont");
        bulletsText->setFont("IngameMediumFont");
        for (int i = 0; i < kSlots; ++i)
        {
            // The layout numbers its slots from zero: "imgSlot0" with "textSlot0", and so on.
            const std::string index = std::to_string(i);
            slotImages[i] = child(*hudWindow, ("imgSlot" + index).c_str(), hud);
            slotTexts[i] = child(*hudWindow, ("textSlot" + index).c_str(), hud);
            slotTexts[i]->setFont("IngameSmallFont");
            slotImages[i]->setVisible(false);
            slotTexts[i]->setVisible(false);
        }
        // The bars behind everything, their backgrounds behind them.
        healthBar->moveToBack();
        // Each moveToBack puts its window behind those moved earlier, so the backgrounds have to
        // come after both bars.
        ceBar->moveToBack();
        for (const char* back : {"imgHealthBarBack", "imgCEBarBack"})
            child(*hudWindow, back, hud)->moveToBack();
        const char* const powerTextNames[] = {"textCEPower", "textCEHeal", "textCEDestruction"};
        const char* const powerImageNames[] = {"imgCEPower", "imgCEHeal", "imgCEDestruction"};
        for (size_t i = 0; i < powerTexts.size(); ++i)
        {
            powerTexts[i] = child(*hudWindow, powerTextNames[i], hud);
            powerTexts[i]->setFont("IngameMediumFont");
            powerImages[i] = child(*hudWindow, powerImageNames[i], hud);
        }
        loading->setVisible(false);
        saving->setVisible(false);

        for (CEGUI::Window* notice : {objectiveWindow, secretWindow})
            for (const char* part : {"imgBand", "imgSymbol", "imgTitle"})
                child(*notice, part,
                      notice == objectiveWindow ? "ObjectiveComplete.layout" : "SecretFound.layout")
                    ->moveToFront();
        info.window = child(*hudWindow, "textInfo", hud);
        info.window->setFont("IngameMediumFont");
        info.window->moveToFront();
        info.window->setVisible(false);
        objective.window = objectiveWindow;
        secret.window = secretWindow;
        info.fade.rate = 3.0f;

        // The full sizes are taken while the bars still have their layout size. refreshBars()
        // scales from these and not from the current width, so repeated changes don't add up. Only
        // the relative part of each dimension is kept.
        healthFullWidth = healthBar->getWidth().d_scale;
        healthFullHeight = healthBar->getHeight().d_scale;
        ceFullWidth = ceBar->getWidth().d_scale;
        ceFullHeight = ceBar->getHeight().d_scale;
        // The CE bar shrinks towards its right end, so that edge is remembered as the fixed point.
        ceRightEdge = ceBar->getXPosition().d_scale + ceFullWidth;

        // Needs the info window, both notices and the loading and saving windows, so it can't run
        // before they have been looked up.
        languageChanged();
        message = std::make_unique<GUIMessage>(*hudWindow);
        keyCards = std::make_unique<KeyCardDisplay>(*hudWindow);
    }
    catch (...)
    {
        Screen::destroyWindow(hudWindow);
        throw;
    }
    // Makes the first refresh() with a held weapon draw the weapon row, whatever weaponsShown
    // holds.
    weaponsChanged = true;
}

Hud::~Hud()
{
    // The message box keeps plain pointers to windows under hudWindow, so these helpers go before
    // the tree does.
    keyCards.reset();
    message.reset();
    // The notices are children of the HUD window and go with it.
    Screen::destroyWindow(hudWindow);
}

// Throws a GameError when the layout has no such window, so the returned reference is always to an
// existing one.
CEGUI::Window& Hud::window(const char* name) const
{
    return *child(*hudWindow, name, "Ingame.layout");
}

// The two notices exclude each other: showing one stops the other's fade and hides its window at
// once. The new one starts at alpha zero and refreshNotice() brings it up, so it doesn't flash at
// full strength before the first step.
void Hud::showObjectiveComplete(float seconds)
{
    objective.fade.show(seconds);
    objective.window->setAlpha(0.0f);
    objective.window->setVisible(true);
    secret.fade.hide();
    secret.window->setAlpha(0.0f);
    secret.window->setVisible(false);
}

void Hud::showSecretFound(float seconds)
{
    secret.fade.show(seconds);
    secret.window->setAlpha(0.0f);
    secret.window->setVisible(true);
    objective.fade.hide();
    objective.window->setAlpha(0.0f);
    objective.window->setVisible(false);
}

void Hud::showInfo(float seconds)
{
    // The text is set again on every call because showInfoText() may have put another one in the
    // same window.
    showInfoText("Ingame_InsufficientCE", seconds);
}

void Hud::showInfoText(const std::string& textId, float seconds)
{
    info.window->setText(Screen::guiText(TextManager::getSingleton().getText(textId)));
    info.fade.show(seconds);
    info.window->setAlpha(0.0f);
    info.window->setVisible(true);
}

void Hud::showLoading(bool shown)
{
    loading->setVisible(shown);
}

// Keeps the saving sign up for at least kSavingSeconds, however short the save. If the end is
// reported while time is left, only savingDone is set and refresh() hides the sign when the time
// runs out; if the time is already over, it is hidden here. A new showSaving(true) starts the time
// afresh.
void Hud::showSaving(bool shown)
{
    savingDone = !shown;
    if (shown)
    {
        savingHeld = kSavingSeconds;
        saving->setVisible(true);
    }
    else if (savingHeld <= 0.0f)
        saving->setVisible(false);
}

// Forgets what was drawn, for use when the values shown no longer belong to the player. The -1 and
// null entries mean "nothing drawn yet", so the next refresh() sets the numbers and images again
// and reveals the powers that are known.
void Hud::reset()
{
    for (int i = 0; i < kSlots; ++i)
    {
        slotImages[i]->setVisible(false);
        slotTexts[i]->setVisible(false);
    }
    weaponsChanged = true;
    healthShown = ceShown = -1;
    for (size_t i = 0; i < powerTexts.size(); ++i)
    {
        powerTexts[i]->setVisible(false);
        powerImages[i]->setVisible(false);
        powerChargeShown[i] = -1;
        powerImageShown[i] = nullptr;
    }
}

void Hud::setVisible(bool visible)
{
    hudWindow->setVisible(visible);
}

// Takes one frame's values. The weapon types and power images are kept as pointers, so the
// player's weapon types and the powers must outlive the readout and the copy the HUD keeps of it.
HudReadout HudReadout::of(const Player& player, const CEPowers& powers)
{
    HudReadout readout;
    readout.health = player.getHealth();
    readout.maxHealth = player.getMaxHealth();
    readout.ce = player.getCE();
    readout.maxCE = player.getMaxCE();
    if (const Weapon* held = player.getCurrentWeapon())
    {
        readout.held = &held->getType();
        readout.heldBullets = held->getBulletCount();
    }
    // Slots past the row's ten are not shown.
    for (const Weapon* weapon : player.getWeaponSlots())
    {
        // The slot comes from the weapon's type, not from its place in the list: a type with index
        // 3 fills slot 3 wherever it is carried. An empty place becomes -1 and is skipped.
        const int index = weapon ? weapon->getType().getIndex() : -1;
        if (index < 0 || index >= kSlots)
            continue;
        readout.slots[index] = &weapon->getType();
        readout.slotBullets[index] = weapon->getBulletCount();
    }
    for (size_t i = 0; i < readout.powers.size(); ++i)
    {
        // The powers are matched by position, so getAll() must hold at least as many entries as
        // the readout.
        const CEPower& power = *powers.getAll()[i];
        Power& shown = readout.powers[i];
        shown.known = power.isKnown();
        shown.chargePercent = HudValues::chargePercent(power.getCurrentCharge(), power.getChargeTime());
        shown.image = power.isEnabled() ? &power.getImageEnabled() : &power.getImageDisabled();
    }
    return readout;
}

void Hud::refresh(float dt, const HudReadout& player)
{
    message->update(dt);
    refreshNotice(objective, dt);
    refreshNotice(secret, dt);
    refreshNotice(info, dt);
    if (savingHeld > 0.0f)
    {
        savingHeld -= dt;
        // Time alone does not hide the sign: during a long save it stays until showSaving(false),
        // which then finds no time left.
        if (savingHeld <= 0.0f && savingDone)
            saving->setVisible(false);
    }
    refreshWeapons(player);
    refreshBars(player);
    refreshPowers(player);
}

// Text and image are compared separately, so a charging power rewrites its percentage without
// setting its image again. Each window becomes visible the first time it is drawn after a reset.
void Hud::refreshPowers(const HudReadout& player)
{
    for (size_t i = 0; i < powerTexts.size(); ++i)
    {
        const HudReadout::Power& power = player.powers[i];
        if (!power.known)
            continue;
        if (power.chargePercent != powerChargeShown[i])
        {
            powerChargeShown[i] = power.chargePercent;
            setNumberText(*powerTexts[i], "%d%%", power.chargePercent);
            powerTexts[i]->setVisible(true);
        }
        // Compares addresses, not names: the readout points at either the enabled or the disabled
        // image string of the power, so a switch between them changes the pointer.
        if (power.image != powerImageShown[i])
        {
            powerImageShown[i] = power.image;
            showWeaponImage(*powerImages[i], *power.image);
            powerImages[i]->setVisible(true);
        }
    }
}

// A hidden notice is not stepped. For a shown one the fade's result tells whether the window needs
// touching; once the fade is no longer visible the window is hidden, which ends the stepping.
void Hud::refreshNotice(Notice& notice, float dt)
{
    if (!notice.window->isVisible())
        return;
    if (!notice.fade.step(dt))
        return;
    if (notice.fade.visible)
        notice.window->setAlpha(notice.fade.alpha);
    else
        notice.window->setVisible(false);
}

void Hud::refreshWeapons(const HudReadout& player)
{
    // Without a held weapon nothing is drawn and weaponsChanged stays as it was, so a pending
    // redraw waits for the next weapon.
    if (!player.held)
        return;
    if (!weaponsChanged && player.sameWeapons(weaponsShown))
        return;
    weaponsChanged = false;
    // The whole readout is kept as the base for the next comparison.
    weaponsShown = player;

    const WeaponType& type = *player.held;
    char text[48];
    std::snprintf(text, sizeof text, "%d / %d", player.heldBullets, type.getMaxBulletCount());
    bulletsText->setText(text);
    showWeaponImage(*weaponImage, type.getImageInterface());
    // Every slot is hidden first, so a weapon the player lost does not stay shown.
    for (int i = 0; i < kSlots; ++i)
    {
        slotImages[i]->setVisible(false);
        slotTexts[i]->setVisible(false);
        const WeaponType* slot = player.slots[i];
        if (!slot)
            continue;
        // The held weapon is recognised by its type's address, and its slot gets the selected
        // picture.
        showWeaponImage(*slotImages[i], slot == &type ? slot->getMiniImageSelectedInterface()
                                                      : slot->getMiniImageNormalInterface());
        slotImages[i]->setVisible(true);
        setNumberText(*slotTexts[i], "%d", player.slotBullets[i]);
        slotTexts[i]->setVisible(true);
    }
}

void Hud::refreshBars(const HudReadout& player)
{
    const int health = HudValues::healthPercent(player.health, player.maxHealth);
    if (health != healthShown)
    {
        healthShown = health;
        setNumberText(*healthText, "%d%%", health);
        // With a full width of 0.2, 50 percent health gives 0.2 * 50 / 100 = 0.1; the height stays
        // as the layout has it.
        healthBar->setSize(CEGUI::USize(CEGUI::UDim(healthFullWidth * health / 100.0f, 0),
                                        CEGUI::UDim(healthFullHeight, 0)));
    }
    const int ce = player.ce;
    // Only the CE amount is compared, so a new maximum alone does not resize the bar.
    if (ce != ceShown)
    {
        ceShown = ce;
        setNumberText(*ceText, "%d", ce);
        const float width = ceFullWidth * HudValues::cePercent(ce, player.maxCE) / 100.0f;
        ceBar->setSize(CEGUI::USize(CEGUI::UDim(width, 0), CEGUI::UDim(ceFullHeight, 0)));
        // Moving the left edge keeps the right one still: with a full width of 0.2 and the right
        // edge at 0.95, half the CE gives a width of 0.1 and a position of 0.85.
        ceBar->setXPosition(CEGUI::UDim(ceRightEdge - width, 0));
    }
}

// Sets again the texts and title pictures that depend on the language. The info window goes back
// to its default text here, whatever showInfoText() last put there.
void Hud::languageChanged()
{
    const TextManager& texts = TextManager::getSingleton();
    info.window->setText(Screen::guiText(texts.getText("Ingame_InsufficientCE")));
    Screen::showPicture(child(*objectiveWindow, "imgTitle", "ObjectiveComplete.layout"),
                        texts.getPictureImage("ObjectiveComplete"), 0.85f);
    Screen::showPicture(child(*secretWindow, "imgTitle", "SecretFound.layout"),
                        texts.getPictureImage("SecretFound"), 0.85f);
    Screen::showPicture(loading, texts.getPictureImage("LoadingIngame"), Screen::kCentred);
    Screen::showPicture(saving, texts.getPictureImage("SavingIngame"), Screen::kCentred);
}

} // namespace Tarvek
