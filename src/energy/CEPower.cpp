/*
 * Implements the charge cycle shared by the powers and what each does when used. A successful
 * activate() empties the charge through discharge(), and update() refills it until the power is
 * enabled again. A wave power puts a second phase in between: while its wave is active, update()
 * grows the radius and strikes targets instead of charging. Effects on the level go through
 * IPowerTargets, and activate() only reports success without deducting the cost itself.
 */
#include "energy/CEPower.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "world/GameObject.h"
#include <tinyxml.h>
#include <algorithm>

namespace Tarvek
{

namespace
{
// Wave effects start this far above the player.
const Ogre::Vector3 kWaveEffectRise(0, 100, 0);

float requirePositive(const PropertySet& properties, const char* key)
{
    const float value = properties.get(key).asReal();
    // Written as a negation so that NaN, for which any comparison is false, is refused as well.
    if (!(value > 0.0f))
        throw GameError(std::string("Property \"") + key + "\" must be above 0, not \"" +
                        properties.get(key).asString() + "\"");
    return value;
}
} // namespace

CEPower::CEPower(std::string name, std::string savedName, const PropertySet& properties)
    : mName(std::move(name)), mSavedName(std::move(savedName))
{
    mChargeTime = properties.get("charge_time").asReal();
    mCurrentCharge = mChargeTime;
    mCEAmount = properties.get("ce_amount").asInt();
    mImageEnabled = properties.get("image_enabled").asString();
    mImageDisabled = properties.get("image_disabled").asString();
}

std::unique_ptr<TiXmlElement> CEPower::serialize() const
{
    PropertySet properties;
    properties.add("chargeTime", mChargeTime);
    properties.add("currentCharge", mCurrentCharge);
    properties.add("ceAmount", mCEAmount);
    properties.add("enabled", mEnabled);
    properties.add("imageEnabled", mImageEnabled);
    properties.add("imageDisabled", mImageDisabled);
    properties.add("isKnown", mKnown);
    properties.add("isKnownInLevel", mKnownInLevel);
    auto element = std::make_unique<TiXmlElement>(mSavedName);
    // LinkEndChild takes ownership of the node, hence the release().
    element->LinkEndChild(properties.serialize().release());
    return element;
}

void CEPower::deserialize(const TiXmlElement& element)
{
    // The charge and what the player knows come from the save; the cost, the charge time and
    // the pictures stay as the data files give them now.
    const PropertySet properties = PropertySet::fromChildOf(element);
    // Clamped because the charge time may have changed since the save: a saved charge of 30 with a
    // charge time of 20 now becomes 20. If the save also says the power is disabled, the next
    // charging update enables it.
    mCurrentCharge = std::max(0.0f, std::min(properties.get("currentCharge").asReal(), mChargeTime));
    mEnabled = properties.get("enabled").asBool();
    mKnown = properties.get("isKnown").asBool();
    mKnownInLevel = properties.get("isKnownInLevel").asString();
}

void CEPower::reset()
{
    mCurrentCharge = mChargeTime;
    mEnabled = true;
    mKnown = false;
    mKnownInLevel.clear();
}

void CEPower::update(float dt)
{
    if (mEnabled)
        return;
    // The cap drops any overshoot: at 29.9 of 30, a dt of 0.2 gives exactly 30 and enables the
    // power.
    mCurrentCharge = std::min(mCurrentCharge + dt, mChargeTime);
    if (mCurrentCharge >= mChargeTime)
        mEnabled = true;
}

void CEPower::makeKnown(const std::string& level)
{
    // Both parts matter. After forget() the old level name is still stored but mKnown is false, so
    // it is replaced; a known power with no level recorded gets this one.
    if (mKnown && !mKnownInLevel.empty())
        return;
    mKnown = true;
    mKnownInLevel = level;
}

void CEPower::forget()
{
    mKnown = false;
}

void CEPower::discharge()
{
    // Both fields change together, since update() charges only while mEnabled is false.
    mCurrentCharge = 0;
    mEnabled = false;
}

// ---------------------------------------------------------------------------------------

WavePower::WavePower(std::string name, std::string savedName, WaveKind kind, std::string effect,
                     const PropertySet& properties, IPowerTargets& targets)
    : CEPower(std::move(name), std::move(savedName), properties), mKind(kind), mEffect(std::move(effect)),
      mTargets(targets), mSpeed(requirePositive(properties, "speed")),
      mMaxRadius(requirePositive(properties, "radius"))
{
}

bool WavePower::activate(const Ogre::Vector3& position)
{
    // A refusal changes nothing, so a running wave keeps its centre and its list of struck
    // targets.
    if (mActive || !mEnabled)
        return false;
    mCenter = position;
    mActive = true;
    mRadius = 0;
    mStruck.clear();
    discharge();
    // The effect carries the wave's sound.
    mTargets.playEffect(mEffect, position + kWaveEffectRise);
    return true;
}

void WavePower::reset()
{
    CEPower::reset();
    stopWave();
}

// The charge is untouched: a power whose wave is cut short is still discharged and recharges from
// 0.
void WavePower::stopWave()
{
    mActive = false;
    mRadius = 0;
    mStruck.clear();
}

void WavePower::update(float dt)
{
    // Charging waits for the wave, so the time between uses is the wave's run plus the charge
    // time. With radius 500, speed 250 and charge time 10, that is about 2 + 10 = 12 seconds.
    if (!mActive)
    {
        CEPower::update(dt);
        return;
    }
    // With speed 300 and radius 500, steps of one second give 300 and then 500, not 600.
    mRadius = std::min(mRadius + mSpeed * dt, mMaxRadius);
    // findTargets() appends, so last frame's pointers must go first.
    mFound.clear();
    mTargets.findTargets(mKind, mCenter, mRadius, mFound);
    // The search covers the whole disc again each frame, including targets already hit. Inserting
    // the name succeeds only the first time, which limits each to one strike per wave; two targets
    // sharing a name would count as one.
    for (GameObject* target : mFound)
        if (mStruck.insert(target->getName()).second)
            mTargets.strike(mKind, *target);
    // The last step tested the full radius too.
    if (mRadius >= mMaxRadius)
        stopWave();
}

EMP::EMP(const PropertySet& properties, IPowerTargets& targets)
    : WavePower("emp", "emp", WaveKind::EMP, "emp", properties, targets)
{
}

// The first name is the one looked up in CEPowers, the second is the element in saved games.
// Changing the second would leave existing saves without a match for this power.
Destruction::Destruction(const PropertySet& properties, IPowerTargets& targets)
    : WavePower("destruction", "destruction_power", WaveKind::Destruction, "massive_destruction_effect",
                properties, targets)
{
}

// ---------------------------------------------------------------------------------------

Heal::Heal(const PropertySet& properties, IPowerTargets& targets)
    : CEPower("heal", "heal_power", properties), mTargets(targets),
      mHealPercent(static_cast<int>(properties.get("health").asReal()))
{
}

bool Heal::activate(const Ogre::Vector3& position)
{
    // The player's health is not looked at, so using the power at full health still spends the
    // charge.
    if (!mEnabled)
        return false;
    discharge();
    // The effect carries the healing sound.
    mTargets.playEffect("heal", position);
    mTargets.healPlayer(mHealPercent);
    return true;
}

} // namespace Tarvek
