// What the pause screen lists of the running mission: the objectives of each kind in the
// order the level added them, and the secrets found. Kept apart from the screen so that it
// can be checked without a window.
#pragma once
#include <string>
#include <vector>

namespace Tarvek
{

class LevelObjectiveManager;
class ScriptVars;

// The rows the pause screen has for each kind of objective.
constexpr int kObjectiveRows = 3;

struct ObjectiveLine
{
    std::string descriptionTextID;
    std::string counter; // "<counter>/<maxCounter>", empty for an objective without a count
    bool complete = false;
};

// The primary (or secondary) objectives in display order, at most kObjectiveRows.
std::vector<ObjectiveLine> objectiveLines(const LevelObjectiveManager& objectives, bool primary);

// "<numSecrets>/<totalSecrets>" of the level's script variables; a dash when the level keeps
// no secret counters.
std::string secretsText(const ScriptVars& vars);

} // namespace Tarvek
