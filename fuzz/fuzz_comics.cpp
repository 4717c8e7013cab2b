// The comics catalogue ("comics.xml"): every comic read with its pages, their layouts and
// pictures looked up in the built game's GUI folders, and each comic selected and paged.
#include "FuzzInput.h"
#include "frontend/ComicLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::writeInput(data, size, "comics.xml");
    const std::string gui = std::string(ZELVANE_GAME_DIR) + "/data_DEMO/gui";
    Fuzz::load(
        [&]
        {
            Tarvek::ComicLibrary comics(path, gui + "/layouts", gui + "/imagesets", {"english", "german"});
            for (const char* name : {"Comic01", "Comic02", "Comic03", "Comic04", "Comic11"})
                if (comics.hasComic(name))
                {
                    comics.selectComic(name);
                    Tarvek::Comic& comic = comics.getCurrentComic();
                    comic.reset();
                    while (!comic.isLastPage())
                        comic.nextPage();
                    while (!comic.isFirstPage())
                        comic.previousPage();
                }
        });
    return 0;
}
