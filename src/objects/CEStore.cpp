/*
 * Keeps the CE an object can pay out and hands it over in whole units, saving up fractions between
 * calls. give drains the store, and refill waits out the regeneration time before calling fill.
 * The owner's absorbable flag and the glow follow what is left; restore sets neither, so
 * showIfHolding has to run after it.
 */
#include "objects/CEStore.h"
#include "data/PropertySet.h"
#include "objects/ObjectActions.h"
#include "world/GameObject.h"
#include <algorithm>
#include <cmath>

namespace Tarvek
{

namespace
{
const float kRoundingSlack = 1e-3f;
} // namespace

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
    ObjectActions::stopEffect(mEffect);
}

// A store of 1 asked for 0.4 three times pays 0, 0 and 1, as the third call finds just 0.2 left.
int CEStore::give(float amount)
{
    if (mRemaining <= 0.0f)
        return 0;
    mRemaining -= amount;
    if (mRemaining <= 0.0f)
    {
        // mRemaining is negative here, so adding it cuts amount to what was held: 3 left and 5
        // asked gives 3.
        amount += mRemaining;
        mOwner.setAbsorbable(false);
        mRemaining = 0.0f;
    }
    mAccumulator += amount;
    // Sums of fractions fall a hair short of the whole they make.
    const float whole = std::floor(mAccumulator + kRoundingSlack);
    if (whole >= 1.0f)
    {
        // A sum of 0.9995 counts as 1 and would otherwise leave a negative rest.
        mAccumulator = std::max(0.0f, mAccumulator - whole);
        // The last unit paid takes the fraction left with it.
        if (mRemaining == 0.0f)
            mAccumulator = 0.0f;
        return static_cast<int>(whole);
    }
    // A last fraction too small for a unit is paid as one, so it is not lost.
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
    if (!mEffect)
        mEffect = ObjectActions::playEffect(mSpec.effect, position);
}

void CEStore::refill(float dt, const Ogre::Vector3& position)
{
    if (mSpec.amount == 0 || mRemaining != 0.0f)
        return;
    stopGlow();
    // Only time spent empty counts: a store drained at once fills again a whole period later.
    mRegenerateTimer -= dt;
    if (mRegenerateTimer <= 0.0f)
    {
        // Starts a whole period again; time beyond the end is not carried over.
        mRegenerateTimer = mSpec.regenerateTime;
        fill(position);
    }
}

void CEStore::showIfHolding(const Ogre::Vector3& position)
{
    mOwner.setAbsorbable(mRemaining > 0.0f);
    if (mRemaining > 0.0f && !mEffect)
        mEffect = ObjectActions::playEffect(mSpec.effect, position);
}

void CEStore::save(PropertySet& properties) const
{
    properties.add("remainingCE", mRemaining);
    properties.add("CEAccumulator", mAccumulator);
    properties.add("regenerateCETimer", mRegenerateTimer);
}

void CEStore::restore(const PropertySet& properties)
{
    mRemaining = properties.get("remainingCE").asReal();
    mAccumulator = properties.get("CEAccumulator").asReal();
    mRegenerateTimer = properties.get("regenerateCETimer").asReal();
}

} // namespace Tarvek
