/*
 * Turns saved games into list lines and keeps each line tied to the entry it shows. SaveList::fill
 * copies the entries and gives each line its index as ID; retell and selected go back through that
 * ID, so the list box and the entries must change together. saveLine builds a line's text, with
 * shownDate putting the date into the language's form. showSaveLoadTexts does not touch the list
 * and dresses the rest of the layout.
 */
#include "frontend/SaveList.h"

#include "frontend/Map.h"
#include "frontend/ScreenCommon.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <utility>

namespace Tarvek
{

std::string shownDate(const std::string& stored, const std::string& form)
{
    int month = 0, day = 0, year = 0;
    char rest = 0;
    // The fourth conversion catches trailing characters: "12/18/26" converts 3 values and passes,
    // "12/18/26x" converts 4, and "12/18/2026" converts 3 but fails the year range. Whatever fails
    // is returned unchanged.
    if (std::sscanf(stored.c_str(), "%d/%d/%d%c", &month, &day, &year, &rest) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31 || year < 0 || year > 99)
        return stored;
    const auto twoDigits = [](int value)
    {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", value);
        return std::string(text);
    };
    std::string shown = form;
    for (const auto& [field, value] :
         {std::pair<const char*, int>{"{day}", day}, {"{month}", month}, {"{year}", year}})
    {
        // Only the first place of each field is filled, and a field the form lacks is skipped.
        const std::size_t at = shown.find(field);
        if (at != std::string::npos)
            shown.replace(at, std::string(field).size(), twoDigits(value));
    }
    return shown;
}

std::string saveLine(const Services& services, const SaveInfo& save)
{
    const TextManager& texts = *services.texts;
    const Map::Mission* mission = services.campaign->findMission(save.levelName);
    const std::string& name = mission ? texts.getText(mission->displayNameId) : save.levelName;
    std::string line = name;
    const std::string date = shownDate(save.date, texts.getText("SaveDate"));
    // An empty date or time is left out together with its leading space.
    for (const std::string* part : {&date, &save.time})
        if (!part->empty())
            line += " " + *part;
    return line + " <" + texts.getText(save.typeTextId) + ">";
}

void showSaveLoadTexts(const Services& services, CEGUI::Window* root, const char* action, const char* heading)
{
    const TextManager& texts = *services.texts;
    CEGUI::Window* window = root->getChild("Window");
    window->getChild("btnSaveLoad")->setText(Screen::guiText(Screen::localText(services, action)));
    window->getChild("btnCancel")->setText(Screen::guiText(Screen::localText(services, "Cancel")));
    Screen::showPicture(root->getChild("imgTitle"), texts.getPictureImage(action), Screen::kCentred);
    Screen::showPicture(window->getChild("imgHeading"), texts.getPictureImage(heading), Screen::kCentred);
    Screen::showPicture(root->getChild("imgLeftBar"), guiImageName("TarvekExtrasInterface", "LeftBar"),
                        Screen::kKeepPlace);
    Screen::showPicture(root->getChild("imgRightBar"), guiImageName("TarvekExtrasInterface", "RightBar"),
                        1.0f);
}

void SaveList::fill(CEGUI::Listbox* list, const std::vector<SaveInfo>& saves)
{
    listBox = list;
    entries = saves;
    listBox->resetList();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        CEGUI::ListboxTextItem* line = Screen::addListLine(listBox, saveLine(services, entries[i]));
        // The ID is the index into entries, not the row, so the entry is found whatever order the
        // list box shows.
        line->setID(static_cast<CEGUI::uint>(i));
    }
}

void SaveList::retell()
{
    if (!listBox)
        return;
    for (size_t i = 0; i < listBox->getItemCount(); ++i)
    {
        CEGUI::ListboxItem* line = listBox->getListboxItemFromIndex(i);
        line->setText(Screen::guiText(saveLine(services, entries.at(line->getID()))));
    }
    // A new item text does not make the list box redraw by itself.
    listBox->invalidate();
}

const SaveInfo* SaveList::selected() const
{
    const CEGUI::ListboxItem* line = listBox ? listBox->getFirstSelectedItem() : nullptr;
    // The pointer leads into entries and holds only until the next fill or clear.
    return line ? &entries.at(line->getID()) : nullptr;
}

void SaveList::clear()
{
    listBox = nullptr;
    entries.clear();
}

} // namespace Tarvek
