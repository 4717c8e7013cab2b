/*
 * Builds the Bullet world of a scene, owns the objects put into it and advances them frame by
 * frame. Each create method makes an object, registers its Bullet part under a collision group and
 * lists it; release() undoes this for all three kinds. simulate() moves characters, steps the
 * bodies, and lets updateTriggers() compare contacts with those of the frame before. While mInStep
 * is set, destroyed objects are only flagged and parked in mGraveyard, so code still running on
 * them keeps valid pointers. freeGraveyard() deletes them once the step is over.
 */
#include "physics/Scene.h"
#include "physics/Convert.h"
#include "physics/Scale.h"
#include "physics/World.h"
#include "core/Error.h"
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cmath>

namespace Tarvek::Physics
{
namespace
{

SceneObject* ownerOf(const btCollisionObject* object)
{
    // Null for the scene's own floor plane, which has no SceneObject behind it; callers must
    // check.
    return static_cast<SceneObject*>(object->getUserPointer());
}

int groupOf(const Actor& actor)
{
    if (actor.isStatic())
        return GroupStatic;
    return actor.isKinematic() ? GroupKinematic : GroupDynamic;
}

// What each group meets in the broadphase. Characters find static and kinematic things by
// their own sweeps, so they only pair with bodies that must bounce off them and triggers.
int maskOf(int group)
{
    // Bullet pairs two objects only if each one's mask contains the other's group, so a change
    // here must be made on both sides. Static and trigger do not list each other, so static actors
    // set off no triggers.
    switch (group)
    {
    case GroupStatic:
        return GroupDynamic;
    case GroupKinematic:
        return GroupDynamic | GroupTrigger;
    case GroupDynamic:
        return GroupStatic | GroupKinematic | GroupDynamic | GroupCharacter | GroupTrigger;
    case GroupCharacter:
        return GroupDynamic | GroupTrigger;
    case GroupTrigger:
        return GroupDynamic | GroupKinematic | GroupCharacter;
    default:
        return 0;
    }
}

// "<name>; <mesh>", "<name>; (entity) <entity>" or just "<mesh>".
void splitIdentifier(const std::string& identifier, std::string& name, std::string& mesh, std::string& entity)
{
    auto trim = [](std::string text)
    {
        Ogre::StringUtil::trim(text);
        return text;
    };
    // "Crate; crate.mesh" gives name "Crate" and mesh "crate.mesh", while "crate.mesh" alone
    // serves as both. Outputs that do not apply are left untouched, so the caller passes empty
    // strings.
    const auto semicolon = identifier.find(';');
    if (semicolon == std::string::npos)
    {
        name = mesh = trim(identifier);
        return;
    }
    name = trim(identifier.substr(0, semicolon));
    const std::string visual = trim(identifier.substr(semicolon + 1));
    const std::string entityTag = "(entity)";
    if (visual.compare(0, entityTag.size(), entityTag) == 0)
        entity = trim(visual.substr(entityTag.size()));
    else
        mesh = visual;
}

} // namespace

Scene::Scene(const std::string& name, World& world, Ogre::SceneManager* sceneManager,
             const SceneParams& params)
    : mName(name), mWorld(&world), mSceneManager(sceneManager), mGravity(params.gravity)
{
    btCollisionConfiguration& configuration = world.getCollisionConfiguration();
    // The Bullet world keeps plain pointers to these parts. They are declared before it in the
    // class, so they are destroyed after it.
    mDispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
    mBroadphase = std::make_unique<btDbvtBroadphase>();
    mSolver = std::make_unique<btSequentialImpulseConstraintSolver>();
    mDynamicsWorld = std::make_unique<btDiscreteDynamicsWorld>(mDispatcher.get(), mBroadphase.get(),
                                                               mSolver.get(), &configuration);
    mDynamicsWorld->setGravity(toBullet(mGravity));
    // Split impulses resolve deep landings without adding energy; the threshold is a depth
    // in world units.
    mDynamicsWorld->getSolverInfo().m_splitImpulse = true;
    mDynamicsWorld->getSolverInfo().m_splitImpulsePenetrationThreshold = -0.5f;
    if (params.floor)
    {
        mFloorShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
        // Mass 0 makes the body static for Bullet.
        mFloor = std::make_unique<btRigidBody>(0.0f, nullptr, mFloorShape.get());
        mDynamicsWorld->addRigidBody(mFloor.get(), GroupStatic, maskOf(GroupStatic));
    }
    mTriggerEvents.reserve(16);
}

// Clearing mInStep makes release() erase and delete at once; otherwise the lists would not shrink
// and these loops would not end. The floor is taken out by hand because its members are destroyed
// before the Bullet world that refers to it.
Scene::~Scene()
{
    mInStep = false;
    while (!mTriggers.empty())
        destroyTrigger(mTriggers.back());
    while (!mCharacters.empty())
        destroyCharacter(mCharacters.back());
    while (!mActors.empty())
        destroyActor(mActors.back());
    freeGraveyard();
    if (mFloor)
        mDynamicsWorld->removeRigidBody(mFloor.get());
}

Actor* Scene::createActor(const std::string& name, const Shape& shape, const Pose& pose,
                          const std::string& actorParams)
{
    // An unreadable parameter text throws here, before the scene has changed. The scene owns the
    // actor, which goes back through destroyActor().
    auto* actor = new Actor(name, *this, shape, pose, ActorParams::parse(actorParams));
    const int group = groupOf(*actor);
    mDynamicsWorld->addRigidBody(actor->mBody.get(), group, maskOf(group));
    mActors.push_back(actor);
    noteSolidChange();
    return actor;
}

Body* Scene::createBody(const std::string& identifier, const Shape& shape, const Pose& pose,
                        const std::string& actorParams)
{
    std::string name, mesh, entity;
    splitIdentifier(identifier, name, mesh, entity);
    const ActorParams params = ActorParams::parse(actorParams);
    auto* body = new Body(name, mesh, entity, *this, shape, pose, params);
    const int group = groupOf(*body);
    mDynamicsWorld->addRigidBody(body->mBody.get(), group, maskOf(group));
    // Bodies share the actor list, so findActor() and destroyActor() cover them too.
    mActors.push_back(body);
    noteSolidChange();
    return body;
}

Character* Scene::createCharacter(const std::string& name, const Pose& pose, const std::string& params)
{
    auto* character = new Character(name, *this, pose, CharacterParams::parse(params));
    mDynamicsWorld->addCollisionObject(character->mObject.get(), GroupCharacter, maskOf(GroupCharacter));
    mCharacters.push_back(character);
    return character;
}

Trigger* Scene::createTrigger(const std::string& name, const Shape& shape, const Pose& pose)
{
    auto* trigger = new Trigger(name, *this, shape, pose);
    mDynamicsWorld->addCollisionObject(trigger->mObject.get(), GroupTrigger, maskOf(GroupTrigger));
    mTriggers.push_back(trigger);
    return trigger;
}

// Takes an object out of the Bullet world and the trigger lists, then deletes it now or at the end
// of the step. Null and already flagged objects are ignored, so destroying something twice within
// one step is harmless.
template <class T> void Scene::release(std::vector<T*>& list, T* object)
{
    if (!object || object->mDestroyed)
        return;
    // The search comes before any change, so an object of another scene throws with both scenes
    // intact.
    auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end())
        throw GameError("Physics object \"" + object->getName() + "\" is not in scene \"" + mName + "\"");
    // upcast() yields null for anything but a rigid body, which picks the matching removal call.
    // This must precede the delete, since Bullet holds only a pointer.
    if (auto* body = btRigidBody::upcast(object->mCollisionObject))
        mDynamicsWorld->removeRigidBody(body);
    else
        mDynamicsWorld->removeCollisionObject(object->mCollisionObject);
    // The object is forgotten without a leave event: callbacks are not told about things that were
    // destroyed.
    removeFromTriggers(object);
    if (mInStep)
    {
        // Loops of the running step skip it; it is freed when the step ends.
        object->mDestroyed = true;
        mGraveyard.push_back(object);
        return;
    }
    list.erase(found);
    delete object;
}

void Scene::destroyActor(Actor* actor)
{
    noteSolidChange();
    release(mActors, actor);
}

void Scene::destroyCharacter(Character* character)
{
    release(mCharacters, character);
}

void Scene::destroyTrigger(Trigger* trigger)
{
    release(mTriggers, trigger);
}

// Works for either role: the object may be the thing inside a trigger or the trigger itself.
// Pending events are voided, not erased, because updateTriggers() may be walking that list by
// index.
void Scene::removeFromTriggers(SceneObject* object)
{
    for (Trigger* trigger : mTriggers)
    {
        auto& inside = trigger->mInside;
        inside.erase(std::remove(inside.begin(), inside.end(), object), inside.end());
    }
    for (TriggerEvent& event : mTriggerEvents)
    {
        if (event.trigger == object || event.object == object)
            event.trigger = nullptr;
    }
}

template <class T> static T* findByName(const std::vector<T*>& list, const std::string& name)
{
    for (T* object : list)
    {
        // During a step destroyed objects are still listed, so they are skipped by their flag.
        // Among equal names the one created first wins.
        if (!object->isDestroyed() && object->getName() == name)
            return object;
    }
    return nullptr;
}

Actor* Scene::findActor(const std::string& name) const
{
    return findByName(mActors, name);
}

Character* Scene::findCharacter(const std::string& name) const
{
    return findByName(mCharacters, name);
}

Trigger* Scene::findTrigger(const std::string& name) const
{
    return findByName(mTriggers, name);
}

void Scene::simulate(float dt)
{
    // Also stops a callback from starting a second step inside the running one.
    if (mInStep || mPaused)
        return;
    mInStep = true;
    // A callback that throws (a failing trigger script) must not leave the scene inside a
    // step: nothing could be destroyed afterwards.
    struct StepEnd
    {
        Scene& scene;
        ~StepEnd()
        {
            // The flag is cleared first, so the scene no longer counts as stepping when the parked
            // objects are deleted.
            scene.mInStep = false;
            scene.freeGraveyard();
        }
    } stepEnd{*this};
    // The upper limit is 12 / 120 = 0.1 s: a hitch of 0.25 s advances the scene by 0.1 s only. A
    // negative time becomes 0, which skips the simulation but still refreshes the visuals.
    dt = std::min(std::max(dt, 0.0f), kMaxSubStep * kMaxSubSteps);
    if (dt > 0.0f)
    {
        // Index loops: callbacks may create objects (appended) or destroy them (flagged).
        for (size_t i = 0; i < mCharacters.size(); ++i)
        {
            if (!mCharacters[i]->mDestroyed)
                mCharacters[i]->advance(dt);
        }
        // A frame of 0.02 s is 2.4 sub-steps long and becomes 3 of about 0.0067 s. The small
        // subtraction keeps rounding from adding a step: 1/60 s stays at 2 even if the division
        // gives 2.00001.
        const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubStep - 1e-4f)));
        const float step = dt / static_cast<float>(steps);
        for (int s = 0; s < steps; ++s)
        {
            // Bullet clears the forces on its bodies after each stepSimulation(), so they are
            // applied again before every sub-step and act over the whole frame.
            for (Actor* actor : mActors)
                actor->applyPendingForces();
            // With 0 as the second argument Bullet takes exactly one step of the given length
            // instead of cutting time into its own fixed steps.
            mDynamicsWorld->stepSimulation(step, 0);
        }
        // Cleared only after the last sub-step, since each of them needs the forces.
        for (Actor* actor : mActors)
        {
            if (actor->mHasPendingForces)
                actor->clearPendingForces();
        }
        updateTriggers();
    }
    for (Actor* actor : mActors)
    {
        // Sleeping bodies do not move, so their nodes are left alone unless something marked them
        // dirty.
        if (!actor->mDestroyed && (actor->mVisualDirty || (actor->isDynamic() && actor->mBody->isActive())))
            actor->updateVisual();
    }
    for (Character* character : mCharacters)
    {
        if (!character->mDestroyed)
            character->render(dt);
    }
}

void Scene::updateTriggers()
{
    if (mTriggers.empty())
        return;
    for (Trigger* trigger : mTriggers)
        trigger->mNowInside.clear();
    // Reads the contacts left by the last sub-step, so triggers see one state per frame, however
    // many sub-steps ran.
    const int manifolds = mDispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = mDispatcher->getManifoldByIndexInternal(i);
        SceneObject* a = ownerOf(manifold->getBody0());
        SceneObject* b = ownerOf(manifold->getBody1());
        if (!a || !b)
            continue;
        // Bullet may list the pair either way round; after this a is the trigger if there is one.
        // Pairs without a trigger, or with two, are dropped below.
        if (b->getKind() == SceneObject::Kind::Trigger)
            std::swap(a, b);
        if (a->getKind() != SceneObject::Kind::Trigger || b->getKind() == SceneObject::Kind::Trigger ||
            a->mDestroyed || b->mDestroyed)
            continue;
        // A manifold can exist for objects that are merely close. Only a negative distance,
        // meaning real penetration, counts as inside.
        bool overlapping = false;
        for (int c = 0; c < manifold->getNumContacts() && !overlapping; ++c)
            overlapping = manifold->getContactPoint(c).getDistance() < 0.0f;
        auto& now = static_cast<Trigger*>(a)->mNowInside;
        // One pair can have several manifolds, so the object is added once only.
        if (overlapping && std::find(now.begin(), now.end(), b) == now.end())
            now.push_back(b);
    }
    // All events are collected before the first callback runs, so callbacks can create or destroy
    // objects without disturbing the loops over triggers and their lists.
    mTriggerEvents.clear();
    for (Trigger* trigger : mTriggers)
    {
        if (trigger->mDestroyed)
            continue;
        for (SceneObject* object : trigger->mNowInside)
        {
            const bool was =
                std::find(trigger->mInside.begin(), trigger->mInside.end(), object) != trigger->mInside.end();
            mTriggerEvents.push_back({trigger, object, was ? 1 : 0});
        }
        // Whatever was inside last time and is missing now has left. If A and B were inside and
        // now B and C are, the events are B inside, C enter, A leave.
        for (SceneObject* object : trigger->mInside)
        {
            if (std::find(trigger->mNowInside.begin(), trigger->mNowInside.end(), object) ==
                trigger->mNowInside.end())
                mTriggerEvents.push_back({trigger, object, 2});
        }
        // The new list becomes the reference for the next frame; the old one is cleared at the
        // start of the next update.
        trigger->mInside.swap(trigger->mNowInside);
    }
    // Callbacks may destroy things; removeFromTriggers() voids their events.
    for (size_t i = 0; i < mTriggerEvents.size(); ++i)
    {
        // Copied, so the trigger and object used below stay the same even if the callback voids
        // this entry by destroying one of them.
        const TriggerEvent event = mTriggerEvents[i];
        if (!event.trigger)
            continue;
        auto* trigger = static_cast<Trigger*>(event.trigger);
        TriggerCallback* callback = trigger->mCallback;
        if (!callback)
            continue;
        if (event.object->getKind() == SceneObject::Kind::Character)
        {
            auto* character = static_cast<Character*>(event.object);
            if (event.what == 0)
                callback->onCharacterEnter(trigger, character);
            else if (event.what == 1)
                callback->onCharacterInside(trigger, character);
            else
                callback->onCharacterLeave(trigger, character);
        }
        else
        {
            auto* actor = static_cast<Actor*>(event.object);
            if (event.what == 0)
                callback->onActorEnter(trigger, actor);
            else if (event.what == 1)
                callback->onActorInside(trigger, actor);
            else
                callback->onActorLeave(trigger, actor);
        }
    }
    mTriggerEvents.clear();
}

void Scene::freeGraveyard()
{
    if (mGraveyard.empty())
        return;
    auto erase = [](auto& list)
    {
        // The flagged objects must leave the lists before they are deleted, because this test
        // reads the flag from the object itself.
        list.erase(std::remove_if(list.begin(), list.end(), [](SceneObject* o) { return o->mDestroyed; }),
                   list.end());
    };
    erase(mActors);
    erase(mCharacters);
    erase(mTriggers);
    for (SceneObject* object : mGraveyard)
        delete object;
    mGraveyard.clear();
}

} // namespace Tarvek::Physics
