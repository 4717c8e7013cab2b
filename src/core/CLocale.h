// The C library's locale: numbers are always read and written with the "C" rules, while the
// character type stays the user's (typed text such as "Ö" or "ü" in profile names).
#pragma once
#include <string>

namespace Tarvek
{

// Every category "C" except LC_CTYPE, which keeps the one in force (the environment's once a
// library such as OIS has taken it from there).
void useCNumbersKeepCharacters();

// While it exists the whole locale is "C": the GUI library reads its XML files only then
// (it checks LC_ALL itself and logs an error for anything else). The character type in
// force before comes back when it ends.
class WholeCLocale
{
public:
    WholeCLocale();
    ~WholeCLocale();
    WholeCLocale(const WholeCLocale&) = delete;
    WholeCLocale& operator=(const WholeCLocale&) = delete;

private:
    std::string mCharacterType;
};

} // namespace Tarvek
