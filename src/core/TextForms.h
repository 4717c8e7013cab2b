// Strict readers of the number forms our data files use (the forms Ogre's string
// converter writes): a whole decimal integer, or real numbers separated by blanks.
// Unlike Ogre's lenient parsers they refuse trailing text, overflow and non-finite reals.
#pragma once
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <string_view>

namespace Tarvek
{

// One decimal integer, blanks around it allowed, an optional leading '+'.
bool parseInt(std::string_view text, int& out);
// Exactly count reals separated by blanks, blanks around them allowed.
bool parseReals(std::string_view text, Ogre::Real* out, int count);
// "x y z" and "w x y z"; out is left unchanged when the text is malformed.
bool parseVector3(std::string_view text, Ogre::Vector3& out);
bool parseQuaternion(std::string_view text, Ogre::Quaternion& out);

} // namespace Tarvek
