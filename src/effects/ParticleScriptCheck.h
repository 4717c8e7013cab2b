// Ogre's particle-script parser takes any number it can read and hands it to setters that
// assert on a non-finite or negative size, which ends the process without a word. The game's
// particle scripts are checked here first, so bad data names its file and line.
#pragma once
#include <string>

namespace Tarvek
{

// Checks the text of one particle script; file names it in the message. Throws a GameError
// "\"<file>\", line <n>: ..." for a number that is not finite and for a negative particle size.
void checkParticleScript(const std::string& text, const std::string& file);

// Checks every "*.particle" file directly in folder (the way a resource location lists them).
void checkParticleScriptsIn(const std::string& folder);

} // namespace Tarvek
