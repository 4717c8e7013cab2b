// The list of saved games the load and the save screen share: one line per save, newest first,
// each saying which mission, when and what kind of save it is in the current language. The list
// keeps its own copies of the entries, so no line points into the profile's list, which the next
// save changes.
#pragma once
#include "frontend/ProfileManager.h"
#include "frontend/Services.h"

#include <string>
#include <vector>

namespace CEGUI
{
class Listbox;
class Window;
} // namespace CEGUI

namespace Tarvek
{

// A save's date as the profile stores it ("MM/DD/YY") in the language's form, whose "{day}",
// "{month}" and "{year}" stand for two digits each ("{day}.{month}.{year}" gives "18.12.26"). A
// date in another form is shown as it is.
std::string shownDate(const std::string& stored, const std::string& form);

// "<mission> <date> <time> <<type>>": the mission's name from the campaign when it has the
// level (else the level's own name) and the type of the save, both in the current language.
std::string saveLine(const Services& services, const SaveInfo& save);

// The texts and pictures of "SaveLoad.layout" (root "LoadWindow") for one of the two screens:
// the action ("Load" or "Save": the button's text and the title picture) and the heading
// picture over the list, in the current language.
void showSaveLoadTexts(const Services& services, CEGUI::Window* root, const char* action,
                       const char* heading);

class SaveList
{
public:
    explicit SaveList(const Services& services) : services(services) {}
    // Lists `saves` in their order in the list box (its old lines go).
    void fill(CEGUI::Listbox* list, const std::vector<SaveInfo>& saves);
    // The lines again, in the current language.
    void retell();
    // The save of the selected line, or null when none is selected.
    const SaveInfo* selected() const;
    void clear();

private:
    const Services& services;
    CEGUI::Listbox* listBox = nullptr;
    std::vector<SaveInfo> entries;
};

} // namespace Tarvek
