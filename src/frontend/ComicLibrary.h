// The comics of the story, read from "/levels/comics.xml": pages of full-screen pictures with
// speech balloons, optional music and optional automatic turning. The library remembers which
// comic the comic screen shows next. One instance, owned by Game.
#pragma once
#include "core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvek
{

struct ComicBalloon
{
    std::string name;   // the window that shows the text, a path inside the page window
    std::string textId; // the text of the current language
};

struct ComicPanel
{
    std::vector<ComicBalloon> balloons;
};

struct ComicPage
{
    std::string name;   // the page window of its layout
    std::string layout; // a layout file of the GUI's layouts folder
    std::vector<ComicPanel> panels;
    std::string music;       // a music file of the sound folder; empty: the music plays on
    float changeTime = 0.0f; // seconds until the page turns by itself; 0 or less: never
};

class Comic
{
public:
    Comic(std::string name, std::vector<ComicPage> pages) : name(std::move(name)), pages(std::move(pages)) {}

    const std::string& getName() const { return name; }
    const std::vector<ComicPage>& getPages() const { return pages; }

    void reset() { currentPage = 0; }
    // Moves on unless on the last page, or back unless on the first; both return the page then
    // current.
    const ComicPage& nextPage();
    const ComicPage& previousPage();
    const ComicPage& getCurrentPage() const { return pages[currentPage]; }
    size_t getCurrentIndex() const { return currentPage; }
    bool isFirstPage() const { return currentPage < 1 || pages.size() < 2; }
    bool isLastPage() const { return currentPage + 1 >= pages.size(); }

private:
    std::string name;
    std::vector<ComicPage> pages; // never empty
    size_t currentPage = 0;
};

// The credits and closing comic, shown from the main menu and after the game end.
inline const char* const kClosingComic = "Comic11";

class ComicLibrary : public Singleton<ComicLibrary>
{
public:
    // Reads the catalogue. Every page must come whole, so a comic never fails half shown: a comic
    // without pages, a page whose layout is missing or lacks the page window, its picture window
    // "Panel00" or a balloon window, and a page picture missing for one of the languages (the
    // imageset "Tarvek<comic><page><language>.imageset" of imagesetsFolder) are refused with a
    // GameError naming the file and the comic.
    ComicLibrary(const std::string& path, const std::string& layoutsFolder,
                 const std::string& imagesetsFolder, const std::vector<std::string>& languages);
    ~ComicLibrary();

    // Throws GameError "\"<name>\" doesn't exist" for a comic the catalogue lacks.
    void selectComic(const std::string& name);
    // Throws GameError " doesn't defined actual comic" while none is selected.
    Comic& getCurrentComic();
    bool hasComic(const std::string& name) const { return comics.count(name) != 0; }

    // The imageset of a page's picture in a language.
    static std::string pictureImageset(const std::string& comic, const std::string& page,
                                       const std::string& language);

private:
    std::map<std::string, std::unique_ptr<Comic>> comics;
    std::string currentComic;
};

} // namespace Tarvek
