/*
 * Exercises the two name-keyed script tables, whole-number variables and boolean flags, both
 * directly and through their XML form. Names are folded to upper case for storage and lookup,
 * while error messages keep the spelling the caller passed. The save test goes through serialize,
 * clear and deserialize, so a value read back must have come from the XML. The restore test feeds
 * hand-built XML and checks that a refused restore leaves the earlier contents in place.
 */
#include "ErrorOf.h"
#include "XmlText.h"
#include "script/ScriptTable.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace Tarvek;

namespace
{
using TestKit::errorOf;
using TestKit::xmlText;

} // namespace

TEST(ScriptTableTest, NamesMatchWhateverTheirCaseAndErrorsQuoteTheCallersSpelling)
{
    ScriptVars vars;
    vars.createVar("numSecrets");
    vars.incVar("NUMSECRETS", 1);
    EXPECT_EQ(vars.getVar("numsecrets"), 1);
    EXPECT_EQ(errorOf([&] { vars.createVar("NumSecrets"); }),
              "A variable named \"NumSecrets\" already exists");
    EXPECT_EQ(errorOf([&] { vars.setVar("missing", 3); }), "Variable named \"missing\" doesn't exist");

    ScriptFlags flags;
    flags.createFlag("card_B");
    flags.flipFlag("CARD_b");
    EXPECT_TRUE(flags.getFlag("card_B"));
    flags.flipFlag("card_B");
    EXPECT_FALSE(flags.getFlag("card_B"));
    EXPECT_TRUE(flags.exists("CARD_B"));
    EXPECT_EQ(errorOf([&] { flags.createFlag("Card_b"); }), "A flag named \"Card_b\" already exists");
    EXPECT_EQ(errorOf([&] { flags.getFlag("card_Z"); }), "Flagiable named \"card_Z\" doesn't exist");

    // Upper-casing goes byte by byte: bytes above 127 are left alone instead of misread.
    vars.createVar("k\xc3\xa4se");
    // The stored key itself is checked here: k, s and e are folded, while the two bytes of the
    // accented letter stay as they were.
    EXPECT_EQ(vars.values().count("K\xc3\xa4SE"), 1u);
}

TEST(ScriptTableTest, SavedTablesListUpperCaseNamesInOrderAndRestoreWhole)
{
    ScriptVars vars;
    vars.createVar("zeta");
    // Created second but saved first, so the order comes from the name; it is never set, so its
    // saved 0 is the starting value.
    vars.createVar("alpha");
    vars.setVar("zeta", -7);
    const std::unique_ptr<TiXmlElement> saved = vars.serialize();
    EXPECT_EQ(xmlText(*saved), "<script_vars><script_var name=\"ALPHA\" value=\"0\" />"
                               "<script_var name=\"ZETA\" value=\"-7\" /></script_vars>");
    vars.clear();
    vars.deserialize(*saved);
    EXPECT_EQ(vars.getVar("zeta"), -7);

    ScriptFlags flags;
    flags.createFlag("b");
    flags.setFlag("b", true);
    const std::unique_ptr<TiXmlElement> savedFlags = flags.serialize();
    EXPECT_EQ(xmlText(*savedFlags), "<script_flags><script_flag name=\"B\" value=\"true\" /></script_flags>");
    flags.clear();
    flags.deserialize(*savedFlags);
    EXPECT_TRUE(flags.getFlag("B"));
}

TEST(ScriptTableTest, RestoringKeepsTheLastOfARepeatedNameAndRefusesBrokenEntriesWithoutChange)
{
    ScriptVars vars;
    TiXmlElement twice("script_vars");
    for (const char* value : {"1", "2"})
    {
        TiXmlElement entry("script_var");
        entry.SetAttribute("name", "count");
        entry.SetAttribute("value", value);
        twice.InsertEndChild(entry);
    }
    vars.deserialize(twice);
    EXPECT_EQ(vars.getVar("COUNT"), 2);

    // Three ways of not being a whole number: no digits, no text, and a fraction left over after
    // the 3.
    for (const char* value : {"many", "", "3.5"})
    {
        TiXmlElement broken("script_vars");
        TiXmlElement entry("script_var");
        entry.SetAttribute("name", "other");
        entry.SetAttribute("value", value);
        broken.InsertEndChild(entry);
        EXPECT_THROW(vars.deserialize(broken), GameError) << value;
        EXPECT_EQ(vars.getVar("count"), 2) << value;
        EXPECT_FALSE(vars.exists("other")) << value;
    }
}
