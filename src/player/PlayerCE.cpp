/*
 * Moves CE between the player and the object under its aim, one frame at a time. attach() must
 * come first, since the ray it builds is what lets aim() find anything. start() opens an exchange
 * by setting mUsing and mInUse, update() repeats the aim and moves the CE, and clear() is the
 * common way out for release, a lost aim and detach(). The stream and the give effect belong to
 * the level's managers, so this code only keeps pointers to them and asks the managers to end
 * them.
 */
#include "player/PlayerCE.h"
#include "core/LevelContext.h"
#include "effects/CEEffectSystem.h"
#include "effects/SpecialEffectManager.h"
#include "energy/ICEReceiver.h"
#include "player/WeaponManager.h"
#include "world/GameObject.h"
#include <algorithm>

namespace Tarvek
{

namespace
{
const char* const kGiveEffect = "player_use_ce";
} // namespace

PlayerCE::~PlayerCE()
{
    detach();
}

void PlayerCE::detach()
{
    // The managers may be gone already when a whole level world is torn down; then what they
    // held went with them.
    try
    {
        clear();
    }
    catch (const GameError&)
    {
    }
    // Without the ray aim() finds nothing, so neither start() nor update() can begin or continue
    // an exchange until the next attach().
    mRay.reset();
    mNode = nullptr;
}

void PlayerCE::attach(const LevelContext& level, Physics::Scene& scene, Ogre::SceneNode& node)
{
    mLevel = &level;
    mNode = &node;
    // Origin and direction are placeholders: aim() sets both before each cast.
    mRay = std::make_unique<FilteredRaycast>(AimMask, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, AimLength,
                                             Physics::RayCastType::All, &scene);
    // A source given before attach() is kept.
    if (!mAimSource)
        mAimSource = [&level](Ogre::Ray& ray)
        { return WeaponManager::cursorAimRay(level.get<GameCamera>(), ray); };
}

void PlayerCE::setReticleView(ReticleView view)
{
    mReticleView = std::move(view);
    // showReticle() reports only changes, so a new view is told the current state at once.
    if (mReticleView)
        mReticleView(mReticleOnCE);
}

void PlayerCE::enable(bool flag, const std::string& level)
{
    if (mEnabled)
        return;
    mEnabled = flag;
    mEnabledInLevel = level;
}

void PlayerCE::restore(int ce, bool enabled, const std::string& level)
{
    // Clamped to 0..mMaxCE: with a maximum of 100, 150 becomes 100 and -5 becomes 0.
    mCE = std::max(0, std::min(ce, mMaxCE));
    mEnabled = enabled;
    mEnabledInLevel = level;
}

PlayerCE::Aimed PlayerCE::aim()
{
    Aimed aimed;
    Ogre::Ray ray;
    if (!mRay || !mAimSource || !mAimSource(ray))
        return aimed;
    mRay->setOrigin(ray.getOrigin());
    mRay->setDirection(ray.getDirection());
    if (!mRay->castShape(Physics::ActorFilter::All) || mRay->getHits().empty())
        return aimed;
    // Only the first hit counts, so a wall or door hit first hides what stands behind it.
    const HitRecord& hit = mRay->getHits().front();
    aimed.object = dynamic_cast<GameObject*>(hit.data);
    // Also covers a hit without data, as the cast of a null pointer gives null; hit.data is read
    // only after this.
    if (!aimed.object)
        return aimed;
    if ((hit.data->kind & SourceMask) && aimed.object->isAbsorbable())
        aimed.source = aimed.object;
    else if (hit.data->kind & ObjectKind::CEObject)
    {
        auto* receiver = dynamic_cast<ICEReceiver*>(aimed.object);
        // A full receiver leaves object set but receiver null, which update() treats as nothing to
        // aim at.
        if (receiver && !receiver->isFull())
            aimed.receiver = receiver;
    }
    return aimed;
}

void PlayerCE::start()
{
    if (!mEnabled || mUsing)
        return;
    const Aimed aimed = aim();
    // A player at the maximum can't start drawing, and one with no CE can't start giving.
    if (mCE < mMaxCE && aimed.source)
    {
        mSource = aimed.source;
        mTarget = nullptr;
        mInUse = aimed.object;
        mStream = &mLevel->get<CEEffectSystemManager>().add(aimed.object->getPosition());
        mUsing = true;
    }
    else if (mCE > 0 && aimed.receiver)
    {
        mTarget = aimed.receiver;
        mSource = nullptr;
        mInUse = aimed.object;
        mUsing = true;
        if (!mGiveEffect)
            mGiveEffect = mLevel->get<SpecialEffectManager>().play(kGiveEffect, Ogre::Vector3::ZERO,
                                                                   Ogre::Quaternion::IDENTITY, mNode);
    }
}

void PlayerCE::stop()
{
    if (mEnabled)
        clear();
}

void PlayerCE::clear()
{
    mUsing = false;
    mInUse = nullptr;
    mSource = nullptr;
    mTarget = nullptr;
    stopStream();
    endGiveEffect();
}

void PlayerCE::update(float dt)
{
    if (!mEnabled)
        return;
    // The aim: what the reticle rests on now. Looking away from the object of the exchange
    // ends it; the player presses again for the next one.
    const Aimed aimed = aim();
    // Must come before the new aim is stored below; otherwise a held key would carry the exchange
    // over to the next object.
    if (mUsing && aimed.object != mInUse)
        clear();
    if (aimed.source)
    {
        // Set even when no exchange runs, so mSource and mTarget follow the aim while mUsing alone
        // decides whether CE moves.
        mSource = aimed.source;
        mTarget = nullptr;
    }
    else if (aimed.receiver)
    {
        mTarget = aimed.receiver;
        mSource = nullptr;
    }
    else
        clear();
    showReticle(aimed.source || aimed.receiver);
    if (!mUsing)
        return;

    // The exchange.
    const float step = mSpeed * dt;
    if (mSource)
    {
        const int room = mMaxCE - mCE;
        if (room > 0)
        {
            // Asks for no more than fits: at speed 20 and dt 0.1 the step is 2, but with 99 of 100
            // held only 1 is requested.
            mCE = std::min(mMaxCE, mCE + mSource->giveCE(std::min(step, static_cast<float>(room))));
            // Only the stream ends here; mUsing stays set, unlike on the giving side below.
            if (mStream && (!mSource->hasCE() || mCE >= mMaxCE))
                stopStream();
        }
    }
    else if (mTarget && mCE > 0)
    {
        mCE = std::max(0, mCE - mTarget->receiveCE(std::min(step, static_cast<float>(mCE))));
        // Nothing more to give, or no room for it: the pouring ends.
        if (mCE == 0 || mTarget->isFull())
            clear();
    }
}

bool PlayerCE::spend(int amount)
{
    // The exact amount is enough: 30 held pays for 30 and leaves 0. A refusal takes nothing.
    if (amount > mCE)
        return false;
    mCE -= amount;
    return true;
}

void PlayerCE::stopStream()
{
    if (!mStream)
        return;
    CEEffectSystem* stream = mStream;
    mStream = nullptr;
    // The manager may have dropped the stream already, so the pointer is only compared until a
    // match proves it is still there.
    for (const auto& system : mLevel->get<CEEffectSystemManager>().getSystems())
        if (system.get() == stream)
            stream->stopEmitting();
}

void PlayerCE::endGiveEffect()
{
    if (!mGiveEffect)
        return;
    SpecialEffect* effect = mGiveEffect;
    mGiveEffect = nullptr;
    // A quick load clears the running effects before the player goes.
    mLevel->get<SpecialEffectManager>().stopIfRunning(effect);
}

void PlayerCE::showReticle(bool onCE)
{
    if (onCE == mReticleOnCE)
        return;
    mReticleOnCE = onCE;
    if (mReticleView)
        mReticleView(onCE);
}

} // namespace Tarvek
