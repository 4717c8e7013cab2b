// The screen sizes the options offer, for checks that must hold at each of them.
#pragma once
#include <tinyxml.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tarvek::TestKit
{

// Width and height of every video mode of "/default/resolutions.xml" in the built data folder.
inline std::vector<std::pair<int, int>> offeredScreenSizes()
{
    const std::string path = ZELVANE_DATA_DIR "/default/resolutions.xml";
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement())
        throw std::runtime_error("cannot read " + path);
    std::vector<std::pair<int, int>> sizes;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("resolution"); e;
         e = e->NextSiblingElement("resolution"))
    {
        int width = 0, height = 0;
        const char* id = e->Attribute("id");
        if (!id || std::sscanf(id, "%d x %d", &width, &height) != 2)
            throw std::runtime_error(path + ": a resolution without a video mode \"<width> x <height>\"");
        sizes.emplace_back(width, height);
    }
    return sizes;
}

} // namespace Tarvek::TestKit
