/*
 * Keeps the player's weapon slots as pointers into a registry that owns the weapons, and moves the
 * hand between them. open() sizes slots and triggers and has to run before add() or select();
 * release() lets go of the weapons while the registry still lives. Picking up, cycling and
 * restoring put a slot in hand through select(), which reports the change to the holder's handler.
 */
#include "player/WeaponInventory.h"
#include "core/LevelContext.h"
#include "core/DataError.h"
#include "core/Error.h"
#include "player/Weapon.h"
#include "player/WeaponManager.h"
#include "player/WeaponType.h"
#include "world/Level.h"
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// The weapon every player carries; it sits in slot 0.
const char* const kPistol = "pistol";
} // namespace

WeaponInventory::WeaponInventory(SelectHandler onSelect, CompletedLevel completed)
    : mOnSelect(std::move(onSelect)), mCompleted(std::move(completed))
{
}

// The registry accepts only indices from 0 to its weapon count minus 1, so a weapon's index fits
// these vectors. Adding the pistol also selects it, so mOnSelect already runs during this call.
void WeaponInventory::open(WeaponManager& registry)
{
    mRegistry = &registry;
    mSlots.assign(registry.getWeapons().size(), nullptr);
    mTriggers.assign(registry.getWeapons().size(), WeaponTrigger());
    add(kPistol);
}

// Reads the weapons through the slots, so the registry must still exist. A weapon that has another
// owner keeps it, and mOnSelect is not told that the hand is now empty.
void WeaponInventory::release(const IWeaponOwner* owner)
{
    if (mRegistry)
    {
        for (Weapon* weapon : mSlots)
        {
            if (weapon && weapon->getOwner() == owner)
                weapon->setOwner(nullptr);
        }
    }
    mSlots.clear();
    mCurrent = nullptr;
    mRegistry = nullptr;
}

void WeaponInventory::select(int index)
{
    if (index < 0 || index >= static_cast<int>(mSlots.size()))
        throw GameError("The player has no weapon slot " + std::to_string(index));
    // The members change before the handler runs, so a handler that asks for getCurrent() sees the
    // new weapon.
    Weapon* previous = mCurrent;
    mCurrentIndex = index;
    mCurrent = mSlots[index];
    mOnSelect(previous, mCurrent);
}

Weapon& WeaponInventory::add(const std::string& name)
{
    if (!mRegistry)
        throw GameError("The player can't take the weapon \"" + name + "\": there is no weapon registry");
    Weapon& weapon = mRegistry->getWeapon(name);
    const int index = weapon.getIndex();
    // With 12 bullets left and an initial count of 30, a carried weapon is asked to hold 42,
    // within its type's maximum; its pick-up level stays as it was.
    if (mSlots[index])
        mSlots[index]->addBullets(weapon.getType().getInitialBulletCount());
    else
    {
        weapon.setPickUpInLevel(mRegistry->level().get<Level>().getName());
        weapon.setBulletCount(weapon.getType().getInitialBulletCount());
        mSlots[index] = &weapon;
    }
    select(index);
    return weapon;
}

bool WeaponInventory::has(const std::string& name) const
{
    if (!mRegistry)
        return false;
    const Weapon& weapon = mRegistry->getWeapon(name);
    return mSlots[weapon.getIndex()] != nullptr;
}

void WeaponInventory::addAmmo(const std::string& name, int count)
{
    if (!mRegistry)
        return;
    if (Weapon* carried = mSlots[mRegistry->getWeapon(name).getIndex()])
        carried->addBullets(count);
}

void WeaponInventory::next()
{
    if (!mCurrent)
        return;
    const int slots = static_cast<int>(mSlots.size());
    for (int step = 1; step <= slots; ++step)
    {
        const int index = (mCurrentIndex + step) % slots;
        if (mSlots[index] && mSlots[index]->getBulletCount() > 0)
        {
            select(index);
            return;
        }
    }
}

void WeaponInventory::previous()
{
    if (!mCurrent)
        return;
    const int slots = static_cast<int>(mSlots.size());
    for (int step = 1; step <= slots; ++step)
    {
        // Adding the slot count keeps the left side of % from going negative: with 4 slots and
        // slot 1 in hand, the steps try 0, 3, 2 and finally 1 itself.
        const int index = (mCurrentIndex - step + slots) % slots;
        if (mSlots[index] && mSlots[index]->getBulletCount() > 0)
        {
            select(index);
            return;
        }
    }
}

bool WeaponInventory::pressTrigger()
{
    return mTriggers[mCurrentIndex].press(mCurrent->getType().getShootingRate());
}

bool WeaponInventory::advanceTriggers(float dt, bool held)
{
    bool due = false;
    for (size_t i = 0; i < mSlots.size(); ++i)
    {
        if (!mSlots[i])
            continue;
        const bool holding = held && mSlots[i] == mCurrent;
        // No early exit here, since the remaining slots' clocks must advance too. At 4 shots a
        // second, 0.2 s elapsed plus a 0.1 s frame passes the 0.25 s interval, so a held trigger
        // is due and keeps 0.05 s.
        if (mTriggers[i].advance(dt, mSlots[i]->getType().getShootingRate(), holding))
            due = true;
    }
    return due;
}

std::unique_ptr<TiXmlElement> WeaponInventory::serialize() const
{
    auto weapons = std::make_unique<TiXmlElement>("available_weapons");
    weapons->SetAttribute("iWeapon", mCurrentIndex);
    for (const Weapon* weapon : mSlots)
    {
        if (weapon)
            weapons->LinkEndChild(weapon->serialize().release());
    }
    return weapons;
}

void WeaponInventory::restore(const TiXmlElement& weapons, bool restore)
{
    for (const TiXmlElement* saved = weapons.FirstChildElement("weapon"); saved;
         saved = saved->NextSiblingElement("weapon"))
    {
        const std::string name = requireAttribute(*saved, "name");
        const char* level = saved->Attribute("pickUpInLevel");
        const std::string pickedUpIn = level ? level : "";
        // On the way into a new level the pistol is kept without asking mCompleted.
        if (!restore && name != kPistol && !mCompleted(pickedUpIn))
            continue;
        Weapon& weapon = add(name);
        weapon.setPickUpInLevel(pickedUpIn);
        if (restore)
        {
            // Replaces the count that add() has just set or increased, so a saved game does not
            // gain the initial ammunition on top.
            weapon.deserialize(*saved);
            if (weapon.getBulletCount() < 0)
                throw GameError("Weapon \"" + name + "\" has a negative \"bulletCount\"");
        }
    }
    // Without a weapon registry (tools and tests) there is nothing to hold.
    if (!mRegistry)
        return;
    if (!restore)
    {
        // Each add() above moved the hand to its weapon, so the final slot is chosen only after
        // the loop.
        select(0);
        return;
    }
    const int index = requireIntAttribute(weapons, "iWeapon");
    if (index < 0 || index >= static_cast<int>(mSlots.size()) || !mSlots[index])
        throw GameError("\"available_weapons\" selects the empty weapon slot " + std::to_string(index));
    select(index);
}

} // namespace Tarvek
