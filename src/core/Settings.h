// The player's settings as the running game uses them: read from "config.xml" at start-up
// (app/Config.h), changed by the options screen, read by every layer through Settings.
// Game owns the one Settings instance for the whole run.
#pragma once
#include "core/Singleton.h"

#include <string>

namespace Tarvek
{

// Every value read at start-up, in the order the keys are read.
struct ConfigValues
{
    std::string renderer;
    std::string fullScreen;
    std::string videoMode;
    std::string vSync;
    std::string language;
    std::string physicsDebuggerHost;
    float minMouseSensitivity = 0, maxMouseSensitivity = 0, mouseSensitivity = 0;
    float minVolume = 0, maxVolume = 0, volume = 0;
    float minSFXVolume = 0, maxSFXVolume = 0, SFXVolume = 0;
    std::string shadowTechnique;
    int textureShadowSize = 0;
    int textureShadowCount = 0;
    int shadowFarDistance = 0;
    bool levelLightsCastShadows = false;
    bool playerLightCastsShadows = false;
};

class Settings : public Singleton<Settings>
{
public:
    explicit Settings(const ConfigValues& values) : values(values) {}

    ConfigValues values;
    // From the launch options, never from config.xml: the tuning keys of a level (F11) only
    // work for a developer who asked for them.
    bool developerKeys = false;
};

} // namespace Tarvek
