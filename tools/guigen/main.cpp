// guigen: draws every picture of the GUI look and writes the CEGUI imagesets.
// Usage: guigen <texts folder> <font folder> <output folder>
#include "Sheets.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "Usage: guigen <texts folder> <font folder> <output folder>\n";
        return 2;
    }
    try
    {
        const std::string texts = argv[1], fontDir = argv[2], out = argv[3];
        std::filesystem::create_directories(out);
        const std::vector<GuiGen::Language> languages = GuiGen::readLanguages(texts);
        const GuiGen::Fonts fonts(fontDir);
        GuiGen::writeSkin(out);
        GuiGen::writeFrontEndPictures(out, fonts);
        GuiGen::writeIngamePictures(out, fonts);
        for (const GuiGen::Language& language : languages)
            GuiGen::writeLanguagePictures(out, fonts, language);
        // The comics and their page layouts live beside the texts in the data folder.
        const std::filesystem::path data = std::filesystem::path(texts).parent_path();
        GuiGen::writeComicPictures(out, (data / "levels/comics.xml").string(),
                                   (data / "gui/layouts").string(), languages);
    }
    catch (const std::exception& e)
    {
        std::cerr << "guigen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
