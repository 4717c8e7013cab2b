/*
 * Offers the slots a running level can be saved to and writes it to the chosen one. enter loads
 * the layout, puts a new-slot entry before the profile's saves and hands them all to the shared
 * list; the save button and a double click on the list both lead to onSave. Success, Cancel and
 * Escape pop the state from the stack, while a failure leaves the screen up with its reason.
 */
#include "frontend/SaveState.h"

#include "core/Error.h"
#include "states/GameStateManager.h"
#include "frontend/IngameLink.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>
#include <tinyxml.h>

namespace Tarvek
{

// While another state lies above, this screen lets go of the mouse and the keyboard.
Screen::Hooks SaveState::released()
{
    // No language hook is given, so the screen stays a language listener while paused and its
    // texts keep up with a change made above it.
    return Screen::Hooks{this, this};
}

void SaveState::subscribe(CEGUI::Window* window, const CEGUI::String& event,
                          bool (SaveState::*handler)(const CEGUI::EventArgs&))
{
    window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this));
}

void SaveState::enter()
{
    // This comes first because the child windows used below exist only once the layout is loaded.
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "SaveLoad.layout");
    CEGUI::Window* window = rootWindow->getChild("Window");
    message = window->getChild("textMessage");
    auto* list = static_cast<CEGUI::Listbox*>(window->getChild("listSaveLoad"));
    subscribe(window->getChild("btnSaveLoad"), CEGUI::PushButton::EventClicked, &SaveState::onSave);
    subscribe(window->getChild("btnCancel"), CEGUI::PushButton::EventClicked, &SaveState::onCancel);
    subscribe(list, CEGUI::Window::EventMouseDoubleClick, &SaveState::onSave);

    // The new-save line: a new slot (idSave -1), labelled with the running mission.
    SaveInfo newSave;
    newSave.type = "normal";
    newSave.typeTextId = "TypeSave_New";
    newSave.levelName = services.ingame->levelName();
    std::vector<SaveInfo> lines{newSave};
    const std::vector<SaveInfo>& existing = services.profiles->getSaves();
    lines.insert(lines.end(), existing.begin(), existing.end());
    saves.fill(list, lines);
    languageChanged();
}

void SaveState::exit()
{
    // The list box and the message belong to rootWindow, so both pointers are dropped before
    // exitScreen destroys it.
    saves.clear();
    message = nullptr;
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
}

void SaveState::pause()
{
    Screen::pauseScreen(services, released());
}

void SaveState::resume()
{
    Screen::resumeScreen(services, released());
}

void SaveState::languageChanged()
{
    showSaveLoadTexts(services, rootWindow, "Save", "SaveGame");
    saves.retell();
}

bool SaveState::onSave(const CEGUI::EventArgs&)
{
    // The entry lies in this screen's own copies, so it stays valid while saveGame changes the
    // profile's saves.
    const SaveInfo* entry = saves.selected();
    if (!entry)
        return true;
    Screen::playClick(services);
    ProfileManager& profiles = *services.profiles;
    std::string failure;
    try
    {
        // A refusal leaves its reason in getMessage and a GameError carries its own; both end up
        // in the same message window.
        if (!profiles.saveGame(*services.ingame->saveLevel(), *entry))
            failure = profiles.getMessage();
    }
    catch (const GameError& error)
    {
        failure = error.what();
    }
    if (failure.empty())
    {
        services.stack->popState();
        return true;
    }
    // The screen stays, so that the player can try another slot or go back knowing.
    message->setText(Screen::guiText(failure));
    message->show();
    return true;
}

bool SaveState::onCancel(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    services.stack->popState();
    return true;
}

bool SaveState::keyPressed(const OIS::KeyEvent& evt)
{
    return true;
}

bool SaveState::keyReleased(const OIS::KeyEvent& evt)
{
    if (evt.key == OIS::KC_ESCAPE)
        services.stack->popState();
    return true;
}

} // namespace Tarvek
