// What the screens use for the whole run of the game: the screen stack, the fader, texts,
// input, sound, profiles, the campaign, the comics, the link to the in-game state and the
// settings, and the screens themselves (a screen moves on to another through them). Game owns
// one, fills each entry as it makes the service (the screens are made before the services) and
// hands it to every screen it makes; a test fills what its screens use. Asking for an entry
// that was never filled throws a GameError naming it, so a missing service fails loudly.
#pragma once
#include "core/Error.h"

#include <string>

namespace Tarvek
{

class ComicLibrary;
class ComicState;
class DemoEndState;
class Fader;
class GameEndState;
class GameStateManager;
class IngameLink;
class InputManager;
class IntroState;
class LoadState;
class MainMenuState;
class Map;
class MapState;
class MissionAccomplishedState;
class MissionFailedState;
class OptionsState;
class PauseState;
class ProfileManager;
class ProfileState;
class SaveState;
class Settings;
class SoundLibrary;
class SoundManager;
class TextManager;

// One entry of the services: a pointer the owner sets, read through * and -> only while set.
template <class T> class ServiceSlot
{
public:
    explicit ServiceSlot(const char* name) : name(name) {}
    ServiceSlot& operator=(T* service)
    {
        this->service = service;
        return *this;
    }
    T* get() const
    {
        if (!service)
            throw GameError(std::string("The ") + name + " is not set up");
        return service;
    }
    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    bool isSet() const { return service != nullptr; }

private:
    const char* name;
    T* service = nullptr;
};

struct Services
{
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServiceSlot<GameStateManager> stack{"screen stack"};
    ServiceSlot<Fader> fader{"fader"};
    ServiceSlot<TextManager> texts{"text manager"};
    ServiceSlot<InputManager> input{"input manager"};
    ServiceSlot<SoundLibrary> sound{"sound library"};
    ServiceSlot<SoundManager> sounds{"sound catalogue"};
    ServiceSlot<ProfileManager> profiles{"profile manager"};
    ServiceSlot<Map> campaign{"campaign map"};
    ServiceSlot<ComicLibrary> comics{"comic library"};
    ServiceSlot<IngameLink> ingame{"in-game link"};
    ServiceSlot<Settings> settings{"settings"};

    ServiceSlot<IntroState> intro{"intro screen"};
    ServiceSlot<ProfileState> profile{"profile screen"};
    ServiceSlot<MainMenuState> mainMenu{"main menu"};
    ServiceSlot<LoadState> load{"load screen"};
    ServiceSlot<SaveState> save{"save screen"};
    ServiceSlot<OptionsState> options{"options screen"};
    ServiceSlot<DemoEndState> demoEnd{"demo end screen"};
    ServiceSlot<MapState> map{"map screen"};
    ServiceSlot<ComicState> comic{"comic screen"};
    ServiceSlot<PauseState> pause{"pause screen"};
    ServiceSlot<MissionFailedState> failed{"mission failed screen"};
    ServiceSlot<MissionAccomplishedState> accomplished{"mission accomplished screen"};
    ServiceSlot<GameEndState> gameEnd{"game end screen"};
};

} // namespace Tarvek
