// The difficulties a mission is played at. The mission map keeps the one chosen for the next
// start, a saved game brings its own; the level world is made at one and its blueprint
// registry, which reads every blueprint at it, is where the running level's difficulty lives.
#pragma once

namespace Tarvek::Difficulty
{

constexpr int Easy = 0;
constexpr int Normal = 1;
constexpr int Hard = 2;

} // namespace Tarvek::Difficulty
