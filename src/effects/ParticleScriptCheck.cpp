/*
 * Scans particle scripts as plain text, without any help from Ogre. The folder check reads each
 * script whole and hands it to the text check, which strips comments line by line, takes the first
 * word left as the key and tests every later word that reads as a number. The first bad number
 * throws, so the rest of that script and of the folder goes unchecked.
 */
#include "effects/ParticleScriptCheck.h"

#include "core/Error.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Tarvek
{

namespace
{

// Sizes the parser passes to setters that refuse negative values.
bool isParticleSize(const std::string& key)
{
    return key == "particle_width" || key == "particle_height";
}

[[noreturn]] void refuse(const std::string& file, int line, const std::string& what)
{
    throw GameError("\"" + file + "\", line " + std::to_string(line) + ": " + what);
}

} // namespace

void checkParticleScript(const std::string& text, const std::string& file)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Kept across lines, since a block comment may span several of them.
    bool inBlockComment = false;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        // Comments may hold any words; only what the parser reads is checked.
        std::string code;
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            if (inBlockComment)
            {
                if (line.compare(i, 2, "*/") == 0)
                {
                    inBlockComment = false;
                    ++i;
                }
                continue;
            }
            if (line.compare(i, 2, "//") == 0)
                break;
            if (line.compare(i, 2, "/*") == 0)
            {
                inBlockComment = true;
                ++i;
                continue;
            }
            code += line[i];
        }

        std::istringstream words(code);
        std::string key, word;
        words >> key;
        while (words >> word)
        {
            const char* start = word.c_str();
            char* end = nullptr;
            // A word counts as a number when it begins with one: "10px" gives 10. The words "nan"
            // and "inf" parse too, and "1e999" overflows to infinity, so the finite test below
            // catches all three.
            const double value = std::strtod(start, &end);
            if (end == start)
                continue; // a name, not a number
            if (!std::isfinite(value))
                refuse(file, lineNumber,
                       "\"" + key + "\" has the number \"" + word + "\", which is not finite");
            if (isParticleSize(key) && value < 0)
                refuse(file, lineNumber, "\"" + key + "\" is negative (" + word + ")");
        }
    }
}

void checkParticleScriptsIn(const std::string& folder)
{
    std::error_code error;
    // With an error code passed in, a folder that can't be opened gives an end iterator instead of
    // throwing, and the loop has nothing to check.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".particle")
            continue;
        const std::string file = entry.path().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file sets the fail bit on text, not on in, so an empty script passes.
        if (!in)
            throw GameError("\"" + file + "\" cannot be read");
        checkParticleScript(text.str(), file);
    }
}

} // namespace Tarvek
