/*
 * Turns the objectives, script variables and statistics of a running level into the finished texts
 * of a pause screen, building the objective list once for each kind.
 */
#include "ingame/LevelMissionStatus.h"

#include "script/Objectives.h"
#include "script/ScriptTable.h"

namespace Tarvek
{

std::vector<ObjectiveLine> objectiveLines(const LevelObjectiveManager& objectives, bool primary)
{
    std::vector<ObjectiveLine> lines;
    for (const std::string& name : objectives.displayOrder())
    {
        const LevelObjective& objective = objectives.objectives().at(name);
        if (objective.isPrimary != primary)
            continue;
        // Counted after the filter, so primary and secondary objectives each have kObjectiveRows
        // rows of their own; those further down are dropped.
        if (static_cast<int>(lines.size()) == kObjectiveRows)
            break;
        // An objective without a count (no maximum) shows none rather than "0/0".
        std::string counter;
        // A counter of 2 with a maximum of 5 reads "2/5".
        if (objective.maxCounter > 0)
            counter = std::to_string(objective.counter) + "/" + std::to_string(objective.maxCounter);
        lines.push_back({objective.descriptionTextID, counter, objective.completed});
    }
    return lines;
}

std::string secretsText(const ScriptVars& vars)
{
    // Both variables must exist; with only one of them the dash is shown too.
    if (!vars.exists("numSecrets") || !vars.exists("totalSecrets"))
        return "\xE2\x80\x93"; // an en dash
    return std::to_string(vars.getVar("numSecrets")) + "/" + std::to_string(vars.getVar("totalSecrets"));
}

MissionStatus missionStatusOf(const LevelObjectiveManager& objectives, const ScriptVars& vars,
                              Statistics& statistics)
{
    return {objectiveLines(objectives, true), objectiveLines(objectives, false), secretsText(vars),
            statistics.killPercentText(),     statistics.destroyedPercentText(), statistics.timeText()};
}

} // namespace Tarvek
