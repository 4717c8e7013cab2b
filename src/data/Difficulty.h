// The difficulty of the running mission, read by blueprints and saved with the level.
#pragma once

namespace Tarvek
{

// 0 easy, 1 normal (the value at process start), 2 hard. Chosen on the mission map,
// restored from a saved game; blueprints pick their "_easy"/"_hard" keys by it.
inline int currentDifficulty = 1;

} // namespace Tarvek
