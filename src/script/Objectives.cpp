/*
 * Keeps the objectives and the running statistics of a level and converts both to and from XML.
 * Objectives live in a map by name, with a separate list for display order; the two must always
 * hold the same names. Restoring only updates objectives that are already present, so the level
 * must add its own before deserialize is called. The statistics are plain counters from which the
 * percentage and clock texts are rebuilt on request.
 */
#include "script/Objectives.h"

#include "core/DataError.h"
#include "core/Error.h"
#include "data/PropertySet.h"

#include <tinyxml.h>

#include <cstdio>

namespace Tarvek
{

namespace
{
std::string missing(const std::string& name)
{
    return "An objective named \"" + name + "\" doesn't exist";
}

// The fraction is cut, not rounded: 2 of 3 gives 66.67 and shows "66 %". A total of 0 is caught
// first, as the division would otherwise give no number that can be converted to int.
std::string percentText(int done, int total)
{
    const int percent = total == 0 ? 0 : static_cast<int>(static_cast<double>(done) / total * 100.0);
    return std::to_string(percent) + " %";
}
} // namespace

// The keys written here are the ones deserialize asks for, so a key changed in one must be changed
// in the other.
std::unique_ptr<TiXmlElement> LevelObjective::serialize() const
{
    PropertySet properties;
    properties.add("descriptionTextID", descriptionTextID);
    properties.add("completed", completed);
    properties.add("counter", counter);
    properties.add("maxCounter", maxCounter);
    properties.add("isPrimary", isPrimary);
    return properties.serialize();
}

void LevelObjective::deserialize(const TiXmlElement& element)
{
    PropertySet properties;
    properties.deserialize(element);
    // Filled as a separate object and assigned only at the end, so an exception while reading a
    // value leaves this objective as it was.
    LevelObjective read;
    read.descriptionTextID = properties.get("descriptionTextID").asString();
    read.completed = properties.get("completed").asBool();
    read.counter = properties.get("counter").asInt();
    read.maxCounter = properties.get("maxCounter").asInt();
    read.isPrimary = properties.get("isPrimary").asBool();
    *this = read;
}

void LevelObjectiveManager::addObjective(const std::string& name, const std::string& descriptionTextID,
                                         bool isPrimary)
{
    LevelObjective objective;
    objective.descriptionTextID = descriptionTextID;
    objective.isPrimary = isPrimary;
    // emplace does not overwrite an existing entry. The name joins the display order only after it
    // succeeds, so that list gets no duplicates.
    if (!mObjectives.emplace(name, objective).second)
        throw GameError("An objective named \"" + name + "\" already exists");
    mDisplayOrder.push_back(name);
}

// The counter plays no part: an objective standing at 2 of 5 can be completed.
void LevelObjectiveManager::setObjectiveComplete(const std::string& name)
{
    LevelObjective& objective = getObjective(name);
    if (objective.completed)
        throw GameError("Objective \"" + name + "\" is already complete.");
    objective.completed = true;
}

bool LevelObjectiveManager::isObjectiveComplete(const std::string& name) const
{
    return find(name).completed;
}

const LevelObjective& LevelObjectiveManager::find(const std::string& name) const
{
    const auto it = mObjectives.find(name);
    if (it == mObjectives.end())
        throw GameError(missing(name));
    return it->second;
}

LevelObjective& LevelObjectiveManager::getObjective(const std::string& name)
{
    // find is shared with the const callers. The cast only takes off the const that find added,
    // since this method is not const and the map's elements are not either. The reference ends
    // with clear or deserialize, which drop the elements.
    return const_cast<LevelObjective&>(find(name));
}

void LevelObjectiveManager::clear()
{
    mObjectives.clear();
    mDisplayOrder.clear();
}

std::unique_ptr<TiXmlElement> LevelObjectiveManager::serialize() const
{
    auto element = std::make_unique<TiXmlElement>("objectives");
    for (const auto& [name, objective] : mObjectives)
    {
        TiXmlElement child("objective");
        child.SetAttribute("name", name);
        // LinkEndChild takes ownership of the released pointer, while InsertEndChild below stores
        // a copy, which is why child can be a local.
        child.LinkEndChild(objective.serialize().release());
        element->InsertEndChild(child);
    }
    return element;
}

void LevelObjectiveManager::deserialize(const TiXmlElement& element)
{
    // Work happens on a copy that replaces the map only after the loop, so a bad entry halfway
    // leaves all objectives unchanged. Objectives absent from the saved data keep their present
    // state.
    std::map<std::string, LevelObjective> restored = mObjectives;
    for (const TiXmlElement* child = element.FirstChildElement("objective"); child;
         child = child->NextSiblingElement("objective"))
    {
        const std::string name = requireAttribute(*child, "name");
        const auto it = restored.find(name);
        if (it == restored.end())
            continue;
        const TiXmlElement* properties = child->FirstChildElement("property_set");
        try
        {
            if (!properties)
                throw GameError("The objective has no \"property_set\"");
            it->second.deserialize(*properties);
        }
        catch (const GameError&)
        {
            rethrowWithPlace("objective \"" + name + "\"");
        }
    }
    // Entries are updated but never added or removed, so the display order still matches.
    mObjectives = std::move(restored);
}

// Starts a new count: kills return to 0 and enemies that joined earlier are overwritten, so it has
// to come before enemiesJoined and enemyKilled.
void Statistics::setNumEnemies(int count)
{
    mNumEnemies = count;
    mKilledEnemies = 0;
}

void Statistics::setNumDestructibles(int count)
{
    mNumDestructibles = count;
    mDestroyed = 0;
}

void Statistics::reset()
{
    mNumEnemies = mKilledEnemies = mNumDestructibles = mDestroyed = 0;
    mLevelTimer = 0.0f;
    mKillPercentText.clear();
    mDestroyedPercentText.clear();
    mTimeText.clear();
}

// Recomputed on each call into a member, so the returned reference shows the newer text after the
// next call; copy it to keep an old value.
const std::string& Statistics::killPercentText()
{
    mKillPercentText = percentText(mKilledEnemies, mNumEnemies);
    return mKillPercentText;
}

const std::string& Statistics::destroyedPercentText()
{
    mDestroyedPercentText = percentText(mDestroyed, mNumDestructibles);
    return mDestroyedPercentText;
}

const std::string& Statistics::timeText()
{
    // A clock: hours, then two-digit minutes and seconds ("0:00:03").
    const long seconds = mLevelTimer > 0.0 ? static_cast<long>(mLevelTimer) : 0;
    // Large enough for any long: the hours take at most 16 digits, then six characters of minutes
    // and seconds and the terminator.
    char text[32];
    // 3725 seconds give 3725 / 3600 = 1, 3725 / 60 % 60 = 62 % 60 = 2 and 3725 % 60 = 5, so
    // "1:02:05". Hours are not wrapped at 24.
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    mTimeText = text;
    return mTimeText;
}

// The texts are left out because they are rebuilt from these five values.
std::unique_ptr<TiXmlElement> Statistics::serialize() const
{
    PropertySet properties;
    properties.add("numEnemies", mNumEnemies);
    properties.add("killedEnemies", mKilledEnemies);
    properties.add("numDestructibles", mNumDestructibles);
    properties.add("destroyed", mDestroyed);
    properties.add("levelTimer", mLevelTimer);
    auto element = std::make_unique<TiXmlElement>("statistics");
    element->LinkEndChild(properties.serialize().release());
    return element;
}

void Statistics::deserialize(const TiXmlElement& element)
{
    const PropertySet properties = PropertySet::fromChildOf(element);
    // All values are read into locals before the first member is written, so a failing read cannot
    // leave old and new counts mixed.
    const int numEnemies = properties.get("numEnemies").asInt();
    const int killedEnemies = properties.get("killedEnemies").asInt();
    const int numDestructibles = properties.get("numDestructibles").asInt();
    const int destroyed = properties.get("destroyed").asInt();
    const float levelTimer = properties.get("levelTimer").asReal();
    mNumEnemies = numEnemies;
    mKilledEnemies = killedEnemies;
    mNumDestructibles = numDestructibles;
    mDestroyed = destroyed;
    mLevelTimer = levelTimer;
}

} // namespace Tarvek
