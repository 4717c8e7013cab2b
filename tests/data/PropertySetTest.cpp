/*
 * Pins down the text forms of game data: how typed values are written, how they are read back, and
 * which message each bad input produces. PropertySet keeps every value as text, from add through
 * serialize and deserialize to get, and the text is parsed only when a typed view such as asInt is
 * requested. Malformed text can therefore be stored without complaint and fails at the view. Most
 * tests run a table of inputs, with errorOf turning a thrown error into its message. The last
 * tests cover the helpers that add a place to an error, load an XML root and vet names found in
 * data.
 */
#include "ErrorOf.h"
#include "core/Error.h"
#include "core/DataError.h"
#include "XmlText.h"
#include "data/PropertySet.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fstream>
#include <tinyxml.h>

using namespace Tarvek;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

// Parses XML text and returns its root; the document must outlive the element.
const TiXmlElement& parse(TiXmlDocument& doc, const char* xml)
{
    doc.Parse(xml);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    // The element belongs to the document, and the XML passed in needs a root element because the
    // pointer is dereferenced here.
    return *doc.RootElement();
}

using TestKit::errorOf;

} // namespace

TEST(PropertySet, SerialisesInByteOrderWithNameThenValue)
{
    // The names are added out of order to show that the output does not depend on insertion. Bytes
    // decide, so the capital H (72) comes before p (112) and r (114).
    PropertySet set;
    set.add("rotation", Ogre::Quaternion::IDENTITY);
    set.add("Health", 75);
    set.add("position", Ogre::Vector3(1, 2.5f, -3));
    EXPECT_EQ(TestKit::xmlText(*set.serialize()),
              "<property_set><property name=\"Health\" value=\"75\" />"
              "<property name=\"position\" value=\"1 2.5 -3\" />"
              "<property name=\"rotation\" value=\"1 0 0 0\" /></property_set>");

    // An empty set still writes its element, so a reader looking for the child finds one.
    EXPECT_EQ(TestKit::xmlText(*PropertySet().serialize()), "<property_set />");
}

TEST(PropertySet, WritesTheTextFormsOfTheStringConverter)
{
    PropertySet set;
    set.add("real", 0.1f);
    // A plain double has to give the same text as a float and must not be cut down to an integer
    // or a flag.
    set.add("realFromDouble", 0.1);
    // Six significant digits are written, so 123456789 becomes 1.23457e+08 and the lower digits do
    // not survive a round trip.
    set.add("bigReal", 123456789.0f);
    set.add("negative", -5);
    set.add("yes", true);
    set.add("no", false);
    set.add("vector", Ogre::Vector3(1, 2.5f, -3));
    // The order is w, x, y, z, both in the constructor and in the text.
    set.add("quaternion", Ogre::Quaternion(0.5f, -0.5f, 0.25f, 1));
    // A literal has to stay text. C++ prefers the built-in conversion from pointer to bool over
    // the one to std::string, so without care this would be stored as "true".
    set.add("text", "a b c");
    set.add("string", std::string("x"));
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {{"real", "0.1"},
                 {"realFromDouble", "0.1"},
                 {"bigReal", "1.23457e+08"},
                 {"negative", "-5"},
                 {"yes", "true"},
                 {"no", "false"},
                 {"vector", "1 2.5 -3"},
                 {"quaternion", "0.5 -0.5 0.25 1"},
                 {"text", "a b c"},
                 {"string", "x"}};
    for (const auto& c : cases)
        EXPECT_EQ(set.get(c.name).asString(), c.text) << c.name;
}

TEST(PropertySet, RoundTripKeepsEveryValueAndView)
{
    PropertySet set;
    set.add("position", Ogre::Vector3(-120.5f, 0, 3e-4f));
    set.add("rotation", Ogre::Quaternion(Ogre::Degree(33), Ogre::Vector3::UNIT_Y));
    set.add("health", 42);
    set.add("speed", 350.25f);
    set.add("dead", true);
    set.add("script", "");

    PropertySet back;
    back.deserialize(*set.serialize());
    // Comparing the stored texts shows that the XML step changes nothing, not even the empty
    // "script". The typed checks below then cover the parsing.
    EXPECT_EQ(back.entries(), set.entries());

    EXPECT_TRUE(back.get("position").asVector3().positionEquals(Ogre::Vector3(-120.5f, 0, 3e-4f), 1e-4f));
    // The parts of this rotation are rounded when written, so the angle is compared within a
    // hundredth of a degree instead of exactly.
    EXPECT_TRUE(back.get("rotation")
                    .asQuaternion()
                    .equals(Ogre::Quaternion(Ogre::Degree(33), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.01f)));
    EXPECT_EQ(back.get("health").asInt(), 42);
    EXPECT_FLOAT_EQ(back.get("speed").asReal(), 350.25f);
    EXPECT_TRUE(back.get("dead").asBool());
    EXPECT_EQ(back.get("script").asString(), "");
}

TEST(PropertyValue, ReadsBooleansAsOgreDoes)
{
    // Unlike the numeric views, asBool does not reject odd text: "maybe", "2" and the empty string
    // simply read as false.
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true}, {"yes", true}, {"1", true},      {"True", true}, {"false", false},
                 {"no", false},  {"0", false},  {"maybe", false}, {"", false},    {"2", false}};
    for (const auto& c : cases)
    {
        PropertySet set;
        set.add("b", std::string(c.text));
        EXPECT_EQ(set.get("b").asBool(), c.expected) << '"' << c.text << '"';
    }
}

TEST(PropertyValue, ReadsNumbersWithBlanksAndSigns)
{
    PropertySet set;
    // Blanks around a number and a leading plus sign are accepted.
    set.add("int", " +4 ");
    set.add("negative", "-17");
    set.add("exponent", "1e3");
    // Tabs and line breaks separate the parts just as spaces do, and runs of blanks count as one
    // separator.
    set.add("vector", "  1\t2\n-3  ");
    set.add("quaternion", "1 0 0 0");
    EXPECT_EQ(set.get("int").asInt(), 4);
    EXPECT_EQ(set.get("negative").asInt(), -17);
    EXPECT_FLOAT_EQ(set.get("exponent").asReal(), 1000.0f);
    EXPECT_EQ(set.get("vector").asVector3(), Ogre::Vector3(1, 2, -3));
    EXPECT_EQ(set.get("quaternion").asQuaternion(), Ogre::Quaternion::IDENTITY);
}

TEST(PropertyValue, RotationsAreNormalisedEvenWhenTheirPartsAreHuge)
{
    // The square of 1e38 is 1e76, far beyond the float limit of about 3.4e38, so a length computed
    // directly in floats would be infinite. With four parts of 1e38 the length is 2e38 and each
    // part becomes 0.5. In "1 -1e38 0 0" the 1 is negligible and only the -1 remains.
    const struct
    {
        const char* text;
        Ogre::Quaternion expected;
    } cases[] = {{"2 0 0 0", Ogre::Quaternion::IDENTITY},
                 {"0 0 3 0", Ogre::Quaternion(0, 0, 1, 0)},
                 {"1 -1e38 0 0", Ogre::Quaternion(0, -1, 0, 0)},
                 {"1e38 1e38 1e38 1e38", Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f)}};
    for (const auto& c : cases)
    {
        PropertySet set;
        set.add("rotation", std::string(c.text));
        const Ogre::Quaternion q = set.get("rotation").asQuaternion();
        // The comparison below works on the angle between rotations, so the length gets its own
        // check. A NaN fails here too.
        EXPECT_NEAR(q.Norm(), 1.0f, 1e-5f) << c.text;
        EXPECT_TRUE(q.equals(c.expected, Ogre::Degree(0.01f))) << c.text;
    }
}

TEST(PropertyValue, MalformedValuesNameThePropertyAndText)
{
    enum View
    {
        Int,
        Real,
        Vector,
        Quaternion
    };
    // A value is accepted or refused as a whole. Integers may not have trailing characters, a
    // fraction or a hex prefix, and 99999999999 exceeds the 32-bit limit of 2147483647. Reals must
    // be finite, a vector needs exactly three parts and a quaternion exactly four. Parts of 1e-30
    // are not zero, but such a rotation is refused like an all-zero one.
    const struct
    {
        const char* text;
        View view;
    } cases[] = {{"12abc", Int},
                 {"1.5", Int},
                 {"", Int},
                 {"99999999999", Int},
                 {"0x10", Int},
                 {"abc", Real},
                 {"1.5x", Real},
                 {"nan", Real},
                 {"inf", Real},
                 {"1 2", Vector},
                 {"1 x 3", Vector},
                 {"1 2 3 4", Vector},
                 {"1 0 0", Quaternion},
                 {"1 0 0 0 0", Quaternion},
                 // No rotation at all: the scene graph cannot normalise it.
                 {"0 0 0 0", Quaternion},
                 {"-0 0 0 0", Quaternion},
                 {"1e-30 0 0 1e-30", Quaternion}};
    for (const auto& c : cases)
    {
        PropertySet set;
        set.add("speed", std::string(c.text));
        // Fetched outside errorOf because get has to succeed on malformed text; only the typed
        // view may throw.
        const PropertyValue value = set.get("speed");
        const std::string message = errorOf(
            [&]
            {
                switch (c.view)
                {
                case Int:
                    value.asInt();
                    break;
                case Real:
                    value.asReal();
                    break;
                case Vector:
                    value.asVector3();
                    break;
                case Quaternion:
                    value.asQuaternion();
                    break;
                }
            });
        // The match stops before the name of the expected type, which lets one check serve all
        // four views.
        EXPECT_THAT(message, StartsWith("Property \"speed\" has the malformed value \"" +
                                        std::string(c.text) + "\" (expected "))
            << '"' << c.text << '"';
    }
}

TEST(PropertySet, DuplicateAndMissingNamesThrowTheirMessages)
{
    PropertySet set;
    set.add("health", 10);
    // A second add is refused whatever the type of the new value, and the first value of 10 stays
    // in place.
    EXPECT_EQ(errorOf([&] { set.add("health", 99); }), "Property \"health\" already exists");
    EXPECT_EQ(errorOf([&] { set.add("health", "x"); }), "Property \"health\" already exists");
    EXPECT_EQ(set.get("health").asInt(), 10);
    // Names are case-sensitive, so "Health" is a different and absent property.
    EXPECT_EQ(errorOf([&] { set.get("Health"); }), "Property \"Health\" doesn't exist");
    EXPECT_TRUE(set.has("health"));
    EXPECT_FALSE(set.has("Health"));
}

TEST(PropertySet, DeserialisesPropertiesInDocumentOrderAndRefusesBadOnes)
{
    TiXmlDocument doc;
    // The note element is skipped without an error. The entries come back sorted by name although
    // "b" is first in the XML.
    const TiXmlElement& good = parse(doc, "<property_set><property name=\"b\" value=\"2\"/><note/>"
                                          "<property name=\"a\" value=\"1\"/></property_set>");
    PropertySet set;
    set.deserialize(good);
    EXPECT_EQ(set.entries(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));

    // A property without a value can still be named in its message, while one without a name can
    // only be described by its element.
    const struct
    {
        const char* xml;
        const char* message;
    } bad[] = {
        {"<property_set><property name=\"x\" value=\"1\"/><property name=\"x\" value=\"2\"/></property_set>",
         "Property \"x\" already exists"},
        {"<property_set><property value=\"1\"/></property_set>",
         "\"property\" element has no \"name\" attribute"},
        {"<property_set><property name=\"x\"/></property_set>", "Property \"x\" has no \"value\" attribute"},
    };
    for (const auto& c : bad)
    {
        TiXmlDocument d;
        const TiXmlElement& element = parse(d, c.xml);
        // The set starts empty, so "already exists" can only come from the repeated name in the
        // case's own XML.
        PropertySet s;
        EXPECT_EQ(errorOf([&] { s.deserialize(element); }), c.message) << c.xml;
    }
}

TEST(PropertySet, ReadsTheFirstEmbeddedSet)
{
    TiXmlDocument doc;
    const TiXmlElement& object = parse(
        doc, "<object name=\"crate\"><property_set><property name=\"k\" value=\"first\"/></property_set>"
             "<property_set><property name=\"k\" value=\"second\"/></property_set></object>");
    // With two embedded sets the first wins, and the second is ignored without an error.
    EXPECT_EQ(PropertySet::fromChildOf(object).get("k").asString(), "first");

    TiXmlDocument empty;
    // The message takes the parent's own element name, which is why blueprint files report "type"
    // here instead of "object".
    EXPECT_EQ(errorOf([&] { PropertySet::fromChildOf(parse(empty, "<object/>")); }),
              "\"object\" element has no \"property_set\" child");
}

TEST(DataError, PlaceIsAppendedAfterTheOriginalText)
{
    const std::string message = errorOf(
        []
        {
            try
            {
                PropertySet().get("speed");
            }
            catch (...)
            {
                // Must be called inside a catch block, because it takes no exception and works on
                // the one being handled.
                rethrowWithPlace(placeOf("./data_DEMO/levels/object_types.xml", "type", "robot_a"));
            }
        });
    EXPECT_EQ(message, "Property \"speed\" doesn't exist "
                       "(in ./data_DEMO/levels/object_types.xml, type \"robot_a\")");
}

TEST(DataError, UnreadableXmlFilesNameTheFile)
{
    const std::string dir = ::testing::TempDir();
    const std::string broken = dir + "/broken.xml";
    const std::string rootless = dir + "/rootless.xml";
    std::ofstream(broken) << "<a><b></a>";
    // This file has a declaration and a comment but no root element. Only the quoted path is
    // compared, so the rest of the message is left open.
    std::ofstream(rootless) << "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n";
    const std::string cut = dir + "/cut.xml";
    // The file ends inside an element and also inside a character: \xc3 opens a two-byte UTF-8
    // sequence whose second byte never comes. Loading must report this as invalid XML.
    std::ofstream(cut) << "<texts>\n<text id=\"a\">Die Stadt schl\xc3";
    const std::string missing = dir + "/does_not_exist.xml";

    const struct
    {
        std::string path;
        std::string start;
    } cases[] = {{missing, "\"" + missing + "\" cannot be opened"},
                 {broken, "\"" + broken + "\" is not valid XML"},
                 {rootless, "\"" + rootless + "\""},
                 {cut, "\"" + cut + "\" is not valid XML"}};
    for (const auto& c : cases)
    {
        TiXmlDocument doc;
        EXPECT_THAT(errorOf([&] { loadXmlRoot(doc, c.path); }), StartsWith(c.start)) << c.path;
    }
}

TEST(DataError, NamesFromDataMustStayInsideTheirFolder)
{
    // Two dots are refused only when they make up a whole path segment, so "a..b", "..x" and "x.."
    // are ordinary names, and subfolders are allowed.
    for (const char* safe : {"level01", "pillar.mesh", "sub/door.lua", "a..b", "..x", "x.."})
        EXPECT_NO_THROW(requireNameInsideFolder(safe)) << safe;
    // A backslash separates segments just as a slash does. The empty name, a leading separator and
    // a drive prefix such as "C:x" are refused as well.
    for (const char* unsafe : {"", "/etc/passwd", "\\x", "C:x", "../x", "a/../b", "a/..", "..", "a\\..\\b"})
        EXPECT_EQ(errorOf([&] { requireNameInsideFolder(unsafe); }),
                  "The name \"" + std::string(unsafe) + "\" leaves its folder")
            << unsafe;
}
