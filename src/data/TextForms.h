// Strict readers of the number forms our data files use (the forms Ogre's string
// converter writes): a whole decimal integer, or real numbers separated by blanks.
// Unlike Ogre's lenient parsers they refuse trailing text, overflow and non-finite reals.
#pragma once
#include <OgrePrerequisites.h>
#include <string_view>

namespace Tarvek
{

// One decimal integer, blanks around it allowed, an optional leading '+'.
bool parseInt(std::string_view text, int& out);
// Exactly count reals separated by blanks, blanks around them allowed.
bool parseReals(std::string_view text, Ogre::Real* out, int count);

} // namespace Tarvek
