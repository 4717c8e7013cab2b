// Strict readers of the value forms our data files use (the forms Ogre's string converter
// writes): a whole decimal integer, real numbers separated by blanks, a truth value.
// Unlike Ogre's lenient parsers they refuse trailing text, overflow and non-finite reals.
#pragma once
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <string_view>

namespace Tarvek
{

// One decimal integer, blanks around it allowed, an optional leading '+'.
bool parseInt(std::string_view text, int& out);
// Exactly count reals separated by blanks, blanks around them allowed.
bool parseReals(std::string_view text, Ogre::Real* out, int count);
// "x y z" and "w x y z"; out is left unchanged when the text is malformed. A rotation comes
// out normalised; four zeros are refused, as they name no rotation.
bool parseVector3(std::string_view text, Ogre::Vector3& out);
bool parseQuaternion(std::string_view text, Ogre::Quaternion& out);
// One real number.
bool parseReal(std::string_view text, Ogre::Real& out);
// "r g b a", or "r g b" with alpha 1.
bool parseColour(std::string_view text, Ogre::ColourValue& out);
// "true", "yes" or "1"; "false", "no" or "0".
bool parseBool(std::string_view text, bool& out);

} // namespace Tarvek
