/*
 * Turns start-up data into plain values: resource folders from XML, plug-in paths from a text
 * file, a render system index and a shadow technique. The two readers throw GameError on input
 * they cannot use, while the two choosers fall back to a default for a name they do not know.
 */
#include "app/Startup.h"

#include "core/DataError.h"
#include "core/Error.h"

#include <OgreString.h>
#include <tinyxml.h>

#include <fstream>

namespace Tarvek
{

std::vector<ResourceLocation> readResourceList(const std::string& path)
{
    TiXmlDocument doc;
    // The elements and attribute texts belong to doc, so it has to outlive the loops; push_back
    // copies the texts into strings.
    const TiXmlElement* root = &loadXmlRoot(doc, path);

    std::vector<ResourceLocation> locations;
    for (const TiXmlElement* group = root->FirstChildElement("group"); group;
         group = group->NextSiblingElement())
    {
        const char* name = group->Attribute("name");
        if (!name)
            throw GameError("\"" + path + "\": a group at line " + std::to_string(group->Row()) +
                            " has no \"name\"");
        for (const TiXmlElement* fs = group->FirstChildElement("filesystem"); fs;
             fs = fs->NextSiblingElement())
        {
            const char* folder = fs->Attribute("folder");
            if (!folder)
                throw GameError("\"" + path + "\": an element at line " + std::to_string(fs->Row()) +
                                " has no \"folder\"");
            locations.push_back({name, folder});
        }
    }
    return locations;
}

std::vector<std::string> readPluginList(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw GameError("\"" + path + "\" cannot be opened");
    std::string folder;
    std::vector<std::string> plugins;
    for (std::string line; std::getline(in, line);)
    {
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        // Splits at the first '=', so a value may itself contain one.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        Ogre::StringUtil::trim(key);
        Ogre::StringUtil::trim(value);
        // A folder applies to the Plugin lines after it: "PluginFolder=lib" then "Plugin=A" gives
        // "lib/A", while a Plugin line ahead of any folder keeps its bare value.
        if (key == "PluginFolder")
            folder = value;
        else if (key == "Plugin")
            plugins.push_back(folder.empty() ? value : folder + "/" + value);
    }
    if (plugins.empty())
        throw GameError("\"" + path + "\" names no plug-in");
    return plugins;
}

size_t chooseRenderSystem(const std::vector<std::string>& names, const std::string& wanted)
{
    // Must come first: with no names, size() - 1 below would wrap round to a huge index.
    if (names.empty())
        throw GameError("Ogre offers no render system: check \"plugins.cfg\"");
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return i;
    return names.size() - 1;
}

Ogre::ShadowTechnique shadowTechniqueFromName(const std::string& name)
{
    // The comparison is exact, so a name in another case also ends at the stencil-modulative
    // default.
    if (name == "SHADOWTYPE_TEXTURE_ADDITIVE")
        return Ogre::SHADOWTYPE_TEXTURE_ADDITIVE;
    if (name == "SHADOWTYPE_STENCIL_ADDITIVE")
        return Ogre::SHADOWTYPE_STENCIL_ADDITIVE;
    if (name == "SHADOWTYPE_TEXTURE_MODULATIVE")
        return Ogre::SHADOWTYPE_TEXTURE_MODULATIVE;
    return Ogre::SHADOWTYPE_STENCIL_MODULATIVE;
}

} // namespace Tarvek
