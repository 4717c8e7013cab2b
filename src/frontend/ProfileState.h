// The profile screen, shown after the intro: the player picks, creates or deletes a profile.
// One instance, owned by Game. Its three moods: choosing (the list window enabled), naming a
// new profile (the "new" window modal) and confirming a deletion (the dialog modal).
#pragma once
#include "frontend/ScreenCommon.h"

namespace CEGUI
{
class EventArgs;
class Listbox;
class ListboxTextItem;
} // namespace CEGUI

namespace Tarvek
{

class ProfileState : public GameState,
                     public ScreenMouseListener,
                     public OIS::KeyListener,
                     public LanguageListener,
                     public IFaderUser,
                     public ScreenFrameListener
{
public:
    explicit ProfileState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "ProfileState"; }

    // Escape closes the open window or ends the game; Return confirms the open window;
    // typed characters go to the name field. Ignored while a fade runs.
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    // Tag 1: the chosen profile is current, on to the main menu.
    void fadeFinished(int tag) override;

private:
    const Services& services;
    Screen::Hooks released();
    void fillList();
    CEGUI::ListboxTextItem* addName(const std::string& name);
    void subscribe(CEGUI::Window* window, const char* event,
                   bool (ProfileState::*handler)(const CEGUI::EventArgs&));
    bool onLoad(const CEGUI::EventArgs&);
    bool onNew(const CEGUI::EventArgs&);
    bool onDelete(const CEGUI::EventArgs&);
    bool onNewOk(const CEGUI::EventArgs&);
    bool onNewCancel(const CEGUI::EventArgs&);
    bool onDialogOk(const CEGUI::EventArgs&);
    bool onDialogCancel(const CEGUI::EventArgs&);

    void closeNewWindow();
    void closeDialog();
    // Makes the profile current and leaves for the main menu (fading, or at once); when it
    // cannot be made current the screen stays and says why. True when the screen is left.
    bool choose(const std::string& name, bool fade);
    // The dialog as a notice with one button: why the chosen profile could not be chosen.
    void tellFailure(const std::string& why);
    // Creates the typed profile; true when the screen was left for the main menu.
    bool create();
    void remove();

    CEGUI::Window* background = nullptr;    // "MenuBackgroundWindow"
    CEGUI::Window* profileWindow = nullptr; // "ProfileWindow"
    CEGUI::Window* selectWindow = nullptr;  // "ProfileWindow/Select"
    CEGUI::Listbox* names = nullptr;        // "ProfileWindow/Select/listNames"
    CEGUI::Window* newWindow = nullptr;     // "ProfileWindow/wNew", moved under the GUI root
    CEGUI::Window* nameField = nullptr;     // "ProfileWindow/wNew/edName"
    CEGUI::Window* dialogLayout = nullptr;  // "DialogWindow", the rest of "Dialog.layout"
    CEGUI::Window* dialog = nullptr;        // "DialogWindow/wDialog", moved under the GUI root
    bool dialogIsNotice = false;            // the dialog tells a failure instead of asking
};

} // namespace Tarvek
