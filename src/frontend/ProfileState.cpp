/*
 * Runs the screen where the player picks, makes or deletes a profile before the main menu. enter
 * builds the windows from layouts and ties their events to handlers; button handlers and
 * keyPressed then meet in create, remove and choose, which work through the profile manager. The
 * name window and the dialog each disable selectWindow while open, and whatever closes them
 * enables it again. One dialog serves both as delete question and as failure notice, told apart by
 * dialogIsNotice. The screen is left for the main menu only after setCurrentProfile has succeeded,
 * at once for a new profile and after a fade for a listed one.
 */
#include "frontend/ProfileState.h"

#include "core/Error.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/MainMenuState.h"
#include "frontend/ProfileManager.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Tarvek
{

namespace
{
// Tag given to fadeOut and handed back to fadeFinished; the opening fadeIn uses 0, so its end
// changes nothing.
const int kToMainMenu = 1;

using Screen::detachToRoot;
using Screen::guiText;
using Screen::kCentred;
using Screen::kKeepPlace;
using Screen::playClick;
using Screen::utf8Text;

CEGUI::GUIContext& gui()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext();
}

} // namespace

Screen::Hooks ProfileState::released()
{
    return Screen::Hooks{this, this};
}

// The subscription keeps a bare pointer to this object, so the windows must not outlive it; exit
// destroys them.
void ProfileState::subscribe(CEGUI::Window* window, const char* event,
                             bool (ProfileState::*handler)(const CEGUI::EventArgs&))
{
    window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this));
}

// Order matters: the profiles list is read before fillList shows it, and languageChanged runs only
// once every window it touches has been fetched. It is called directly because the first texts and
// pictures are set there too.
void ProfileState::enter()
{
    Screen::setInputListeners(services, this, this);
    Screen::addLanguageListener(services, this);
    services.profiles->loadProfileList();
    Screen::setMenuCursorAndFont();

    Screen::requireImageset("TarvekMenuBackground");
    background = Screen::loadLayout("MenuBackground.layout");
    background->moveToBack();
    profileWindow = Screen::loadLayout("Profile.layout");
    newWindow = detachToRoot(profileWindow, "wNew");
    // The root of this layout is kept only so that exit can destroy it; all other code works on
    // its wDialog child.
    dialogLayout = Screen::readLayout("Dialog.layout");
    dialog = detachToRoot(dialogLayout, "wDialog");

    selectWindow = profileWindow->getChild("Select");
    names = static_cast<CEGUI::Listbox*>(selectWindow->getChild("listNames"));
    nameField = newWindow->getChild("edName");
    const CEGUI::String& clicked = CEGUI::PushButton::EventClicked;
    subscribe(selectWindow->getChild("btnLoad"), clicked.c_str(), &ProfileState::onLoad);
    subscribe(names, CEGUI::Window::EventMouseDoubleClick.c_str(), &ProfileState::onLoad);
    subscribe(selectWindow->getChild("btnNew"), clicked.c_str(), &ProfileState::onNew);
    subscribe(selectWindow->getChild("btnDelete"), clicked.c_str(), &ProfileState::onDelete);
    subscribe(newWindow->getChild("btnOk"), clicked.c_str(), &ProfileState::onNewOk);
    subscribe(newWindow->getChild("btnCancel"), clicked.c_str(), &ProfileState::onNewCancel);
    subscribe(dialog->getChild("btnOk"), clicked.c_str(), &ProfileState::onDialogOk);
    subscribe(dialog->getChild("btnCancel"), clicked.c_str(), &ProfileState::onDialogCancel);
    fillList();

    languageChanged();
    Screen::addFrameListener(this);
    services.fader->fadeIn(this, 0);
}

CEGUI::ListboxTextItem* ProfileState::addName(const std::string& name)
{
    return Screen::addListLine(names, name);
}

// Preselects the stored current profile so that Load works at once after a restart. When no
// profile is marked, nothing is selected here, and Load and Delete do nothing until the player
// picks a line.
void ProfileState::fillList()
{
    ProfileManager& profiles = *services.profiles;
    for (const std::string& name : profiles.getNames())
    {
        CEGUI::ListboxTextItem* item = addName(name);
        if (profiles.isStoredCurrent(name))
            names->setItemSelectState(item, true);
    }
}

void ProfileState::exit()
{
    Screen::setInputListeners(services, nullptr, nullptr);
    Screen::removeLanguageListener(services, this);
    // A modal window takes the input of its whole GUI context, so the state is given up before the
    // window is destroyed. The call has no effect on a window that is not modal.
    newWindow->setModalState(false);
    dialog->setModalState(false);
    Screen::destroyWindow(dialog);
    Screen::destroyWindow(dialogLayout);
    Screen::destroyWindow(newWindow);
    Screen::destroyWindow(profileWindow);
    Screen::destroyWindow(background);
    // These three point to children of windows destroyed above, so they are cleared and not
    // destroyed themselves.
    selectWindow = nullptr;
    names = nullptr;
    nameField = nullptr;
    Screen::removeFrameListener(this);
}

void ProfileState::pause()
{
    Screen::pauseScreen(services, released());
}

void ProfileState::resume()
{
    Screen::resumeScreen(services, released());
}

void ProfileState::languageChanged()
{
    selectWindow->getChild("btnLoad")->setText(Screen::guiText(services.texts->getText("Profile_Load")));
    selectWindow->getChild("btnNew")->setText(Screen::guiText(services.texts->getText("Profile_New")));
    selectWindow->getChild("btnDelete")->setText(Screen::guiText(services.texts->getText("Profile_Delete")));
    newWindow->getChild("btnOk")->setText(Screen::guiText(services.texts->getText("Ok")));
    newWindow->getChild("btnCancel")->setText(Screen::guiText(services.texts->getText("Cancel")));
    newWindow->getChild("textMessage")
        ->setText(Screen::guiText(services.texts->getText("Profile_MessageNew")));
    dialog->getChild("btnOk")->setText(Screen::guiText(services.texts->getText("Ok")));
    dialog->getChild("btnCancel")->setText(Screen::guiText(services.texts->getText("Cancel")));
    dialog->getChild("textMessage")
        ->setText(Screen::guiText(services.texts->getText("Profile_DeleteMessage")));

    // Word pictures of the current language, centred; the left bar keeps its place from the
    // layout, the right one ends at the screen's edge.
    const TextManager& texts = *services.texts;
    Screen::showPicture(profileWindow->getChild("imgTitle"), texts.getPictureImage("Profiles"), kCentred);
    Screen::showPicture(selectWindow->getChild("imgSelect"), texts.getPictureImage("SelectYourProfile"),
                        kCentred);
    Screen::showPicture(selectWindow->getChild("imgNewProfile"), texts.getPictureImage("NewProfile"),
                        kCentred);
    Screen::showPicture(dialog->getChild("imgTitle"), texts.getPictureImage("DeleteProfile"), kCentred);
    Screen::showPicture(profileWindow->getChild("imgLeftBar"),
                        guiImageName("TarvekExtrasInterface", "LeftBar"), kKeepPlace);
    Screen::showPicture(profileWindow->getChild("imgRightBar"),
                        guiImageName("TarvekExtrasInterface", "RightBar"), 1.0f);
}

bool ProfileState::onLoad(const CEGUI::EventArgs&)
{
    playClick(services);
    if (CEGUI::ListboxItem* item = names->getFirstSelectedItem())
        choose(utf8Text(item->getText()), true);
    return true;
}

// Makes the profile current first and leaves the screen only if that worked; false means the
// screen stays, with the notice open. Without a fade changeState is called right here, so callers
// must not touch a window after a true result.
bool ProfileState::choose(const std::string& name, bool fade)
{
    // Without a current profile every later save would fail: the player stays here and reads
    // why (the profiles list may not be writable).
    ProfileManager& profiles = *services.profiles;
    if (!profiles.setCurrentProfile(name))
    {
        tellFailure(profiles.getMessage());
        return false;
    }
    if (fade)
        services.fader->fadeOut(this, kToMainMenu);
    else
        services.stack->changeState(services.mainMenu.get());
    return true;
}

// Turns the delete dialog into a notice with OK alone. The flag is essential: the failed profile
// may still be selected in the list, and without it OK would run remove and delete that profile.
void ProfileState::tellFailure(const std::string& why)
{
    selectWindow->disable();
    dialogIsNotice = true;
    dialog->getChild("imgTitle")->hide();
    dialog->getChild("btnCancel")->hide();
    dialog->getChild("textMessage")
        ->setText(Screen::guiText(services.texts->getText("Profile_SwitchFailed") + "\n" + why));
    dialog->show();
    dialog->setModalState(true);
}

bool ProfileState::onNew(const CEGUI::EventArgs&)
{
    playClick(services);
    nameField->setText("");
    // A failed create may have left its reason in this text, so the prompt is put back at each
    // opening.
    newWindow->getChild("textMessage")
        ->setText(Screen::guiText(services.texts->getText("Profile_MessageNew")));
    selectWindow->disable();
    selectWindow->getChild("imgSelect")->hide();
    selectWindow->getChild("imgNewProfile")->show();
    newWindow->show();
    newWindow->setModalState(true);
    nameField->activate();
    return true;
}

// Only asks; the deletion happens in remove after OK. The title, Cancel button and text are set
// again because tellFailure may have hidden or replaced them.
bool ProfileState::onDelete(const CEGUI::EventArgs&)
{
    playClick(services);
    if (names->getFirstSelectedItem())
    {
        selectWindow->disable();
        dialogIsNotice = false;
        dialog->getChild("imgTitle")->show();
        dialog->getChild("btnCancel")->show();
        dialog->getChild("textMessage")
            ->setText(Screen::guiText(services.texts->getText("Profile_DeleteMessage")));
        dialog->show();
        dialog->setModalState(true);
    }
    return true;
}

bool ProfileState::onNewOk(const CEGUI::EventArgs&)
{
    playClick(services);
    create();
    return true;
}

bool ProfileState::onNewCancel(const CEGUI::EventArgs&)
{
    playClick(services);
    closeNewWindow();
    return true;
}

bool ProfileState::onDialogOk(const CEGUI::EventArgs&)
{
    playClick(services);
    if (dialogIsNotice)
        closeDialog();
    else
        remove();
    return true;
}

bool ProfileState::onDialogCancel(const CEGUI::EventArgs&)
{
    playClick(services);
    closeDialog();
    return true;
}

void ProfileState::closeNewWindow()
{
    selectWindow->enable();
    selectWindow->getChild("imgNewProfile")->hide();
    selectWindow->getChild("imgSelect")->show();
    newWindow->setModalState(false);
    newWindow->hide();
}

// Leaves dialogIsNotice as it is, since both places that open the dialog set it first.
void ProfileState::closeDialog()
{
    selectWindow->enable();
    dialog->setModalState(false);
    dialog->hide();
}

bool ProfileState::create()
{
    // The typed name is shown text only: the profile's folder is always "profile<i>".
    const std::string name = utf8Text(nameField->getText());
    // An empty name leaves the window open and its message unchanged.
    if (name.empty())
        return false;
    ProfileManager& profiles = *services.profiles;
    if (!profiles.createProfile(name))
    {
        // The window stays open with the typed name and says why.
        const bool taken = std::find(profiles.getNames().begin(), profiles.getNames().end(), name) !=
                           profiles.getNames().end();
        // createProfile returns false both for a taken name and for a failed write, so the name is
        // looked up in the list to choose between the fixed text and the manager's message.
        newWindow->getChild("textMessage")
            ->setText(Screen::guiText(taken ? services.texts->getText("Profile_NameTaken")
                                            : profiles.getMessage()));
        return false;
    }
    addName(name);
    // Must come before choose, which may leave the screen or open the failure notice. Closing
    // afterwards would touch windows already destroyed, or enable selectWindow again beneath the
    // open notice.
    closeNewWindow();
    return choose(name, false);
}

// The line is removed only when deleteProfile returns true, so a refused profile stays listed. The
// dialog closes either way.
void ProfileState::remove()
{
    if (CEGUI::ListboxItem* item = names->getFirstSelectedItem())
        if (services.profiles->deleteProfile(utf8Text(item->getText())))
            names->removeItem(item);
    closeDialog();
}

// Escape and Enter act on the open window first; Escape asks to quit only when neither is open,
// and Enter then does nothing. Every path returns true, which lets OIS go on delivering buffered
// events.
bool ProfileState::keyPressed(const OIS::KeyEvent& evt)
{
    // Keys are swallowed during a fade, so that Escape, for instance, cannot ask to quit while the
    // screen is already fading to the main menu.
    if (!Screen::noFadeRunning(services))
        return true;
    if (evt.key == OIS::KC_ESCAPE)
    {
        if (newWindow->isVisible())
            closeNewWindow();
        else if (dialog->isVisible())
            closeDialog();
        else
            services.stack->requestQuit();
        return true;
    }
    if (evt.key == OIS::KC_RETURN || evt.key == OIS::KC_NUMPADENTER)
    {
        if (newWindow->isVisible())
            create(); // may leave this screen: no window is touched after it
        else if (dialog->isVisible() && dialogIsNotice)
            closeDialog();
        else if (dialog->isVisible())
            remove();
        return true;
    }
    // Typing reaches the name field: the character, then the key. Keys without a character
    // go too, so that Backspace, Delete and the arrows edit the name.
    if (evt.text >= 32 && evt.text != 127)
        gui().injectChar(evt.text);
    // OIS and CEGUI number keys by the same scan codes, so a cast is enough. A Backspace arriving
    // with text 8 fails the test for 32 above and is sent only as a key.
    gui().injectKeyDown(static_cast<CEGUI::Key::Scan>(evt.key));
    return true;
}

bool ProfileState::keyReleased(const OIS::KeyEvent& evt)
{
    return true;
}

// Completes what choose began with fadeOut: the profile is already current by now, and only the
// change of state was waiting.
void ProfileState::fadeFinished(int tag)
{
    if (tag == kToMainMenu)
        services.stack->changeState(services.mainMenu.get());
}

} // namespace Tarvek
