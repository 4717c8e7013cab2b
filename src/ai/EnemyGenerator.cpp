/*
 * Releases soldiers from a building in batches while the player is in reach. Each update first
 * pauses or resumes the timer by the player's distance and the batch count, then advances it; when
 * it fires, generate checks the remaining caps and spawns a soldier. The names of the spawned
 * soldiers are the only link to them, so they are looked up in the level again whenever they are
 * counted, saved or checked. Both a new and a restored generator must pass through start, which
 * validates the soldier blueprint before anything is spawned.
 */
#include "ai/EnemyGenerator.h"
#include "core/LevelContext.h"
#include "ai/BasicSoldier.h"
#include "ai/BasicSoldierStates.h"
#include "core/AutoIncrement.h"
#include "core/Error.h"
#include "data/PropertySet.h"
#include "data/BlueprintKeys.h"
#include "objects/ObjectActions.h"
#include "physics/Actor.h"
#include "player/Player.h"
#include "script/Objectives.h"
#include "world/Level.h"
#include <OgreAnimationState.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{
const char* const kSoldierKind = "basic_soldier";
// Must stay free of spaces: a save joins the soldiers' names with spaces and deserialize splits
// them there again.
const char* const kChildPrefix = "__auto_name_enemy_generator__";
} // namespace

// ---------------------------------------------------------------------------------------
// The blueprint

void EnemyGeneratorType::load(const TiXmlElement& element)
{
    StructureType::load(element);
    const PropertySet p = readProperties(element);
    typeGenerationEnemy = BlueprintKeys::name(p, "typeGenerationEnemy");
    generationPosition = p.get("generationPosition").asVector3();
    generationTime = BlueprintKeys::positive(p, "generationTime");
    generationDistance = BlueprintKeys::positive(p, "generationDistance");
    generationAnimation = p.get("generationAnimation").asString();
    brokenAnimation = p.get("brokenAnimation").asString();
    maxGeneration = p.get("maxGeneration").asInt();
    // 0 is allowed and makes a generator that releases nothing, since both the batch test in
    // update and the living cap in generate then fail at once.
    if (maxGeneration < 0)
        throw GameError("Property \"maxGeneration\" must not be below 0, not \"" +
                        p.get("maxGeneration").asString() + "\"");
}

// ---------------------------------------------------------------------------------------
// The generator

EnemyGenerator::EnemyGenerator(const std::string& name, const EnemyGeneratorType* type)
    : Structure(name, type), mTimer(type->generationTime, true, 0, this)
{
    kind = ObjectKind::EnemyGenerator;
}

bool EnemyGenerator::setActiveNamed(Level& level, const std::string& name, bool active)
{
    auto* generator = level.hasObject(name) ? dynamic_cast<EnemyGenerator*>(level.getObject(name)) : nullptr;
    if (!generator)
    {
        std::cerr << "setActiveEnemyGenerator: there's no enemy generator named \"" << name
                  << "\"; nothing was switched\n";
        return false;
    }
    generator->setActive(active);
    return true;
}

const BasicSoldierType& EnemyGenerator::soldierBlueprint() const
{
    const EnemyGeneratorType& type = generatorType();
    const ObjectType& made = context().get<ObjectTypeManager>().getBlueprint(type.typeGenerationEnemy);
    const auto* soldier = dynamic_cast<const BasicSoldierType*>(&made);
    // Both tests must hold: the kind names the blueprint category, and the cast proves that the
    // soldier's fields, such as meshName, can be read.
    if (made.getKind() != kSoldierKind || !soldier)
        throw GameError("The enemy generator blueprint \"" + type.getName() + "\" makes \"" +
                        type.typeGenerationEnemy + "\", a \"" + made.getKind() +
                        "\" blueprint: \"typeGenerationEnemy\" must name a \"" + kSoldierKind +
                        "\" blueprint");
    return *soldier;
}

void EnemyGenerator::start()
{
    const BasicSoldierType& soldier = soldierBlueprint();
    try
    {
        const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
            soldier.meshName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // A part whose material name is not registered is passed over; a failure inside Ogre
        // becomes a GameError naming the blueprint and mesh.
        for (const Ogre::SubMesh* part : mesh->getSubMeshes())
            if (const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
                    part->getMaterialName(), mesh->getGroup()))
                material->load();
    }
    catch (const Ogre::Exception& e)
    {
        throw GameError("The enemy generator blueprint \"" + generatorType().getName() +
                        "\" can't load the soldiers' mesh \"" + soldier.meshName +
                        "\": " + e.getDescription());
    }
    // Already due: the first soldier comes at the first update in reach.
    mTimer.start(generatorType().generationTime);
}

void EnemyGenerator::initialize(const TiXmlElement& element)
{
    Structure::initialize(element);
    start();
}

void EnemyGenerator::deserialize(const TiXmlElement& element)
{
    Structure::deserialize(element);
    const PropertySet properties = PropertySet::fromChildOf(element);
    mCountGeneration = properties.get("countGeneration").asInt();
    mActive = properties.get("isActive").asBool();
    mChildren.clear();
    std::istringstream children(properties.get("children").asString());
    for (std::string child; children >> child;)
        mChildren.push_back(child);
    // A ruin restored from a save never passes through the breaking hit in damage, so its
    // animation is set here.
    if (isBroken() && !generatorType().brokenAnimation.empty())
        playAnimation(generatorType().brokenAnimation, true);
    // Runs for a ruin too, which still makes nothing: update returns before advancing the timer,
    // and generate refuses when broken.
    start();
}

// Valid only once all the save's objects are in the level, since a soldier not yet restored would
// count as missing.
void EnemyGenerator::checkSavedNames() const
{
    const Level& level = context().get<Level>();
    for (const std::string& child : mChildren)
        if (!level.hasObject(child) || !dynamic_cast<const BasicSoldier*>(level.getObject(child)))
            throw GameError("The enemy generator \"" + mName + "\" names \"" + child +
                            "\" among its soldiers (\"children\"), but the save has no soldier of that name");
}

std::unique_ptr<TiXmlElement> EnemyGenerator::serialize() const
{
    std::unique_ptr<TiXmlElement> element = Structure::serialize();
    PropertySet properties = PropertySet::fromChildOf(*element);
    properties.add("countGeneration", mCountGeneration);
    properties.add("isActive", mActive);
    // Only the soldiers still in the level: a save must name none it does not hold.
    const Level& level = context().get<Level>();
    std::string children;
    // Tests presence, not health: a dead soldier still in the level is saved, and
    // countLivingChildren drops it later.
    for (const std::string& child : mChildren)
        if (level.hasObject(child))
            children += (children.empty() ? "" : " ") + child;
    properties.add("children", children);
    return makeObjectElement(properties);
}

void EnemyGenerator::update(float dt)
{
    if (!isBroken())
    {
        const EnemyGeneratorType& type = generatorType();
        const Player* player = ObjectActions::findPlayer(*this);
        const float reachSq = type.generationDistance * type.generationDistance;
        if (!player || player->getFeetPosition().squaredDistance(getPosition()) >= reachSq)
        {
            // Leaving the reach is what opens a new batch. A missing player counts as out of
            // reach, and so does one at exactly generationDistance.
            mCountGeneration = 0;
            mTimer.pause();
        }
        else if (mCountGeneration < type.maxGeneration)
            mTimer.resume();
        else
            mTimer.pause();
    }
    Structure::update(dt);
    // A ruin stops here, so its broken animation is not replaced by the standing one and its timer
    // no longer advances.
    if (isBroken())
        return;
    // After a soldier came out the building goes back to its standing animation.
    Ogre::AnimationState* animation = getAnimationState();
    const std::string& standing = generatorType().getAnimationName();
    // Only a one-shot animation that has finished qualifies; the standing one loops, so it is not
    // restarted every frame.
    if (animation && !animation->getLoop() && animation->hasEnded() && !standing.empty())
        playAnimation(standing, true);
    // Comes after the pause or resume above, so whether a soldier may be made follows from this
    // frame's player distance.
    mTimer.update(dt);
}

// Counting also prunes: names of soldiers that are dead, removed or no longer a BasicSoldier are
// erased from mChildren for good.
int EnemyGenerator::countLivingChildren()
{
    Level& level = context().get<Level>();
    auto gone = [&](const std::string& name)
    {
        // A script may have removed one from the level.
        auto* soldier = level.hasObject(name) ? dynamic_cast<BasicSoldier*>(level.getObject(name)) : nullptr;
        return !soldier || soldier->getHealth() < 1;
    };
    mChildren.erase(std::remove_if(mChildren.begin(), mChildren.end(), gone), mChildren.end());
    return static_cast<int>(mChildren.size());
}

void EnemyGenerator::generate()
{
    const EnemyGeneratorType& type = generatorType();
    // With maxGeneration 3, two approaches can leave 6 living soldiers, and a third makes none
    // while 6 >= 2 * 3. A refusal leaves mCountGeneration alone, so the timer keeps running and a
    // later firing fills the place of a fallen soldier. The same holds while the generator is
    // switched off.
    if (!mActive || isBroken() || countLivingChildren() >= kLivingBatches * type.maxGeneration)
        return;
    ++mCountGeneration;
    const std::string name = kChildPrefix + std::to_string(context().get<AutoIncrement>().next());
    const Ogre::Quaternion orientation = mActor->getGlobalOrientation();
    // The point turns with the building: at (100, 0, 0) with a quarter turn about +Y, a
    // generationPosition of (50, 0, 0) gives (100, 0, -50).
    const Ogre::Vector3 at = mActor->getGlobalPosition() + orientation * type.generationPosition;
    auto& soldier = dynamic_cast<BasicSoldier&>(
        context().get<Level>().spawnObject(type.typeGenerationEnemy, name, at, orientation, ""));
    mChildren.push_back(name);
    // Its kill will count: so does it.
    context().get<Statistics>().enemiesJoined(1);
    if (!type.generationAnimation.empty())
    {
        playAnimation(type.generationAnimation, false);
        // Rewound explicitly so that each release shows the animation from its beginning, even
        // when the previous one left it at its end.
        getAnimationState()->setTimePosition(0);
    }
    soldier.machine().changeState(soldier.states().jump);
}

void EnemyGenerator::damage(int amount)
{
    // Taken before the hit so that only the change from whole to broken passes the test below;
    // later hits on the ruin neither stop the timer again nor restart its animation.
    const bool wasBroken = isBroken();
    Structure::damage(amount);
    if (wasBroken || !isBroken())
        return;
    mTimer.stop();
    if (!generatorType().brokenAnimation.empty())
        playAnimation(generatorType().brokenAnimation, true);
}

} // namespace Tarvek
