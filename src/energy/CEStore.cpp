/*
 * Keeps the cyber energy held by one game object. give() pays it out in whole units while
 * collecting fractions, and marks the owner as not absorbable once the store is drained. refill()
 * then ends the glow effect and counts down to the next fill, which makes the owner absorbable
 * again and restarts the glow. At most one glow is tracked at a time, through mEffect.
 */
#include "energy/CEStore.h"
#include "core/LevelContext.h"
#include "data/BlueprintKeys.h"
#include "data/PropertySet.h"
#include "effects/SpecialEffectManager.h"
#include "world/GameObject.h"
#include <algorithm>
#include <cmath>

namespace Tarvek
{

namespace
{
const float kRoundingSlack = 1e-3f;
} // namespace

CEStoreSpec CEStoreSpec::read(const PropertySet& properties)
{
    CEStoreSpec spec;
    spec.amount = BlueprintKeys::notNegativeInt(properties, "cyberEnergyAmount");
    // A store of 0 needs neither of the other keys, so they may be absent; refill() leaves such a
    // store alone.
    if (spec.amount != 0)
    {
        spec.effect = properties.get("cyberEnergyFX").asString();
        spec.regenerateTime = BlueprintKeys::positive(properties, "regenerateCETime");
    }
    return spec;
}

CEStore::CEStore(GameObject& owner, const CEStoreSpec& spec)
    : mOwner(owner), mSpec(spec), mRemaining(static_cast<float>(spec.amount)),
      mRegenerateTimer(spec.regenerateTime)
{
}

CEStore::~CEStore()
{
    stopGlow();
}

void CEStore::stopGlow()
{
    // Without a manager, its effects went with it.
    const LevelContext* level = mEffect ? &mOwner.context() : nullptr;
    // The effect may have ended already, so the manager is asked to look it up rather than stop it
    // directly.
    if (level && level->has<SpecialEffectManager>())
        level->get<SpecialEffectManager>().stopIfRunning(mEffect);
    mEffect = nullptr;
}

void CEStore::glow(const Ogre::Vector3& position)
{
    if (!mEffect && !mSpec.effect.empty())
        mEffect = mOwner.context().get<SpecialEffectManager>().play(mSpec.effect, position);
}

int CEStore::give(float amount)
{
    if (mRemaining <= 0.0f)
        return 0;
    mRemaining -= amount;
    if (mRemaining <= 0.0f)
    {
        // mRemaining is now 0 or negative, so adding it cuts the amount to what was left: with 3
        // left and 5 asked, 5 + (-2) = 3.
        amount += mRemaining;
        mOwner.setAbsorbable(false);
        mRemaining = 0.0f;
    }
    mAccumulator += amount;
    // Sums of fractions fall a hair short of the whole they make.
    const float whole = std::floor(mAccumulator + kRoundingSlack);
    if (whole >= 1.0f)
    {
        // The slack can round up: 0.9995 counts as 1, and the difference of -0.0005 is raised to
        // 0.
        mAccumulator = std::max(0.0f, mAccumulator - whole);
        // The last unit paid takes the fraction left with it.
        if (mRemaining == 0.0f)
            mAccumulator = 0.0f;
        return static_cast<int>(whole);
    }
    // The store is empty with less than a unit collected. It is paid as a full unit, so a
    // remainder of 0.7 returns 1 instead of being lost.
    if (mRemaining == 0.0f && mAccumulator > 0.0f)
    {
        mAccumulator = 0.0f;
        return 1;
    }
    return 0;
}

void CEStore::fill(const Ogre::Vector3& position)
{
    mOwner.setAbsorbable(true);
    mRemaining = static_cast<float>(mSpec.amount);
    glow(position);
}

void CEStore::refill(float dt, const Ogre::Vector3& position)
{
    // The exact comparison works because give() assigns 0 when the store runs out.
    if (mSpec.amount == 0 || mRemaining != 0.0f)
        return;
    stopGlow();
    // Only time spent empty counts: a store drained at once fills again a whole period later.
    mRegenerateTimer -= dt;
    if (mRegenerateTimer <= 0.0f)
    {
        // The timer restarts at the full period; any time past zero is not carried over.
        mRegenerateTimer = mSpec.regenerateTime;
        fill(position);
    }
}

void CEStore::showIfHolding(const Ogre::Vector3& position)
{
    mOwner.setAbsorbable(mRemaining > 0.0f);
    if (mRemaining > 0.0f)
        glow(position);
}

void CEStore::save(PropertySet& properties) const
{
    properties.add("remainingCE", mRemaining);
    properties.add("CEAccumulator", mAccumulator);
    properties.add("regenerateCETimer", mRegenerateTimer);
}

void CEStore::restore(const PropertySet& properties)
{
    // Only the numbers come back here. The owner's absorbable flag and the glow are brought in
    // line by showIfHolding().
    mRemaining = properties.get("remainingCE").asReal();
    mAccumulator = properties.get("CEAccumulator").asReal();
    mRegenerateTimer = properties.get("regenerateCETimer").asReal();
}

} // namespace Tarvek
