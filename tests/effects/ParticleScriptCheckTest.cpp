// Particle scripts are checked before Ogre's parser asserts on their numbers.
#include "../ErrorOf.h"
#include "../TestFiles.h"
#include "effects/ParticleScriptCheck.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Tarvek;
using TestKit::errorOf;

namespace
{

std::string script(const std::string& body)
{
    return "// sparks, nan in a comment is fine\nparticle_system sparks\n{\n    material Effects/Flare\n" +
           body + "\n    /* inf\n       in a block comment */\n}\n";
}

} // namespace

TEST(ParticleScriptCheck, RefusesNumbersTheParserWouldAssertOnNamingTheLine)
{
    const struct
    {
        const char* body;
        const char* expected;
    } cases[] = {
        {"    particle_width 22\n    particle_height 0", "no error"},
        {"    emitter Point\n    {\n        velocity -5\n        direction 0 -1 0\n    }", "no error"},
        {"    particle_width nan",
         "\"x.particle\", line 5: \"particle_width\" has the number \"nan\", which is not finite"},
        {"    emitter Point\n    {\n        velocity -NaN\n    }",
         "\"x.particle\", line 7: \"velocity\" has the number \"-NaN\", which is not finite"},
        {"    colour_range_start 1 inf 1 1",
         "\"x.particle\", line 5: \"colour_range_start\" has the number \"inf\""},
        {"    quota 1e999", "\"x.particle\", line 5: \"quota\" has the number \"1e999\""},
        {"    particle_height -3", "\"x.particle\", line 5: \"particle_height\" is negative (-3)"},
    };
    for (const auto& c : cases)
    {
        const std::string message = errorOf([&] { checkParticleScript(script(c.body), "x.particle"); });
        // Only the start of the message is compared, so an expected text may leave out how it
        // ends.
        EXPECT_EQ(message.substr(0, std::string(c.expected).size()), c.expected) << c.body;
    }
}

TEST(ParticleScriptCheck, ChecksOnlyTheParticleScriptsOfAFolder)
{
    TestFiles::TempDir folder("zelvane_particle_check");
    TestFiles::writeAll(folder.path / "good.particle", script("    particle_width 4"));
    // Holds the same kind of bad number but has another extension, so it must be passed over.
    TestFiles::writeAll(folder.path / "notes.txt", "particle_width nan");
    EXPECT_EQ(errorOf([&] { checkParticleScriptsIn(folder.path.string()); }), "no error");

    // The good script is still there, so the check has to go on to the other one and name the file
    // at fault.
    TestFiles::writeAll(folder.path / "bad.particle", script("    particle_width inf"));
    EXPECT_NE(errorOf([&] { checkParticleScriptsIn(folder.path.string()); }).find("bad.particle\", line 5"),
              std::string::npos);
}
