// The main menu, shown once a profile is chosen: Continue (or New for a profile without
// saves), Load, Options, Credits, Exit with its question, and the "buy" button. Continue shows
// the loading picture first and acts two frames later, so that the picture is on screen while
// a level loads. One instance, owned by Game.
#pragma once
#include "frontend/ScreenCommon.h"

namespace CEGUI
{
class EventArgs;
}

namespace Tarvek
{

class MainMenuState : public GameState,
                      public ScreenMouseListener,
                      public OIS::KeyListener,
                      public LanguageListener,
                      public IFaderUser,
                      public ScreenFrameListener
{
public:
    explicit MainMenuState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "MainMenuState"; }

    // Escape opens the exit question, or closes it when it is open; ignored while a fade runs.
    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    // Tags: kToOptions, kToLoad, kToCredits; any other does nothing.
    void fadeFinished(int tag) override;
    // Runs a requested Continue on the second frame after the click, else advances the fader.
    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    const Services& services;
    enum FadeTag
    {
        kToOptions = 2,
        kToLoad = 5,
        kToCredits = 6
    };

    Screen::Hooks released();
    void subscribe(CEGUI::Window* window, bool (MainMenuState::*handler)(const CEGUI::EventArgs&));
    void showMenuButton(CEGUI::Window* button, const std::string& stem);
    // A picture of the current language's imageset.
    void showPicture(CEGUI::Window* window, const std::string& picture, float endFraction);
    // The dialog asks whether to end the game, or whether a finished campaign starts over.
    enum class Question
    {
        Exit,
        NewGame
    };
    void setDialogShown(bool shown, Question question = Question::Exit);
    void tellQuestion();
    // True when Continue goes on from the newest save: there is one, and the campaign is not
    // finished or the save was made after the finish.
    bool continuesFromSave() const;
    void setLoadingShown(bool shown);
    // Starts the newest save of the profile, or opens the mission map for a new campaign and
    // for an autosave; a finished campaign with no later save asks whether to start over. A
    // save that cannot be read keeps the menu, which says why.
    void continueGame();

    bool onContinue(const CEGUI::EventArgs&);
    bool onLoad(const CEGUI::EventArgs&);
    bool onOptions(const CEGUI::EventArgs&);
    bool onCredits(const CEGUI::EventArgs&);
    bool onExit(const CEGUI::EventArgs&);
    bool onBuyNow(const CEGUI::EventArgs&);
    bool onDialogOk(const CEGUI::EventArgs&);
    bool onDialogCancel(const CEGUI::EventArgs&);

    CEGUI::Window* background = nullptr; // "MenuBackgroundWindow"
    CEGUI::Window* mainWindow = nullptr; // "MainWindow"
    CEGUI::Window* message = nullptr;    // "MainWindow/textMessage": why Continue failed
    Screen::ModalWindow dialog;          // "DialogWindow/wDialog", moved under the GUI root
    Question question = Question::Exit;  // what the dialog asks
    Screen::ModalWindow loading;         // "LoadingWindow/wLoading", moved under the GUI root
    Screen::SecondFrameAction continueRequest;
};

} // namespace Tarvek
