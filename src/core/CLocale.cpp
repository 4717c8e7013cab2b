/*
 * Sets the C library's locale to "C" and restores the character type, at once or at scope end.
 */
#include "core/CLocale.h"

#include <clocale>

namespace Tarvek
{

namespace
{
std::string currentCharacterType()
{
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name ? name : "C";
}
} // namespace

void useCNumbersKeepCharacters()
{
    // Copied first, because later setlocale calls may overwrite the returned text.
    const std::string characterType = currentCharacterType();
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_CTYPE, characterType.c_str());
}

WholeCLocale::WholeCLocale() : mCharacterType(currentCharacterType())
{
    std::setlocale(LC_ALL, "C");
}

WholeCLocale::~WholeCLocale()
{
    std::setlocale(LC_CTYPE, mCharacterType.c_str());
}

} // namespace Tarvek
