// The weapons the player carries: one slot per weapon of the level's weapon registry (by the
// weapon type's index), the slot in hand, each slot's trigger cadence, and the carried
// weapons as saved games keep them. Owned by the Player; the weapons belong to the registry.
#pragma once
#include "player/WeaponTrigger.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Tarvek
{

class IWeaponOwner;
class Weapon;
class WeaponManager;

class WeaponInventory
{
public:
    // Hangs the weapon now in hand (null: an empty slot) on the holder; `previous` was in
    // hand before (null: none).
    using SelectHandler = std::function<void(Weapon* previous, Weapon* selected)>;
    // Whether the mission of the given level was completed (weapons picked up there are kept
    // on the way into a new level).
    using CompletedLevel = std::function<bool(const std::string& level)>;

    WeaponInventory(SelectHandler onSelect, CompletedLevel completed);

    // Empty slots, one per weapon of the registry, then the pistol every player carries.
    void open(WeaponManager& registry);
    // Gives back the registry's weapons `owner` holds (they no longer have an owner) and
    // forgets the registry.
    void release(const IWeaponOwner* owner);
    // The registry the slots came from (null before open and after release).
    WeaponManager* getRegistry() const { return mRegistry; }

    // Selects a slot (a number outside the slots throws) and hands its weapon over.
    void select(int index);
    // The next (previous) filled slot whose weapon has bullets, wrapping round; without any,
    // the held weapon stays.
    void next();
    void previous();
    // Picks up the registry's weapon `name` (an unknown name throws): a new one goes into its
    // slot with its initial ammunition, a carried one gains that much. It is then selected.
    Weapon& add(const std::string& name);
    bool has(const std::string& name) const;
    // Adds ammunition to the carried weapon `name` (nothing when not carried).
    void addAmmo(const std::string& name, int count);

    // The held weapon's trigger is pressed: true when its first shot is due at once.
    bool pressTrigger();
    // A frame of dt seconds: every slot's cadence runs on; only the one in hand can be held.
    // True when the held weapon's shot is due.
    bool advanceTriggers(float dt, bool held);

    // The saved "available_weapons" element: the carried weapons and the slot in hand.
    std::unique_ptr<TiXmlElement> serialize() const;
    // Restores the carried weapons of an "available_weapons" element: as saved (restore), or
    // only those a new level lets the player keep, with fresh ammunition.
    void restore(const TiXmlElement& weapons, bool restore);

    Weapon* getCurrent() const { return mCurrent; }
    int getCurrentIndex() const { return mCurrentIndex; }
    const std::vector<Weapon*>& getSlots() const { return mSlots; }

private:
    SelectHandler mOnSelect;
    CompletedLevel mCompleted;
    WeaponManager* mRegistry = nullptr;
    std::vector<Weapon*> mSlots;
    // The cadence of each slot's weapon.
    std::vector<WeaponTrigger> mTriggers;
    int mCurrentIndex = 0;
    Weapon* mCurrent = nullptr;
};

} // namespace Tarvek
