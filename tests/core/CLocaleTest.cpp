// The C locale: numbers by the "C" rules, the user's character type kept.
#include "core/CLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Tarvek;

namespace
{

std::string locale(int category)
{
    return std::setlocale(category, nullptr);
}

TEST(CLocaleTest, NumbersFollowCWhileTheCharacterTypeStaysAndTheGuiReadsUnderAWholeC)
{
    const std::string before = locale(LC_ALL);
    // The environment of a UTF-8 desktop, as OIS takes it.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    useCNumbersKeepCharacters();
    EXPECT_EQ(locale(LC_NUMERIC), "C");
    EXPECT_EQ(locale(LC_CTYPE), "C.UTF-8");
    {
        WholeCLocale reading;
        EXPECT_EQ(locale(LC_ALL), "C");
    }
    EXPECT_EQ(locale(LC_CTYPE), "C.UTF-8");
    EXPECT_EQ(locale(LC_NUMERIC), "C");
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
