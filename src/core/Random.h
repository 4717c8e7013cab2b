// The game's one source of random integers (chances are tested as randomInt(0, 100) < percent).
#pragma once

namespace Tarvek
{

// A uniformly drawn integer in [min, max]; min when max is not above min. The generator
// is never seeded, so a run's sequence is the same every time.
int randomInt(int min, int max);
// A uniformly drawn real in [min, max]; min when max is not above min. From the same engine.
float randomReal(float min, float max);
// Starts the sequence over, as at start-up: tests that play chances out run each on the same
// draws whatever ran before them in the process.
void restartRandom();

} // namespace Tarvek
