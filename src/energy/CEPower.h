// The player's three CE powers. A power is learnt from a level script, costs CE at each use
// and then recharges for a fixed time. EMP and Destruction send out a wave that grows from the
// player to a radius and strikes each target it reaches once; Heal gives back a share of the
// player's health at once. What the powers act on lies above this layer and is reached through
// IPowerTargets. The parameters come from "/levels/ce_powers.xml" (see CEPowers).
#pragma once
#include "core/ISerializable.h"
#include <OgreVector.h>
#include <set>
#include <string>
#include <vector>

namespace Tarvek
{

class GameObject;
class PropertySet;

// What a wave is.
enum class WaveKind
{
    EMP,
    Destruction
};

// The level's side of the powers, implemented by the level's owner.
class IPowerTargets
{
public:
    virtual ~IPowerTargets() = default;
    // Appends what a wave of `kind` affects strictly within `radius` of `centre`, in the
    // order it is struck: enemies for EMP; enemies, breakable structures still standing,
    // standing enemy generators and breakable objects for Destruction.
    virtual void findTargets(WaveKind kind, const Ogre::Vector3& centre, float radius,
                             std::vector<GameObject*>& out) = 0;
    // Stuns (EMP) or destroys (Destruction) one target found.
    virtual void strike(WaveKind kind, GameObject& target) = 0;
    // Gives the player back `percent` of its maximum health.
    virtual void healPlayer(int percent) = 0;
    // Plays the special effect `name` at `position` (a wave's, a heal's).
    virtual void playEffect(const std::string& name, const Ogre::Vector3& position) = 0;
};

class CEPower : public ISerializable
{
public:
    // name: "emp", "heal" or "destruction"; savedName: the element it saves as. Reads
    // "charge_time", "ce_amount", "image_enabled" and "image_disabled" of `properties`.
    CEPower(std::string name, std::string savedName, const PropertySet& properties);
    ~CEPower() override = default;

    // The element savedName with the charge, the cost, the images and what the player knows.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // A saved game's state; a known power keeps the level it was learnt in.
    void deserialize(const TiXmlElement& element) override;
    // Uses the power at the player's position; false when it cannot be used now (not charged,
    // or a wave still runs), so that no CE is taken for nothing.
    virtual bool activate(const Ogre::Vector3& position) = 0;
    // Back to unknown and fully charged, without a wave.
    virtual void reset();
    // One frame: charging, or the wave while one runs.
    virtual void update(float dt);

    // The player learns the power in `level`. A power already known keeps the level it was
    // first learnt in, so finishing a later level never makes the player forget it.
    void makeKnown(const std::string& level);
    // Forgets it (a power carried from an unfinished level).
    void forget();

    const std::string& getName() const { return mName; }
    const std::string& getSavedName() const { return mSavedName; }
    float getChargeTime() const { return mChargeTime; }
    float getCurrentCharge() const { return mCurrentCharge; }
    int getCEAmount() const { return mCEAmount; }
    bool isEnabled() const { return mEnabled; }
    const std::string& getImageEnabled() const { return mImageEnabled; }
    const std::string& getImageDisabled() const { return mImageDisabled; }
    bool isKnown() const { return mKnown; }
    const std::string& getKnownInLevel() const { return mKnownInLevel; }

protected:
    // Starts recharging from nothing.
    void discharge();

    std::string mName;
    std::string mSavedName;
    float mChargeTime = 0;
    float mCurrentCharge = 0;
    int mCEAmount = 0;
    bool mEnabled = true;
    std::string mImageEnabled;
    std::string mImageDisabled;
    bool mKnown = false;
    std::string mKnownInLevel;
};

// EMP and Destruction: a wave of `speed` units a second up to "radius". Each target is struck
// once per wave; a wave runs to its end before the power starts recharging.
class WavePower : public CEPower
{
public:
    // Also reads "speed" and "radius"; a speed or radius of 0 or less would never end a wave
    // and is refused.
    WavePower(std::string name, std::string savedName, WaveKind kind, std::string effect,
              const PropertySet& properties, IPowerTargets& targets);

    // A charged power with no wave running starts one at `position`, with its effect 100 above.
    bool activate(const Ogre::Vector3& position) override;
    void reset() override;
    void update(float dt) override;
    // The wave ends at once (a quick load replaces the level it ran in).
    void stopWave();

    float getSpeed() const { return mSpeed; }
    float getMaxRadius() const { return mMaxRadius; }
    const Ogre::Vector3& getCenter() const { return mCenter; }
    float getRadius() const { return mRadius; }
    bool isActive() const { return mActive; }

private:
    WaveKind mKind;
    std::string mEffect;
    IPowerTargets& mTargets;
    float mSpeed = 0;
    float mMaxRadius = 0;
    Ogre::Vector3 mCenter = Ogre::Vector3::ZERO;
    float mRadius = 0;
    bool mActive = false;
    // The targets of this frame, and the names of those struck by the running wave.
    std::vector<GameObject*> mFound;
    std::set<std::string> mStruck;
};

class EMP : public WavePower
{
public:
    EMP(const PropertySet& properties, IPowerTargets& targets);
};

class Destruction : public WavePower
{
public:
    Destruction(const PropertySet& properties, IPowerTargets& targets);
};

class Heal : public CEPower
{
public:
    // Also reads "health", the share of the maximum health given back (truncated to whole
    // percent).
    Heal(const PropertySet& properties, IPowerTargets& targets);

    bool activate(const Ogre::Vector3& position) override;
    int getHealPercent() const { return mHealPercent; }

private:
    IPowerTargets& mTargets;
    int mHealPercent = 0;
};

} // namespace Tarvek
