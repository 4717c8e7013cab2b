/*
 * Loads the comic catalogue and checks each page against the layout and picture files it needs
 * before the comic is stored. Later the screen can therefore look up windows and pictures by the
 * same names. After loading, the library hands out its own Comic objects, and each of these
 * carries its current page index, which nextPage and previousPage move within bounds.
 */
#include "frontend/ComicLibrary.h"

#include "core/DataError.h"
#include "core/Error.h"

#include <filesystem>

#include <tinyxml.h>

namespace Tarvek
{

namespace
{
// The "Window" element named `path` ("a/b/c", each part a child of the one before) below
// parent, or null.
const TiXmlElement* findWindow(const TiXmlElement& parent, const std::string& path)
{
    // Without a slash the whole path is the first part. For "Root/Page" the first part is "Root",
    // and the search goes on below that window for "Page".
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const TiXmlElement* child = parent.FirstChildElement("Window"); child;
         child = child->NextSiblingElement("Window"))
    {
        const char* name = child->Attribute("name");
        if (!name || first != name)
            continue;
        // The first sibling with a matching name decides; a later one of the same name is not
        // tried when the rest of the path is not found.
        return slash == std::string::npos ? child : findWindow(*child, path.substr(slash + 1));
    }
    return nullptr;
}

// Checks that the page's layout holds every window the comic screen looks up.
void checkLayout(const ComicPage& page, const std::string& layoutsFolder)
{
    requireNameInsideFolder(page.layout);
    const std::string path = layoutsFolder + "/" + page.layout;
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path, "GUILayout");
    // The page name is searched from the GUILayout element, so its first part is the layout's root
    // window. The picture and balloons are searched below the page window, which is where
    // ComicState::enter looks them up with getChild.
    const TiXmlElement* pageWindow = findWindow(root, page.name);
    if (!pageWindow)
        throw GameError("the layout \"" + path + "\" has no page window \"" + page.name + "\"");
    if (!findWindow(*pageWindow, "Panel00"))
        throw GameError("the page window \"" + page.name + "\" of \"" + path +
                        "\" has no picture window \"Panel00\"");
    for (const ComicPanel& panel : page.panels)
        for (const ComicBalloon& balloon : panel.balloons)
            if (!findWindow(*pageWindow, balloon.name))
                throw GameError("the page window \"" + page.name + "\" of \"" + path +
                                "\" has no balloon window \"" + balloon.name + "\"");
}

// Name and layout are required, while music and changeTime are optional and keep their defaults:
// empty, and 0 for no automatic turn. A panel without balloons is still added.
ComicPage readPage(const TiXmlElement& element)
{
    ComicPage page;
    page.name = requireAttribute(element, "name");
    page.layout = requireAttribute(element, "layout");
    for (const TiXmlElement* panel = element.FirstChildElement("panel"); panel;
         panel = panel->NextSiblingElement("panel"))
    {
        // The reference stays valid through the inner loop, because that loop adds balloons to
        // this panel and no panels to the page.
        ComicPanel& read = page.panels.emplace_back();
        for (const TiXmlElement* balloon = panel->FirstChildElement("balloon"); balloon;
             balloon = balloon->NextSiblingElement("balloon"))
            read.balloons.push_back(
                {requireAttribute(*balloon, "name"), requireAttribute(*balloon, "text_id")});
    }
    if (const TiXmlElement* music = element.FirstChildElement("music"))
    {
        page.music = requireAttribute(*music, "name");
        requireNameInsideFolder(page.music);
    }
    if (const TiXmlElement* change = element.FirstChildElement("changeTime"))
        page.changeTime = requireRealAttribute(*change, "value");
    return page;
}
} // namespace

const ComicPage& Comic::nextPage()
{
    // With three pages, index 1 moves to 2, and a call at 2 stays there because 2 + 1 >= 3.
    if (!isLastPage())
        ++currentPage;
    return getCurrentPage();
}

const ComicPage& Comic::previousPage()
{
    // The index is unsigned, so stepping back from 0 would wrap to a huge value and read outside
    // the pages.
    if (currentPage > 0 && pages.size() >= 2)
        --currentPage;
    return getCurrentPage();
}

std::string ComicLibrary::pictureImageset(const std::string& comic, const std::string& page,
                                          const std::string& language)
{
    // The loading check and ComicState both build the name here, so the file checked is the one
    // shown later. "Comic11", "Page1" and "English" give "TarvekComic11Page1English".
    return "Tarvek" + comic + page + language;
}

ComicLibrary::ComicLibrary(const std::string& path, const std::string& layoutsFolder,
                           const std::string& imagesetsFolder, const std::vector<std::string>& languages)
{
    TiXmlDocument doc;
    const TiXmlElement& root = loadXmlRoot(doc, path, "comics");
    forEachNamedElement(root, "comic", path,
                        [&](const TiXmlElement& element)
                        {
                            const std::string name = requireAttribute(element, "name");
                            // Without this check the assignment at the end would silently replace
                            // the first comic of that name.
                            if (comics.count(name))
                                throw GameError("the comic is listed twice");
                            std::vector<ComicPage> pages;
                            for (const TiXmlElement* page = element.FirstChildElement("page"); page;
                                 page = page->NextSiblingElement("page"))
                                pages.push_back(readPage(*page));
                            // getCurrentPage() indexes the pages without a check and relies on
                            // there being at least one.
                            if (pages.empty())
                                throw GameError("the comic has no pages");
                            for (const ComicPage& page : pages)
                            {
                                checkLayout(page, layoutsFolder);
                                // Each language needs its own picture, so a missing one shows at
                                // loading and not when a player uses that language. With an empty
                                // language list no picture is checked.
                                for (const std::string& language : languages)
                                {
                                    const std::string file =
                                        pictureImageset(name, page.name, language) + ".imageset";
                                    requireNameInsideFolder(file);
                                    const std::string imageset = imagesetsFolder + "/" + file;
                                    // A name too long for the file system is a missing picture.
                                    std::error_code unreadable;
                                    if (!std::filesystem::is_regular_file(imageset, unreadable))
                                        throw GameError("the picture \"" + imageset + "\" of page \"" +
                                                        page.name + "\" is missing");
                                }
                            }
                            // Stored only after all pages have passed, so the map never holds a
                            // comic that was refused.
                            comics[name] = std::make_unique<Comic>(name, std::move(pages));
                        });
}

ComicLibrary::~ComicLibrary() = default;

void ComicLibrary::selectComic(const std::string& name)
{
    // Tested before the assignment, so a failed selection leaves the earlier one in place.
    if (!comics.count(name))
        throw GameError("\"" + name + "\" doesn't exist");
    currentComic = name;
}

Comic& ComicLibrary::getCurrentComic()
{
    if (currentComic.empty())
        throw GameError(" doesn't defined actual comic");
    // at() finds the name, because selectComic stores only names it found and no comic is erased
    // after loading. The caller gets the library's own object, whose page index survives from one
    // showing to the next.
    return *comics.at(currentComic);
}

} // namespace Tarvek
