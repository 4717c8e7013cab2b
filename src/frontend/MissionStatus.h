// What the pause screen shows of the running mission: the objectives of each kind in the
// order the level added them, the secrets found and the statistics, as texts. The in-game
// link hands it over (IngameLink::missionStatus), so the screen never reads the level itself.
#pragma once
#include <string>
#include <vector>

namespace Tarvek
{

// The rows the pause screen has for each kind of objective.
constexpr int kObjectiveRows = 3;

struct ObjectiveLine
{
    std::string descriptionTextID;
    std::string counter; // "<counter>/<maxCounter>", empty for an objective without a count
    bool complete = false;
};

struct MissionStatus
{
    // At most kObjectiveRows of each kind, in display order.
    std::vector<ObjectiveLine> primary;
    std::vector<ObjectiveLine> secondary;
    std::string secrets; // "<found>/<total>", a dash when the level keeps no secret counters
    std::string killPercent;
    std::string destroyedPercent;
    std::string time;
};

} // namespace Tarvek
