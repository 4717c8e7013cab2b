// The options screen: language (switched at once), video mode (confirmed, then the game starts
// again in it), mouse sensitivity and the two volumes (heard at once), shadow quality, and the
// key bindings of the customisable actions. The confirm button (or Escape) writes "config.xml"
// and the profile's bindings and goes back to the screen below.
// One instance, owned by Game.
#pragma once
#include "frontend/OptionsSettings.h"
#include "frontend/ScreenCommon.h"
#include "frontend/TextManager.h"

#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Combobox;
class EventArgs;
class MultiColumnList;
class RadioButton;
class Scrollbar;
} // namespace CEGUI

namespace Tarvek
{

class OptionsState : public GameState,
                     public ScreenMouseListener,
                     public OIS::KeyListener,
                     public LanguageListener,
                     public IFaderUser,
                     public ScreenFrameListener
{
public:
    explicit OptionsState(const Services& services)
        : ScreenMouseListener(services.fader), ScreenFrameListener(services.fader), services(services)
    {
    }

    void enter() override;
    void exit() override;
    void pause() override;
    void resume() override;
    const char* stateName() const override { return "OptionsState"; }

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    void languageChanged() override;
    void fadeFinished(int tag) override;

    // The pause screen opens this screen over a running level: a new video mode then warns that
    // the level will be left.
    void setOverLevel(bool overLevel) { this->overLevel = overLevel; }
    // The video modes the render system can show, handed by the game once its window is open.
    void setVideoModes(std::vector<std::string> modes) { videoModes = std::move(modes); }

private:
    const Services& services;
    Screen::Hooks released();
    void subscribe(CEGUI::Window* window, const CEGUI::String& event,
                   bool (OptionsState::*handler)(const CEGUI::EventArgs&));

    void fillLanguages();
    void fillResolutions();
    void fillKeys();
    void showKeyName(size_t row);
    void endRebind();
    void confirm();

    bool onConfirm(const CEGUI::EventArgs&);
    bool onLanguageAccepted(const CEGUI::EventArgs&);
    bool onResolutionAccepted(const CEGUI::EventArgs&);
    bool onKeyRowChosen(const CEGUI::EventArgs&);
    bool onSensitivityMoved(const CEGUI::EventArgs&);
    bool onVolumeMoved(const CEGUI::EventArgs&);
    bool onEffectsVolumeMoved(const CEGUI::EventArgs&);
    bool onShadowReleased(const CEGUI::EventArgs&);
    bool onRestartOk(const CEGUI::EventArgs&);
    bool onRestartCancel(const CEGUI::EventArgs&);

    CEGUI::Window* rootWindow = nullptr;
    CEGUI::Window* configWindow = nullptr;
    CEGUI::Window* message = nullptr;
    CEGUI::Combobox* languageBox = nullptr;
    CEGUI::Combobox* resolutionBox = nullptr;
    CEGUI::MultiColumnList* keyList = nullptr;
    CEGUI::Scrollbar* sensitivityBar = nullptr;
    CEGUI::Scrollbar* volumeBar = nullptr;
    CEGUI::Scrollbar* effectsBar = nullptr;
    CEGUI::RadioButton* shadowButtons[3] = {};
    Screen::ModalWindow restartDialog;

    std::vector<std::string> videoModes;
    std::vector<LanguageInfo> languages;
    std::vector<ResolutionChoice> resolutions;
    // The mode the game runs in, and the one the restart question is about.
    std::string currentMode;
    std::string chosenMode;
    std::unique_ptr<KeyRebinder> keys;
    // The key list's rows: the index of each row's entry in the bindings.
    std::vector<size_t> keyRows;
    bool waitingForKey = false;
    int selectedRow = -1;
    // Set while the screen fills its widgets, whose selection events it then ignores.
    bool filling = false;
    bool overLevel = false;
    bool leaving = false;
};

} // namespace Tarvek
