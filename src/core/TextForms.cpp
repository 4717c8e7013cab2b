/*
 * Turns text from data files into numbers, vectors, rotations, colours and truth values, reporting
 * malformed text by returning false. The real-valued readers all go through parseReals, which
 * splits at blanks and gives each piece to parseNumber. The compound readers parse into a local
 * array first, so a failure halfway leaves the caller's value alone.
 */
#include "core/TextForms.h"
#include <charconv>
#include <cmath>
#include <type_traits>

namespace Tarvek
{

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One whole number between first and last (no trailing text, no overflow).
template <class T> bool parseNumber(const char* first, const char* last, T& out)
{
    // from_chars doesn't accept a leading '+', so it is stepped over here.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    T value{};
    const std::from_chars_result r = std::from_chars(first, last, value);
    // Stopping short of last means trailing text: "12abc" gives 12 but is refused.
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    if constexpr (std::is_floating_point_v<T>)
    {
        // from_chars also reads "inf" and "nan".
        if (!std::isfinite(value))
            return false;
    }
    out = value;
    return true;
}

} // namespace

bool parseInt(std::string_view text, int& out)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && isBlank(*first))
        ++first;
    while (last != first && isBlank(last[-1]))
        --last;
    return parseNumber(first, last, out);
}

bool parseReals(std::string_view text, Ogre::Real* out, int count)
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < count; ++i)
    {
        while (p != end && isBlank(*p))
            ++p;
        const char* start = p;
        while (p != end && !isBlank(*p))
            ++p;
        // Too few numbers leave an empty piece, which parseNumber refuses. Elements before the
        // failing one have already been written to out.
        if (!parseNumber(start, p, out[i]))
            return false;
    }
    while (p != end && isBlank(*p))
        ++p;
    return p == end;
}

bool parseVector3(std::string_view text, Ogre::Vector3& out)
{
    Ogre::Real v[3];
    if (!parseReals(text, v, 3))
        return false;
    out = Ogre::Vector3(v[0], v[1], v[2]);
    return true;
}

bool parseQuaternion(std::string_view text, Ogre::Quaternion& out)
{
    Ogre::Real v[4];
    if (!parseReals(text, v, 4))
        return false;
    // Data may hold any four numbers; the scene graph needs a unit rotation. The length is
    // taken in double so that huge parts still normalise; all zeros names no rotation.
    const double length =
        std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] + double(v[3]) * v[3]);
    // For example, "0 3 0 4" has length 5 and comes out as 0, 0.6, 0, 0.8.
    if (!(length > 1e-12) || !std::isfinite(length))
        return false;
    out = Ogre::Quaternion(Ogre::Real(v[0] / length), Ogre::Real(v[1] / length), Ogre::Real(v[2] / length),
                           Ogre::Real(v[3] / length));
    return true;
}

bool parseReal(std::string_view text, Ogre::Real& out)
{
    return parseReals(text, &out, 1);
}

bool parseColour(std::string_view text, Ogre::ColourValue& out)
{
    Ogre::Real rgba[4] = {0, 0, 0, 1};
    // With "1 0 0" the first attempt fails before touching rgba[3], so alpha stays 1. Five numbers
    // fail both attempts.
    if (!parseReals(text, rgba, 4) && !parseReals(text, rgba, 3))
        return false;
    out = Ogre::ColourValue(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

bool parseBool(std::string_view text, bool& out)
{
    // Matched exactly: "True" or " true" is refused and out keeps its value.
    if (text == "true" || text == "yes" || text == "1")
        out = true;
    else if (text == "false" || text == "no" || text == "0")
        out = false;
    else
        return false;
    return true;
}

} // namespace Tarvek
