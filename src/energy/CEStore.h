// The cyber energy a ruin, a wreck or a broken generator holds for the player to draw: a
// fixed amount, handed out in whole units (fractions of a unit gather until one is whole), a
// glow while it holds energy, and a refill "regenerateCETime" seconds after it was emptied.
// The owner says when it becomes a source (fill) and runs refill each frame; the store sets
// the owner's absorbable flag. The last unit paid takes the fraction left with it, so an
// emptied store never hands out energy it no longer holds.
#pragma once
#include <OgreVector.h>
#include <string>

namespace Tarvek
{

class GameObject;
class PropertySet;
class SpecialEffect;

// What a blueprint says of its energy.
struct CEStoreSpec
{
    // "cyberEnergyAmount" (not below 0) and, when it is not 0, "cyberEnergyFX" and
    // "regenerateCETime" (above 0).
    static CEStoreSpec read(const PropertySet& properties);

    // Held at creation and after each refill; 0: never a source.
    int amount = 0;
    // The glow while it holds energy (empty: none).
    std::string effect;
    // Seconds an emptied store waits before it fills again.
    float regenerateTime = 0;
};

class CEStore
{
public:
    // Full, not yet a source; the spec is the blueprint's and outlives the store.
    CEStore(GameObject& owner, const CEStoreSpec& spec);
    // The glow stops with its owner.
    ~CEStore();
    CEStore(const CEStore&) = delete;
    CEStore& operator=(const CEStore&) = delete;

    // Up to amount of the energy; returns the whole units released.
    int give(float amount);
    bool has() const { return mRemaining > 0.0f; }
    // The owner becomes a source: full, absorbable, glowing at position.
    void fill(const Ogre::Vector3& position);
    // While empty: the glow stops and, after the waiting time, it fills again at position.
    void refill(float dt, const Ogre::Vector3& position);
    // After a restore: absorbable and glowing at position while it holds energy.
    void showIfHolding(const Ogre::Vector3& position);
    // Its glow stops (the owner is torn down or moves on).
    void stopGlow();

    // "remainingCE", "CEAccumulator", "regenerateCETimer".
    void save(PropertySet& properties) const;
    void restore(const PropertySet& properties);

    float getRemaining() const { return mRemaining; }
    float getRegenerateTimer() const { return mRegenerateTimer; }
    SpecialEffect* getEffect() const { return mEffect; }

private:
    // Its glow at position, unless it glows already or has none.
    void glow(const Ogre::Vector3& position);

    GameObject& mOwner;
    const CEStoreSpec& mSpec;
    float mRemaining;
    float mAccumulator = 0.0f;
    float mRegenerateTimer;
    SpecialEffect* mEffect = nullptr;
};

} // namespace Tarvek
