#include "app/Startup.h"

#include "app/Error.h"

#include <tinyxml.h>

namespace Tarvek
{

std::vector<ResourceLocation> readResourceList(const std::string& path)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()))
    {
        if (doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
            throw GameError("\"" + path + "\" cannot be opened");
        throw GameError("\"" + path + "\": " + doc.ErrorDesc() + " at line " + std::to_string(doc.ErrorRow()));
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        throw GameError("\"" + path + "\" has no root element");

    std::vector<ResourceLocation> locations;
    for (const TiXmlElement* group = root->FirstChildElement("group"); group;
         group = group->NextSiblingElement())
    {
        const char* name = group->Attribute("name");
        if (!name)
            throw GameError("\"" + path + "\": a group at line " + std::to_string(group->Row()) +
                            " has no \"name\"");
        for (const TiXmlElement* fs = group->FirstChildElement("filesystem"); fs; fs = fs->NextSiblingElement())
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

size_t chooseRenderSystem(const std::vector<std::string>& names, const std::string& wanted)
{
    if (names.empty())
        throw GameError("Ogre offers no render system: check \"plugins.cfg\"");
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return i;
    return names.size() - 1;
}

Ogre::ShadowTechnique shadowTechniqueFromName(const std::string& name)
{
    if (name == "SHADOWTYPE_TEXTURE_ADDITIVE")
        return Ogre::SHADOWTYPE_TEXTURE_ADDITIVE;
    if (name == "SHADOWTYPE_STENCIL_ADDITIVE")
        return Ogre::SHADOWTYPE_STENCIL_ADDITIVE;
    if (name == "SHADOWTYPE_TEXTURE_MODULATIVE")
        return Ogre::SHADOWTYPE_TEXTURE_MODULATIVE;
    return Ogre::SHADOWTYPE_STENCIL_MODULATIVE;
}

} // namespace Tarvek
