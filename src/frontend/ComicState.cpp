/*
 * Shows the selected comic by building the windows of all its pages on entry, hidden, and then
 * revealing one at a time. Buttons, keys and the page timer all end in the same two steps: move
 * the index inside the Comic, then call showPage with the index it had before. On the last page,
 * reading on closes the screen. The paging paths do nothing while a fade runs or once closing is
 * set. The origin must be set before the screen closes, as it decides the next state and whether
 * menu music starts.
 */
#include "frontend/ComicState.h"

#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"
#include "core/Settings.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ComicLibrary.h"
#include "frontend/MainMenuState.h"
#include "frontend/TextManager.h"

#include <CEGUI/CEGUI.h>
#include <malloc.h>

namespace Tarvek
{

namespace
{
// Indexes into the buttons array, which has exactly three places; a new button needs a larger
// array too.
enum Button
{
    kBack,
    kForward,
    kClose
};

// The page window of a page layout: the layout's root when the page's name is the root's,
// else the root's child on the rest of the path ("Root/Page").
CEGUI::Window* pageWindowOf(CEGUI::Window* layout, const std::string& pageName)
{
    const size_t slash = pageName.find('/');
    if (slash == std::string::npos)
        return layout;
    // CEGUI's getChild takes a path with slashes, so the page window may lie several levels down.
    return layout->getChild(pageName.substr(slash + 1));
}
} // namespace

// While another state lies above, this screen lets go of everything.
Screen::Hooks ComicState::released()
{
    return Screen::hooksOf(this);
}

void ComicState::subscribe(const char* button, bool (ComicState::*handler)(const CEGUI::EventArgs&))
{
    rootWindow->getChild(button)->subscribeEvent(CEGUI::PushButton::EventClicked,
                                                 CEGUI::Event::Subscriber(handler, this));
}

void ComicState::enter()
{
    // Throws when no comic is selected, before any window has been made.
    comic = &services.comics->getCurrentComic();
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "Comic.layout");
    const std::string& language = services.texts->getLanguage();
    for (const ComicPage& page : comic->getPages())
    {
        PageWindows windows;
        windows.layout = Screen::readLayout(page.layout);
        windows.page = pageWindowOf(windows.layout, page.name);
        windows.page->hide();
        rootWindow->addChild(windows.layout);
        windows.picture = windows.page->getChild("Panel00");
        const std::string imageset = ComicLibrary::pictureImageset(comic->getName(), page.name, language);
        // Only an imageset for which this returns true is noted for release in exit(); others are
        // left loaded.
        if (Screen::requireImageset(imageset))
            loadedImagesets.push_back(imageset);
        // Set after the imageset is required, because CEGUI looks the image up by name.
        windows.picture->setProperty("Image", imageset + "/Image");
        // The balloons of all panels go into one flat list: panels with two balloons and one
        // balloon fill places 0, 1 and 2. languageChanged() walks the panels in the same order and
        // relies on this.
        for (const ComicPanel& panel : page.panels)
            for (const ComicBalloon& balloon : panel.balloons)
                windows.balloons.push_back(windows.page->getChild(balloon.name));
        pageWindows.push_back(std::move(windows));
    }
    buttons[kBack] = rootWindow->getChild("btnBack");
    buttons[kForward] = rootWindow->getChild("btnForward");
    buttons[kClose] = rootWindow->getChild("btnClose");
    subscribe("btnBack", &ComicState::onBack);
    subscribe("btnForward", &ComicState::onForward);
    subscribe("btnClose", &ComicState::onClose);

    // The library keeps the Comic between showings, so its index may still point at the page where
    // it was last closed.
    comic->reset();
    closing = false;
    // Old and new page are both 0 here; showPage hides first and shows second, so the page ends up
    // visible. It needs the page windows and buttons filled in above.
    showPage(0);
    languageChanged();
}

void ComicState::exit()
{
    MusicStream& music = services.sound->getMusic();
    music.stop();
    // Back in the level its own music starts again; the menus have theirs.
    if (origin != kFromLevel)
        Screen::playMenuMusic(services);
    pageWindows.clear();
    // Taken by reference, so the array itself is cleared and keeps no pointers to windows of this
    // showing.
    for (CEGUI::Window*& button : buttons)
        button = nullptr;
    comic = nullptr;
    // The root window is handed over before the loop below releases the imagesets that its
    // pictures use.
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
    // The pages' pictures are big and a comic is seldom shown again: they go with it, and
    // their memory goes back to the system, not only to the allocator's free lists.
    for (const std::string& imageset : loadedImagesets)
        Screen::releaseImageset(imageset);
    // Skipped when nothing was released, since there would be no picture memory to give back.
    if (!loadedImagesets.empty())
        ::malloc_trim(0);
    loadedImagesets.clear();
}

// The page index, the windows and the remaining page time are left alone, so the comic goes on
// from the same page after resume().
void ComicState::pause()
{
    Screen::pauseScreen(services, released());
}

void ComicState::resume()
{
    Screen::resumeScreen(services, released());
}

void ComicState::showPage(size_t from)
{
    // The caller has already moved the comic, so the old page is known only through the argument.
    pageWindows[from].page->hide();
    const size_t index = comic->getCurrentIndex();
    const ComicPage& page = comic->getCurrentPage();
    pageWindows[index].page->show();
    // The pages are siblings of the buttons under the root window, so the buttons are raised to
    // stay above the page's picture.
    for (CEGUI::Window* button : buttons)
        button->moveToFront();
    buttons[kBack]->setVisible(!comic->isFirstPage());
    buttons[kForward]->setVisible(!comic->isLastPage());
    buttons[kClose]->show();
    if (!page.music.empty())
    {
        MusicStream& music = services.sound->getMusic();
        music.stop();
        music.open(page.music);
        music.setVolume(services.settings->values.volume);
        music.play(true);
    }
    // A page that turns by itself shows no buttons.
    pageTimer = page.changeTime;
    // Must follow the visibility calls above, which would otherwise bring buttons back. Escape
    // still closes such a page.
    if (pageTimer > 0.0f)
        for (CEGUI::Window* button : buttons)
            button->hide();
    // The timer set above does not run down during this fade, because frameEnded() returns early
    // until it is over.
    services.fader->fadeIn(this, 0);
}

void ComicState::languageChanged()
{
    for (size_t index = 0; index < pageWindows.size(); ++index)
    {
        const ComicPage& page = comic->getPages()[index];
        // Counts across all panels of a page and restarts only with the next page, to match the
        // flat list built in enter().
        size_t balloon = 0;
        for (const ComicPanel& panel : page.panels)
            for (const ComicBalloon& text : panel.balloons)
                pageWindows[index].balloons[balloon++]->setText(
                    Screen::guiText(Screen::localText(services, text.textId.c_str())));
    }
    buttons[kBack]->setText(Screen::guiText(Screen::localText(services, "Comic_Back")));
    buttons[kForward]->setText(Screen::guiText(Screen::localText(services, "Comic_Forward")));
    buttons[kClose]->setText(Screen::guiText(Screen::localText(services, "Comic_Close")));
}

bool ComicState::onBack(const CEGUI::EventArgs&)
{
    if (!Screen::noFadeRunning(services) || closing || comic->isFirstPage())
        return true;
    // Read before the comic moves, since showPage() has to hide this page.
    const size_t from = comic->getCurrentIndex();
    comic->previousPage();
    showPage(from);
    return true;
}

bool ComicState::onForward(const CEGUI::EventArgs&)
{
    if (!Screen::noFadeRunning(services) || closing || comic->isLastPage())
        return true;
    const size_t from = comic->getCurrentIndex();
    comic->nextPage();
    showPage(from);
    return true;
}

bool ComicState::onClose(const CEGUI::EventArgs&)
{
    // A click closes even during a fade. The flag keeps a second click from removing another state
    // from the stack.
    if (!closing)
        close();
    return true;
}

void ComicState::close()
{
    // Set before the stack is touched, so input that still arrives cannot turn a page or close
    // again; enter() clears it.
    closing = true;
    GameStateManager& states = *services.stack;
    // After the game end the main menu replaces this state; from elsewhere, popping returns to the
    // state that opened the comic.
    if (origin == kFromGameEnd)
        states.changeState(services.mainMenu.get());
    else
        states.popState();
}

bool ComicState::keyPressed(const OIS::KeyEvent&)
{
    // Keys act on release, so a press does nothing here.
    return true;
}

bool ComicState::keyReleased(const OIS::KeyEvent& evt)
{
    if (!Screen::noFadeRunning(services) || closing)
        return true;
    if (evt.key == OIS::KC_ESCAPE)
        close();
    // Return and Space read on: a page that turns by itself shows no button to press.
    else if (evt.key == OIS::KC_RETURN || evt.key == OIS::KC_NUMPADENTER || evt.key == OIS::KC_SPACE)
        turnPageOrClose();
    return true;
}

bool ComicState::frameEnded(const Ogre::FrameEvent& evt)
{
    if (!Screen::noFadeRunning(services) || closing || pageTimer <= 0.0f)
        return true;
    // With 0.01 s left, a frame of 0.016 s brings the timer to -0.006 and turns the page. The
    // overshoot is not carried over, as showPage() loads the new page's own time, where 0 stops
    // the automatic turning.
    pageTimer -= evt.timeSinceLastFrame;
    if (pageTimer <= 0.0f)
        turnPageOrClose();
    return true;
}

void ComicState::turnPageOrClose()
{
    // The callers have already checked for a running fade and for closing. Closing here lets a
    // comic whose last page has a time end without input.
    if (comic->isLastPage())
    {
        close();
        return;
    }
    const size_t from = comic->getCurrentIndex();
    comic->nextPage();
    showPage(from);
}

} // namespace Tarvek
