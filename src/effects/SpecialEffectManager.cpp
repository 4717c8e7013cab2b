/*
 * Turns named effect definitions into sets of pieces and drives them over time. play() looks up
 * the definition, has makeItem() build its pieces and appends the resulting SpecialEffect to the
 * manager's list. update() then advances the effect's clock, starts the pieces that are due,
 * updates them and drops the effect once none is running. Pieces are started through a single
 * cursor that only moves forward, so they must be in start-time order, which play() checks.
 */
#include "effects/SpecialEffectManager.h"
#include "core/AutoIncrement.h"
#include "core/Error.h"
#include "core/LevelContext.h"
#include "effects/DynamicLight.h"
#include "effects/ParticleFX.h"
#include "audio/SoundManager.h"
#include "effects/SFXPhysicsModel.h"
#include "effects/SpecialEffectLibrary.h"
#include <OgreSceneManager.h>
#include <tinyxml.h>

namespace Tarvek
{

// The definition is kept by pointer, so it must outlive the effect.
SpecialEffect::SpecialEffect(const SpecialEffectDef& definition, std::vector<std::unique_ptr<SFXItem>> items)
    : mDefinition(&definition), mItems(std::move(items))
{
}

SpecialEffect::~SpecialEffect() = default;

void SpecialEffect::update(float dt)
{
    if (!mDefinition->endless && !mAlive)
        return;
    // Once a finite effect has passed its life time this block is skipped: the clock stands still
    // and no further piece is started, but pieces already running are still updated below.
    if (mDefinition->endless || !mStartingDone)
    {
        mElapsed += dt;
        // The flag is set before the loop, so the step that crosses the life time still starts
        // what is due. With a life time of 2, a clock of 1.9 and dt 0.2, a piece due at 2.05
        // starts now, while one due at 2.15 does not.
        if (!mDefinition->endless && mDefinition->lifeTime <= mElapsed)
            mStartingDone = true;
        // A long frame can start several pieces at once. start() is given the clock, which may
        // already be past the piece's own start time.
        while (mNext < mItems.size() && mItems[mNext]->definition->startTime <= mElapsed)
            mItems[mNext++]->start(mElapsed);
    }
    // Recomputed from the pieces at each update, so an effect without pieces is dead after its
    // first one.
    mAlive = false;
    for (auto& item : mItems)
    {
        item->update(dt);
        if (item->running)
            mAlive = true;
    }
}

void SpecialEffect::stop()
{
    // mAlive is left alone here; the next update() works it out from the running flags. Moving
    // mNext to the end is what keeps that update from starting anything more.
    for (auto& item : mItems)
        item->stop();
    // A piece that had not started yet would run on after its effect was stopped.
    for (; mNext < mItems.size(); ++mNext)
        mItems[mNext]->running = false;
}

SpecialEffectManager::SpecialEffectManager(Ogre::SceneManager& sceneManager, Physics::Scene* physicsScene,
                                           const LevelContext& level)
    : mSceneManager(&sceneManager), mPhysicsScene(physicsScene), mLevel(level)
{
    // The context is captured by reference and the SoundManager is looked up when a sound plays,
    // so the context must outlive this player.
    mSoundPlayer = [&level](const std::string& name, const Ogre::Vector3& position)
    { level.get<SoundManager>().play(name, position); };
}

SpecialEffectManager::~SpecialEffectManager()
{
    clear();
}

// Returns null for a type not listed here, and play() then leaves that piece out rather than
// failing the whole effect. The number appended to a name gives two pieces of the same definition
// different names.
std::unique_ptr<SFXItem> SpecialEffectManager::makeItem(const SFXItemDef& definition,
                                                        const Ogre::Vector3& position,
                                                        const Ogre::Quaternion& orientation,
                                                        Ogre::SceneNode* parentNode)
{
    const std::string& type = definition.type;
    if (type == "mesh")
        return std::make_unique<SFXModel>(definition, *mSceneManager,
                                          "SFXModel_" + std::to_string(mLevel.get<AutoIncrement>().next()),
                                          position, orientation, parentNode);
    if (type == "physics_mesh")
    {
        if (!mPhysicsScene)
            return nullptr; // no physics, no debris
        return std::make_unique<SFXPhysicsModel>(definition, *mSceneManager, *mPhysicsScene,
                                                 "SFXPhysicsModel_" +
                                                     std::to_string(mLevel.get<AutoIncrement>().next()),
                                                 position, orientation, parentNode);
    }
    if (type == "sound")
        return std::make_unique<SFXSound>(definition, position, mSoundPlayer, parentNode);
    if (type == "particle_system")
        return std::make_unique<SFXParticleSystem>(definition, mLevel.get<ParticleFXManager>(), position,
                                                   orientation, parentNode);
    if (type == "light")
        return std::make_unique<SFXLight>(definition, mLevel,
                                          "SFXLight_" + std::to_string(mLevel.get<AutoIncrement>().next()),
                                          position, orientation, parentNode);
    return nullptr;
}

SpecialEffect* SpecialEffectManager::play(const std::string& name, const Ogre::Vector3& position,
                                          const Ogre::Quaternion& orientation, Ogre::SceneNode* parentNode)
{
    const SpecialEffectDef& definition = mLevel.get<SpecialEffectLibrary>().find(name);
    if (!parentNode)
        parentNode = mSceneManager->getRootSceneNode();
    std::vector<std::unique_ptr<SFXItem>> items;
    items.reserve(definition.items.size());
    for (const SFXItemDef& itemDef : definition.items)
    {
        // The comparison is with the last piece built, so entries that were left out do not count.
        // Start times 0, 2, 1 throw at the third, while equal times pass. A throw here destroys
        // the pieces built so far and leaves mRunning unchanged.
        if (!items.empty() && items.back()->definition->startTime > itemDef.startTime)
            throw GameError("A SFXItem with a higher time stamp was already in the queue.");
        if (auto item = makeItem(itemDef, position, orientation, parentNode))
            items.push_back(std::move(item));
    }
    // Nothing starts yet: even a piece with start time 0 waits for the first update(). The list
    // holds pointers, so the returned address stays the same while other effects come and go.
    mRunning.push_back(std::make_unique<SpecialEffect>(definition, std::move(items)));
    return mRunning.back().get();
}

void SpecialEffectManager::stop(SpecialEffect* effect)
{
    if (effect)
        effect->stop();
}

void SpecialEffectManager::stopIfRunning(SpecialEffect* effect)
{
    // Only addresses are compared until a match is found, so the pointer may belong to an effect
    // already destroyed. stop() above dereferences at once and needs a live one.
    for (const auto& running : mRunning)
        if (running.get() == effect)
        {
            effect->stop();
            return;
        }
}

void SpecialEffectManager::update(float dt)
{
    for (auto it = mRunning.begin(); it != mRunning.end();)
    {
        (*it)->update(dt);
        // Tested after the update, because that is where mAlive is refreshed. Erasing destroys the
        // effect, and pointers obtained from play() end with it.
        if ((*it)->isAlive())
            ++it;
        else
            it = mRunning.erase(it);
    }
}

void SpecialEffectManager::clear()
{
    // The pieces are destroyed directly, without stop() being called on them first.
    mRunning.clear();
}

std::unique_ptr<TiXmlElement> SpecialEffectManager::serialize() const
{
    return nullptr;
}

void SpecialEffectManager::deserialize(const TiXmlElement&) {}

} // namespace Tarvek
