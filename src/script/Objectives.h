// A mission's goals: objectives the level scripts add, count and complete (the game never
// completes one on its own), listed on the pause screen in the order they were added.
// Owned by the in-game state's level world; cleared whenever a level loads or restores.
#pragma once
#include "core/ISerializable.h"
#include "core/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace Tarvek
{

struct LevelObjective : public ISerializable
{
    std::string descriptionTextID;
    bool completed = false;
    int counter = 0;
    int maxCounter = 0;
    bool isPrimary = true;

    // Its "property_set": descriptionTextID, completed, counter, maxCounter, isPrimary.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Reads all five keys of a "property_set"; unchanged when one is missing or malformed.
    void deserialize(const TiXmlElement& element) override;
};

class LevelObjectiveManager : public ISerializable, public Singleton<LevelObjectiveManager>
{
public:
    // A name in use throws "An objective named \"<name>\" already exists".
    void addObjective(const std::string& name, const std::string& descriptionTextID, bool isPrimary);
    // Unknown names throw "An objective named \"<name>\" doesn't exist"; completing twice
    // throws "Objective \"<name>\" is already complete.".
    void setObjectiveComplete(const std::string& name);
    bool isObjectiveComplete(const std::string& name) const;
    LevelObjective& getObjective(const std::string& name);
    void clear();

    // Names in the order they were added (the order the pause screen lists them).
    const std::vector<std::string>& displayOrder() const { return mDisplayOrder; }
    const std::map<std::string, LevelObjective>& objectives() const { return mObjectives; }

    // "objectives" with one "objective" (name, property_set) per objective, in name order.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Restores the state of objectives that exist; saved ones the level has not added are
    // skipped. Nothing changes when an entry is malformed.
    void deserialize(const TiXmlElement& element) override;

private:
    const LevelObjective& find(const std::string& name) const;

    std::map<std::string, LevelObjective> mObjectives;
    std::vector<std::string> mDisplayOrder;
};

// Per-level statistics for the pause screen: enemies killed of those placed, destructibles
// destroyed of those placed, time in the level. Owned by the in-game state's level world.
class Statistics : public ISerializable, public Singleton<Statistics>
{
public:
    void setNumEnemies(int count);
    // Enemies made after the level's start (scripts, generators) join the total.
    void enemiesJoined(int count) { mNumEnemies += count; }
    void enemyKilled() { ++mKilledEnemies; }
    void setNumDestructibles(int count);
    void destructibleDestroyed() { ++mDestroyed; }
    // Destructibles made after the level's start (scripts, thrown grenades) join the total.
    void destructiblesJoined(int count) { mNumDestructibles += count; }
    void resetTimer() { mLevelTimer = 0.0f; }
    void addTime(float seconds) { mLevelTimer += seconds; }
    void reset();

    // "<percent> %", truncated, 0 % when nothing was placed.
    const std::string& killPercentText();
    const std::string& destroyedPercentText();
    // "h : m : s" without padding, e.g. "1 : 2 : 5".
    const std::string& timeText();

    int getNumEnemies() const { return mNumEnemies; }
    int getKilledEnemies() const { return mKilledEnemies; }
    int getNumDestructibles() const { return mNumDestructibles; }
    int getDestroyed() const { return mDestroyed; }
    float getLevelTimer() const { return mLevelTimer; }

    // "statistics" with a "property_set": numEnemies, killedEnemies, numDestructibles,
    // destroyed, levelTimer.
    std::unique_ptr<TiXmlElement> serialize() const override;
    // Unchanged when a key is missing or malformed.
    void deserialize(const TiXmlElement& element) override;

private:
    int mNumEnemies = 0;
    int mKilledEnemies = 0;
    std::string mKillPercentText;
    int mNumDestructibles = 0;
    int mDestroyed = 0;
    std::string mDestroyedPercentText;
    float mLevelTimer = 0.0f;
    std::string mTimeText;
};

} // namespace Tarvek
