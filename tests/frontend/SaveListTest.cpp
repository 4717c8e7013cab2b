// How a save list line shows a save's date in each language.
#include "frontend/SaveList.h"

#include <gtest/gtest.h>

using namespace Tarvek;

TEST(SaveList, ShowsTheStoredDateInTheLanguagesForm)
{
    struct Case
    {
        const char* stored;
        const char* form;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {"12/18/26", "{day}.{month}.{year}", "18.12.26"},
             {"12/18/26", "{month}/{day}/{year}", "12/18/26"},
             {"1/2/7", "{day}.{month}.{year}", "02.01.07"},
             // What cannot be a stored date is shown as it is.
             {"", "{day}.{month}.{year}", ""},
             {"18.12.26", "{day}.{month}.{year}", "18.12.26"},
             {"13/18/26", "{day}.{month}.{year}", "13/18/26"},
             {"12/18/26 extra", "{day}.{month}.{year}", "12/18/26 extra"},
         })
    {
        SCOPED_TRACE(std::string(c.stored) + " as " + c.form);
        EXPECT_EQ(shownDate(c.stored, c.form), c.shown);
    }
}
