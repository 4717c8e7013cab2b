// The pause screen's view of a running mission, read from the level's objectives, script
// variables and statistics. Kept apart from the screen so that it can be checked without a
// window, and apart from the in-game state so that a test can feed it its own managers.
#pragma once
#include "frontend/MissionStatus.h"

namespace Tarvek
{

class LevelObjectiveManager;
class ScriptVars;
class Statistics;

// The primary (or secondary) objectives in display order, at most kObjectiveRows.
std::vector<ObjectiveLine> objectiveLines(const LevelObjectiveManager& objectives, bool primary);

// "<numSecrets>/<totalSecrets>" of the level's script variables; a dash when the level keeps
// no secret counters.
std::string secretsText(const ScriptVars& vars);

MissionStatus missionStatusOf(const LevelObjectiveManager& objectives, const ScriptVars& vars,
                              Statistics& statistics);

} // namespace Tarvek
