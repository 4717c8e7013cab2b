// The enemy generator (blueprint category "enemy_generator"): a building that releases basic
// soldiers while the player is near. Every "generationTime" seconds it makes one soldier of
// its "typeGenerationEnemy" blueprint at its generation point, which jumps out and runs a
// little; at most "maxGeneration" per approach of the player (walking out of
// "generationDistance" and back brings a new batch), and never more living ones than twice
// that, so coming and going cannot fill the level. Scripts switch it on and off
// (setActiveEnemyGenerator). It is a structure in every other way: a breakable one shot down
// stops for good and its ruin is a refilling CE source; it is no enemy (no EMP, no kill).
#pragma once
#include "core/Singleton.h"
#include "core/Timer.h"
#include "data/ObjectTypeManager.h"
#include "objects/Structure.h"
#include <string>
#include <vector>

namespace Tarvek
{

class BasicSoldierType;
class Level;
class EnemyGenerator;

class EnemyGeneratorType : public BlueprintOf<EnemyGeneratorType, EnemyGenerator, StructureType>
{
public:
    using BlueprintOf::BlueprintOf;
    // The structure's keys, then "typeGenerationEnemy", "generationPosition",
    // "generationTime", "generationDistance", "generationAnimation", "brokenAnimation",
    // "maxGeneration".
    void load(const TiXmlElement& element) override;

    std::string typeGenerationEnemy;
    // In the generator's frame.
    Ogre::Vector3 generationPosition = Ogre::Vector3::ZERO;
    float generationTime = 0;
    float generationDistance = 0;
    std::string generationAnimation, brokenAnimation;
    int maxGeneration = 0;
};

// Its own generation timer's callback: the timer makes a soldier each time it fires.
class EnemyGenerator : public Structure, private TimerCallback
{
public:
    // How many batches of living soldiers a generator may have out at once.
    static constexpr int kLivingBatches = 2;

    EnemyGenerator(const std::string& name, const EnemyGeneratorType* type);

    // The structure's keys and "countGeneration", "isActive", "children".
    std::unique_ptr<TiXmlElement> serialize() const override;
    // The generation timer starts afresh: a restored generator in reach makes a soldier at once.
    void deserialize(const TiXmlElement& element) override;
    void initialize(const TiXmlElement& element) override;
    // Each saved child must be a soldier of the save.
    void checkSavedNames() const override;
    void update(float dt) override;
    void damage(int amount) override;

    // Makes one soldier, when active and below its caps.
    void generate();
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }
    int getCountGeneration() const { return mCountGeneration; }
    // The soldiers it made that still live.
    int countLivingChildren();
    const Timer& getTimer() const { return mTimer; }
    const EnemyGeneratorType& generatorType() const { return static_cast<const EnemyGeneratorType&>(*mType); }

    // Switches the level's generator of that name; an unknown name is ignored with a line on
    // stderr (false).
    static bool setActiveNamed(Level& level, const std::string& name, bool active);

private:
    // The blueprint it makes, which must be a soldier's: a soldier alone can jump out of it.
    const BasicSoldierType& soldierBlueprint() const;
    // Checks the blueprint it makes and loads that soldier's mesh, skeleton and materials, so
    // that making one in play reads nothing from disk; then starts the timer.
    void start();
    void execute(void*) override { generate(); }

    Timer mTimer;
    int mCountGeneration = 0;
    bool mActive = true;
    std::vector<std::string> mChildren;
};

} // namespace Tarvek
