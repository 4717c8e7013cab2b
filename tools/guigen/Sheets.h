// The picture sheets of the look. Each function draws its sheet(s) into `dir`.
#pragma once
#include "Text.h"

#include <string>
#include <vector>

namespace GuiGen
{

struct Fonts
{
    Font bold;    // headings and buttons
    Font regular; // small print
    Font title;   // the game's title lettering
    explicit Fonts(const std::string& dir);
};

// "TarvekLook": widget pieces, cursors and brushes.
void writeSkin(const std::string& dir);
// "TarvekIntro", "TarvekMenuBackground", "TarvekExtrasInterface".
void writeFrontEndPictures(const std::string& dir, const Fonts& fonts);
// "TarvekIngame" (HUD art) and "TarvekWeapons" (weapon and power icons).
void writeIngamePictures(const std::string& dir, const Fonts& fonts);

// One language: id, imageset name and its texts (id -> UTF-8 text).
struct Language
{
    std::string id;
    std::string imageset;
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string* text(const std::string& textId) const;
};

// Reads "<textsDir>/languages.xml" and every language file it names.
// Throws std::runtime_error naming the file on a missing or malformed file.
std::vector<Language> readLanguages(const std::string& textsDir);

// The campaign map of the mission map screen, with the label (the language's word for it) in
// its top left corner.
Canvas missionMap(const Canvas& label);

// The pictures of every page of "comics.xml" (balloons drawn where the page layouts of layoutsDir
// put their windows), with one imageset per page and language.
void writeComicPictures(const std::string& dir, const std::string& comicsFile, const std::string& layoutsDir,
                        const std::vector<Language>& languages);

// The language imageset (one picture per "Picture_<name>" text) and the two end pictures
// "TarvekDemoEnd<id>" / "TarvekGameEnd<id>".
void writeLanguagePictures(const std::string& dir, const Fonts& fonts, const Language& language);

} // namespace GuiGen
