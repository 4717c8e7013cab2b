/*
 * Runs the options screen, from loading its layout to saving the choices and fading out. enter()
 * finds the controls, subscribes the handlers and fills in the current values, with `filling` set
 * so that the list handlers ignore changes the code makes itself. Sliders write straight into the
 * shared settings, a rebind goes through KeyRebinder to the input manager, a language is saved and
 * loaded at once, and a resolution waits for the restart dialog. confirm() writes the bindings and
 * the remaining settings, then starts the fade whose end pops the state.
 */
#include "frontend/OptionsState.h"

#include "audio/MusicStream.h"
#include "audio/SoundLibrary.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/Settings.h"
#include "input/InputManager.h"
#include "states/Fader.h"
#include "states/GameStateManager.h"
#include "frontend/ProfileManager.h"

#include <CEGUI/CEGUI.h>
#include <OgreStringConverter.h>

#include <iostream>

namespace Tarvek
{

namespace
{
// The tag given to fadeOut(), which fadeFinished() gets back and checks before it pops the state.
const int kLeave = 1;
// Column ids, not positions: the cell lookups turn them into the present position with
// getColumnWithID().
const CEGUI::uint kActionColumn = 0;
const CEGUI::uint kKeyColumn = 1;

std::string realText(float value)
{
    return Ogre::StringConverter::toString(Ogre::Real(value), 6, 0, ' ');
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

// The position of a value on a bar from 0 to 1, and back.
float barPosition(float value, float min, float max)
{
    // For a range of 1 to 5 the value 3 gives (3 - 1) / (5 - 1) = 0.5. An empty or reversed range
    // gives 0 instead of a division by zero.
    return max > min ? (value - min) / (max - min) : 0.0f;
}

float barValue(float position, float min, float max)
{
    // With the same range, position 0.5 gives 4 * 0.5 + 1 = 3; positions 0 and 1 give the two
    // ends.
    return (max - min) * position + min;
}

// Fills a read-only combo box with texts, selecting the one at `selected` (none when -1).
void fillCombo(CEGUI::Combobox* box, const std::vector<std::string>& texts, int selected)
{
    box->resetList();
    // Each line carries its index as its id, which chosenIndex() reads back to find the entry in
    // the caller's vector.
    for (size_t i = 0; i < texts.size(); ++i)
        box->addItem(Screen::makeListLine(texts[i], static_cast<CEGUI::uint>(i)));
    // An index past the end is treated like -1: nothing is selected and the text is blank.
    if (selected >= 0 && static_cast<size_t>(selected) < texts.size())
    {
        CEGUI::ListboxItem* item = box->getListboxItemFromIndex(static_cast<size_t>(selected));
        box->setItemSelectState(item, true);
        box->setText(item->getText());
    }
    else
        box->setText("");
}

// The index of the chosen line of a combo box, or -1.
int chosenIndex(CEGUI::Combobox* box)
{
    CEGUI::ListboxItem* item = box->getSelectedItem();
    return item ? static_cast<int>(item->getID()) : -1;
}
} // namespace

// While another state lies above, this screen lets go of everything.
Screen::Hooks OptionsState::released()
{
    return Screen::hooksOf(this);
}

void OptionsState::subscribe(CEGUI::Window* window, const CEGUI::String& event,
                             bool (OptionsState::*handler)(const CEGUI::EventArgs&))
{
    // The subscription keeps a plain pointer to this screen, so the windows must not outlive it.
    window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this));
}

void OptionsState::enter()
{
    // Set before the handlers are subscribed and cleared as the last step, so that filling the
    // lists is not taken for the player's choice.
    filling = true;
    // confirm() leaves this true, and the same object may be entered again.
    leaving = false;
    waitingForKey = false;
    selectedRow = -1;
    rootWindow = Screen::enterScreen(services, Screen::hooksOf(this), "Options.layout");
    // Loaded before languageChanged() runs, because that also writes the dialog's texts.
    restartDialog.load("Dialog.layout", "wDialog", "wOptionsDialog");
    configWindow = rootWindow->getChild("ConfigWindow");
    message = configWindow->getChild("textMessage");
    message->hide();
    languageBox = static_cast<CEGUI::Combobox*>(configWindow->getChild("cbLanguage"));
    resolutionBox = static_cast<CEGUI::Combobox*>(configWindow->getChild("cbResolution"));
    keyList = static_cast<CEGUI::MultiColumnList*>(configWindow->getChild("listKeys"));
    sensitivityBar = static_cast<CEGUI::Scrollbar*>(configWindow->getChild("scrollMouseSensitivity"));
    volumeBar = static_cast<CEGUI::Scrollbar*>(configWindow->getChild("scrollVolume"));
    effectsBar = static_cast<CEGUI::Scrollbar*>(configWindow->getChild("scrollSFXVolume"));
    // The array index is the shadow level: 0 low, 1 medium, 2 high, as shadowLevel() returns it.
    shadowButtons[0] = static_cast<CEGUI::RadioButton*>(configWindow->getChild("rbLowShadow"));
    shadowButtons[1] = static_cast<CEGUI::RadioButton*>(configWindow->getChild("rbMediumShadow"));
    shadowButtons[2] = static_cast<CEGUI::RadioButton*>(configWindow->getChild("rbHighShadow"));

    subscribe(configWindow->getChild("btnDefault"), CEGUI::PushButton::EventClicked,
              &OptionsState::onConfirm);
    subscribe(languageBox, CEGUI::Combobox::EventListSelectionAccepted, &OptionsState::onLanguageAccepted);
    subscribe(resolutionBox, CEGUI::Combobox::EventListSelectionAccepted,
              &OptionsState::onResolutionAccepted);
    subscribe(keyList, CEGUI::MultiColumnList::EventSelectionChanged, &OptionsState::onKeyRowChosen);
    subscribe(sensitivityBar, CEGUI::Scrollbar::EventScrollPositionChanged,
              &OptionsState::onSensitivityMoved);
    subscribe(volumeBar, CEGUI::Scrollbar::EventScrollPositionChanged, &OptionsState::onVolumeMoved);
    subscribe(effectsBar, CEGUI::Scrollbar::EventScrollPositionChanged, &OptionsState::onEffectsVolumeMoved);
    for (CEGUI::RadioButton* button : shadowButtons)
        subscribe(button, CEGUI::Window::EventMouseButtonUp, &OptionsState::onShadowReleased);
    subscribe(restartDialog->getChild("btnOk"), CEGUI::PushButton::EventClicked, &OptionsState::onRestartOk);
    subscribe(restartDialog->getChild("btnCancel"), CEGUI::PushButton::EventClicked,
              &OptionsState::onRestartCancel);

    const ConfigValues& config = services.settings->values;
    languages = services.texts->getLanguages();
    resolutions = OptionsSettings::readResolutions(dataPath("/default/resolutions.xml"), videoModes);
    // The mode the screen was opened with. The resolution handler compares against it, and
    // cancelling the dialog goes back to it.
    currentMode = config.videoMode;
    const std::string& profileConfig = services.profiles->getConfigFile();
    // Without a profile file the rebinder is made with no bindings, so fillKeys() and confirm()
    // can use `keys` without a null check.
    keys = std::make_unique<KeyRebinder>(
        profileConfig.empty() ? std::vector<KeyBinding>() : OptionsSettings::readKeyBindings(profileConfig));

    // The bar runs the other way round: its start is the highest value. In a range of 1 to 5, the
    // value 4 lies at 0.75 and is shown at 0.25; onSensitivityMoved() turns it back the same way.
    // The slider handlers do not look at `filling`, so setting a position here may already write
    // the value back into the settings.
    sensitivityBar->setScrollPosition(
        1.0f - barPosition(config.mouseSensitivity, config.minMouseSensitivity, config.maxMouseSensitivity));
    volumeBar->setScrollPosition(barPosition(config.volume, config.minVolume, config.maxVolume));
    effectsBar->setScrollPosition(barPosition(config.SFXVolume, config.minSFXVolume, config.maxSFXVolume));
    shadowButtons[OptionsSettings::shadowLevel(config.levelLightsCastShadows, config.playerLightCastsShadows)]
        ->setSelected(true);

    // The columns must exist before fillKeys() puts cells into them.
    keyList->addColumn("", kActionColumn, CEGUI::UDim(0.65f, 0));
    keyList->addColumn("", kKeyColumn, CEGUI::UDim(0.25f, 0));
    fillKeys();
    // Runs after fillKeys(), since it goes through the rows made there. It also fills the language
    // and resolution boxes.
    languageChanged();
    filling = false;
}

void OptionsState::exit()
{
    // The dialog was loaded apart from rootWindow, so it is destroyed by a call of its own.
    restartDialog.destroy();
    keyRows.clear();
    keys.reset();
    languages.clear();
    resolutions.clear();
    // These point to children of rootWindow, so they are dropped before that window is given up.
    languageBox = resolutionBox = nullptr;
    keyList = nullptr;
    message = configWindow = nullptr;
    Screen::exitScreen(services, Screen::hooksOf(this), rootWindow);
    // Holds for one visit; languageChanged() chooses the restart dialog's message by it.
    overLevel = false;
}

void OptionsState::pause()
{
    Screen::pauseScreen(services, released());
}

void OptionsState::resume()
{
    Screen::resumeScreen(services, released());
}

void OptionsState::fillLanguages()
{
    std::vector<std::string> names;
    int selected = -1;
    for (const LanguageInfo& language : languages)
    {
        // The size before the name is added is the index that name will get. If no language
        // matches, -1 leaves the box blank.
        if (language.id == services.texts->getLanguage())
            selected = static_cast<int>(names.size());
        names.push_back(language.name);
    }
    fillCombo(languageBox, names, selected);
}

void OptionsState::fillResolutions()
{
    std::vector<std::string> texts;
    for (const ResolutionChoice& resolution : resolutions)
        texts.push_back(Screen::localText(services, resolution.textId.c_str()));
    const int current = OptionsSettings::resolutionIndex(resolutions, currentMode);
    fillCombo(resolutionBox, texts, current);
    // A mode the list does not offer (chosen by hand in "config.xml") is still shown as it runs.
    if (current < 0)
        resolutionBox->setText(Screen::guiText(currentMode));
}

// Fixed actions get no row, so a row number differs from a binding's index. With bindings 0 and 2
// customisable and 1 fixed, keyRows becomes {0, 2}, and row 1 stands for binding 2.
void OptionsState::fillKeys()
{
    keyList->resetList();
    keyRows.clear();
    const std::vector<KeyBinding>& bindings = keys->getBindings();
    for (size_t i = 0; i < bindings.size(); ++i)
    {
        if (!bindings[i].customizable)
            continue;
        const CEGUI::uint row = keyList->addRow();
        keyList->setItem(Screen::makeListLine(Screen::localText(services, bindings[i].textId.c_str()), row),
                         kActionColumn, row);
        keyList->setItem(Screen::makeListLine("", row), kKeyColumn, row);
        // Must come before showKeyName(), which finds the binding through this entry.
        keyRows.push_back(i);
        showKeyName(row);
    }
}

void OptionsState::showKeyName(size_t row)
{
    const KeyBinding& binding = keys->getBindings()[keyRows[row]];
    CEGUI::ListboxItem* cell = keyList->getItemAtGridReference(
        CEGUI::MCLGridRef(static_cast<CEGUI::uint>(row), keyList->getColumnWithID(kKeyColumn)));
    cell->setText(Screen::guiText(Screen::keyName(services, static_cast<OIS::KeyCode>(binding.key))));
    // The list does not notice a text changed directly on its item, so it has to be told to
    // update.
    keyList->handleUpdatedItemData();
}

// Ends a rebind, whether a key was taken or Escape gave it up. The caller restores the key cell,
// which still reads "-".
void OptionsState::endRebind()
{
    waitingForKey = false;
    selectedRow = -1;
    // Clearing the selection fires the event that onKeyRowChosen() handles; the flag makes it
    // return at once.
    filling = true;
    keyList->clearAllSelections();
    filling = false;
    keyList->enable();
}

void OptionsState::languageChanged()
{
    const TextManager& texts = *services.texts;
    auto setText = [this](const char* window, const char* id)
    { configWindow->getChild(window)->setText(Screen::guiText(Screen::localText(services, id))); };
    setText("btnDefault", "Ok");
    setText("rbLowShadow", "LowShadow");
    setText("rbMediumShadow", "MediumShadow");
    setText("rbHighShadow", "HighShadow");
    setText("textLanguage", "Options_Language");
    setText("textSensitivity", "Options_MouseSensitivity");
    setText("textVolume", "Options_Volume");
    setText("textSFXVolume", "Options_SFXVolume");
    setText("textResolution", "Options_Resolution");
    setText("textControls", "Options_Controls");
    setText("textShadowQuality", "Options_ShadowQuality");
    Screen::showPicture(rootWindow->getChild("imgTitle"), texts.getPictureImage("Options"), Screen::kCentred);
    Screen::showPicture(configWindow->getChild("imgTitle"), texts.getPictureImage("Configuration"),
                        Screen::kCentred);
    Screen::showPicture(rootWindow->getChild("imgLeftBar"), guiImageName("TarvekExtrasInterface", "LeftBar"),
                        Screen::kKeepPlace);
    Screen::showPicture(rootWindow->getChild("imgRightBar"),
                        guiImageName("TarvekExtrasInterface", "RightBar"), 1.0f);

    // The lists follow the language too; a rebind under way keeps its "-".
    const bool wasFilling = filling;
    filling = true;
    keyList->getHeaderSegmentForColumn(kActionColumn)
        .setText(Screen::guiText(Screen::localText(services, "Options_Action")));
    keyList->getHeaderSegmentForColumn(kKeyColumn)
        .setText(Screen::guiText(Screen::localText(services, "Options_Key")));
    // Just the action column is rewritten; the key column is left alone.
    for (size_t row = 0; row < keyRows.size(); ++row)
    {
        CEGUI::ListboxItem* action = keyList->getItemAtGridReference(
            CEGUI::MCLGridRef(static_cast<CEGUI::uint>(row), keyList->getColumnWithID(kActionColumn)));
        action->setText(
            Screen::guiText(Screen::localText(services, keys->getBindings()[keyRows[row]].textId.c_str())));
    }
    keyList->handleUpdatedItemData();
    fillLanguages();
    fillResolutions();
    filling = wasFilling;

    restartDialog->getChild("btnOk")->setText(Screen::guiText(Screen::localText(services, "Ok")));
    restartDialog->getChild("btnCancel")->setText(Screen::guiText(Screen::localText(services, "Cancel")));
    restartDialog->getChild("textMessage")
        ->setText(Screen::guiText(Screen::localText(services, overLevel ? "Options_ResolutionLeavesLevel"
                                                                        : "Options_ResolutionRestarts")));
    Screen::showPicture(restartDialog->getChild("imgTitle"), texts.getPictureImage("Options"),
                        Screen::kCentred);
}

bool OptionsState::onLanguageAccepted(const CEGUI::EventArgs&)
{
    const int index = chosenIndex(languageBox);
    // Choosing the language already in use writes nothing and loads nothing.
    if (filling || index < 0 || languages[index].id == services.texts->getLanguage())
        return true;
    const std::string id = languages[index].id;
    try
    {
        // The file is written first: if that throws, the old language stays loaded and in the
        // settings, and the message says why.
        OptionsSettings::writeConfigKeys(configFilePath(), {{"language", id}});
        services.texts->loadLanguage(id);
        services.settings->values.language = id;
    }
    catch (const GameError& error)
    {
        message->setText(Screen::guiText(error.what()));
        message->show();
    }
    return true;
}

bool OptionsState::onResolutionAccepted(const CEGUI::EventArgs&)
{
    const int index = chosenIndex(resolutionBox);
    if (filling || index < 0 || resolutions[index].modeId == currentMode)
        return true;
    // Nothing is saved yet. The mode waits here until onRestartOk() writes it, and a cancel leaves
    // the file alone.
    chosenMode = resolutions[index].modeId;
    restartDialog.setShown(true);
    return true;
}

bool OptionsState::onRestartOk(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    restartDialog.setShown(false);
    try
    {
        // The mode that works stays in the file: if the new one cannot open, the next start
        // goes back to it.
        OptionsSettings::writeConfigKeys(configFilePath(),
                                         {{"video_mode", chosenMode}, {"previous_video_mode", currentMode}});
    }
    catch (const GameError& error)
    {
        message->setText(Screen::guiText(error.what()));
        message->show();
        // The same path as a cancel: the box returns to the current mode while the error message
        // stays visible.
        return onRestartCancel(CEGUI::EventArgs());
    }
    // Saves the bindings and the other settings too, which the restart would otherwise lose.
    confirm();
    services.stack->requestRestart();
    return true;
}

bool OptionsState::onRestartCancel(const CEGUI::EventArgs&)
{
    restartDialog.setShown(false);
    // The box still shows the refused mode, so it is filled again with the current one selected.
    // The flag keeps the selection handler from acting on this.
    filling = true;
    fillResolutions();
    filling = false;
    return true;
}

bool OptionsState::onKeyRowChosen(const CEGUI::EventArgs&)
{
    // Ignores selection changes made by the code itself, and further ones while a row already
    // waits for its key.
    if (filling || waitingForKey)
        return true;
    CEGUI::ListboxItem* item = keyList->getFirstSelectedItem();
    if (!item)
        return true;
    selectedRow = static_cast<int>(keyList->getItemRowIndex(item));
    // From here keyPressed() takes the next key for this row instead of reading Escape as leaving
    // the screen.
    waitingForKey = true;
    keyList
        ->getItemAtGridReference(
            CEGUI::MCLGridRef(static_cast<CEGUI::uint>(selectedRow), keyList->getColumnWithID(kKeyColumn)))
        ->setText("-");
    keyList->handleUpdatedItemData();
    // Keeps the player from choosing another row during the wait; endRebind() enables the list
    // again.
    keyList->disable();
    return true;
}

bool OptionsState::keyPressed(const OIS::KeyEvent& evt)
{
    // Keys are ignored during a fade, after confirm() has begun to leave, and under the restart
    // dialog.
    if (!Screen::noFadeRunning(services) || leaving || restartDialog->isVisible())
        return true;
    if (!waitingForKey)
    {
        if (evt.key == OIS::KC_ESCAPE)
            confirm();
        return true;
    }
    // Valid here because onKeyRowChosen() sets selectedRow before it sets waitingForKey.
    const size_t row = static_cast<size_t>(selectedRow);
    if (evt.key == OIS::KC_ESCAPE)
    {
        // Escape gives up the rebind: the row keeps its key.
        showKeyName(row);
        endRebind();
        return true;
    }
    // bind() would refuse such a key as well, but with an empty result the rebind would then end.
    // Returning here leaves the row waiting for another key.
    for (const KeyBinding& binding : keys->getBindings())
        if (!binding.customizable && binding.key == evt.key)
            return true; // a fixed action's key: keep waiting
    InputManager& input = *services.input;
    // A swap returns both bindings, and each is passed on so that the new keys work at once. The
    // profile's file is not written until confirm(). Pressing the row's own key returns nothing to
    // pass on.
    for (size_t changed : keys->bind(keyRows[row], evt.key))
    {
        const KeyBinding& binding = keys->getBindings()[changed];
        input.setKeyForAction(binding.action, binding.key);
    }
    // All rows are written again, because a swap alters a second row and the waiting row still
    // shows "-".
    for (size_t other = 0; other < keyRows.size(); ++other)
        showKeyName(other);
    endRebind();
    return true;
}

bool OptionsState::keyReleased(const OIS::KeyEvent&)
{
    return true;
}

bool OptionsState::onSensitivityMoved(const CEGUI::EventArgs&)
{
    ConfigValues& config = services.settings->values;
    // Goes into the shared settings at once; confirm() later writes it to the file.
    config.mouseSensitivity = barValue(1.0f - sensitivityBar->getScrollPosition(), config.minMouseSensitivity,
                                       config.maxMouseSensitivity);
    return true;
}

bool OptionsState::onVolumeMoved(const CEGUI::EventArgs&)
{
    ConfigValues& config = services.settings->values;
    config.volume = barValue(volumeBar->getScrollPosition(), config.minVolume, config.maxVolume);
    // Applied while the bar moves, so the player hears the new volume straight away.
    services.sound->getMusic().setVolume(config.volume);
    return true;
}

bool OptionsState::onEffectsVolumeMoved(const CEGUI::EventArgs&)
{
    ConfigValues& config = services.settings->values;
    config.SFXVolume = barValue(effectsBar->getScrollPosition(), config.minSFXVolume, config.maxSFXVolume);
    services.sound->setEffectsVolume(config.SFXVolume);
    return true;
}

bool OptionsState::onShadowReleased(const CEGUI::EventArgs&)
{
    // Just the click sound: the chosen button is read in confirm().
    Screen::playClick(services);
    return true;
}

bool OptionsState::onConfirm(const CEGUI::EventArgs&)
{
    Screen::playClick(services);
    // Ignored while a row waits for its key, and once the screen is leaving, so a second click
    // starts no second fade.
    if (!waitingForKey && !leaving)
        confirm();
    return true;
}

// Writes the bindings into the profile and the rest into "config.xml" (each file whole or not
// at all), then leaves. A write that fails keeps the screen open and says why.
void OptionsState::confirm()
{
    ConfigValues& config = services.settings->values;
    // Medium is also the result when none of the buttons is selected.
    int level = 1;
    if (shadowButtons[0]->isSelected())
        level = 0;
    else if (shadowButtons[2]->isSelected())
        level = 2;
    const auto [levelLights, playerLight] = OptionsSettings::shadowFlags(level);
    try
    {
        const std::string& profileConfig = services.profiles->getConfigFile();
        // Without a profile there is no file for the bindings, and the general settings are still
        // saved.
        if (!profileConfig.empty())
            InputManager::writeKeyCodes(profileConfig, keys->customKeys());
        OptionsSettings::writeConfigKeys(configFilePath(),
                                         {{"level_lights_cast_shadows", boolText(levelLights)},
                                          {"player_light_casts_shadows", boolText(playerLight)},
                                          {"mouse_sensitivity", realText(config.mouseSensitivity)},
                                          {"volume", realText(config.volume)},
                                          {"SFX_volume", realText(config.SFXVolume)}});
    }
    catch (const GameError& error)
    {
        message->setText(Screen::guiText(error.what()));
        message->show();
        return;
    }
    // The shadow flags enter the running settings after both writes have succeeded. On a failure
    // they keep their old values, whereas the slider values are already there.
    config.levelLightsCastShadows = levelLights;
    config.playerLightCastsShadows = playerLight;
    // Blocks keys and the Ok button until fadeFinished() takes the screen off the stack.
    leaving = true;
    services.fader->fadeOut(this, kLeave);
}

void OptionsState::fadeFinished(int tag)
{
    if (tag == kLeave)
        services.stack->popState();
}

} // namespace Tarvek
