/*
 * Reads typed values from the XML configuration, and repairs the file at start-up when it cannot
 * be used. Opening a file loads it and reads every start-up key once as a trial; if that fails,
 * the old file is moved aside, the defaults are copied in its place and loaded. The typed getters
 * all go through text and find, so a missing key fails the same way for each type. Writing goes
 * straight to the file at a path and does not touch a ConfigFile already in memory.
 */
#include "app/Config.h"

#include "core/DataError.h"
#include "core/DataPath.h"
#include "core/Error.h"
#include "core/FileUtil.h"
#include "core/TextForms.h"
#include "frontend/OptionsSettings.h"

#include <OgreStringConverter.h>

#include <ostream>

namespace Tarvek
{

namespace
{
// Why the file at path cannot be used at start-up, or "" when it loads with the root element
// "config" and every start-up key reads.
std::string startUpProblem(const ConfigFile& file, TiXmlDocument& doc, const std::string& path)
{
    // `doc` is the document inside `file`, handed over separately because `file` is const here. It
    // must be loaded before readValues can look up keys in it.
    std::string problem = loadXmlProblem(doc, path, "config");
    if (!problem.empty())
        return problem;
    try
    {
        // The values are dropped; the trial read matters only for the error it may throw.
        file.readValues();
    }
    catch (const GameError& e)
    {
        return std::string("cannot be used (") + e.what() + ")";
    }
    return {};
}

// The text of the key's value in one of the forms of core/TextForms.h.
template <class T>
T parsed(const ConfigFile& file, const std::string& path, const char* key,
         bool (*parse)(std::string_view, T&), const char* expected)
{
    // `expected` only serves the error message, which quotes the text exactly as it stands in the
    // file.
    const std::string text = file.text(key);
    T value{};
    if (!parse(text, value))
        throw GameError("\"" + path + "\" has the malformed value \"" + text + "\" for the key \"" + key +
                        "\" (expected " + expected + ")");
    return value;
}
} // namespace

std::string ConfigFile::fileName()
{
    return configFilePath();
}

std::string ConfigFile::defaultFileName()
{
    return dataPath("/default/config.xml");
}

ConfigFile ConfigFile::load(const std::string& path)
{
    // Checks the XML and its root element only; a missing or malformed key shows when it is read.
    ConfigFile file(path);
    const std::string problem = loadXmlProblem(file.doc, path, "config");
    if (!problem.empty())
        throw GameError("\"" + path + "\" " + problem);
    return file;
}

ConfigFile ConfigFile::open(const std::string& path, const std::string& defaultPath, std::ostream& messages)
{
    ConfigFile file(path);
    const std::string problem = startUpProblem(file, file.doc, path);
    if (problem.empty())
        return file;
    // Without a file there is nothing to keep, so a first start creates one from the defaults
    // without any message.
    if (FileUtil::fileExists(path))
    {
        // The player's settings are never thrown away silently.
        const std::string kept = FileUtil::keepBrokenFile(path);
        // Stops before the copy below could overwrite settings that were not saved under another
        // name.
        if (kept.empty())
            throw GameError("\"" + path + "\" " + problem + ", and it cannot be moved aside");
        messages << "\"" << path << "\" " << problem << "; kept it as \"" << kept
                 << "\" and started again from \"" << defaultPath << "\"" << std::endl;
    }
    if (!FileUtil::fileExists(defaultPath))
        throw GameError("\"" + defaultPath + "\" is missing, so \"" + path + "\" cannot be created");
    FileUtil::copyFile(defaultPath, path);
    return load(path);
}

const TiXmlElement* ConfigFile::find(const char* key) const
{
    // The root exists because the constructor is private, and load and open hand out only files
    // whose root was checked. When a key appears twice, the first one counts.
    const TiXmlElement* element = doc.RootElement()->FirstChildElement(key);
    if (!element)
        throw GameError("\"" + path + "\" has no key \"" + key + "\"");
    return element;
}

std::string ConfigFile::text(const char* key) const
{
    // An element without text gives a null pointer, which reads as an empty string; only a missing
    // element is an error.
    const char* value = find(key)->GetText();
    return value ? value : "";
}

float ConfigFile::real(const char* key) const
{
    return parsed<Ogre::Real>(*this, path, key, parseReal, "a real number");
}

int ConfigFile::integer(const char* key) const
{
    return parsed<int>(*this, path, key, parseInt, "an integer");
}

bool ConfigFile::boolean(const char* key) const
{
    return parsed<bool>(*this, path, key, parseBool, "true or false");
}

ConfigValues ConfigFile::readValues() const
{
    // A key read here becomes a start-up key: open puts aside a config.xml that lacks it and
    // starts again from the defaults, so a new key must be in the default file too. The first bad
    // key in this order is the one reported.
    ConfigValues v;
    v.renderer = text("renderer");
    v.fullScreen = text("full_screen");
    v.videoMode = text("video_mode");
    v.vSync = text("v_sync");
    v.language = text("language");
    v.physicsDebuggerHost = text("physicsDebuggerHost");
    v.minMouseSensitivity = real("min_mouse_sensitivity");
    v.maxMouseSensitivity = real("max_mouse_sensitivity");
    v.mouseSensitivity = real("mouse_sensitivity");
    v.minVolume = real("min_volume");
    v.maxVolume = real("max_volume");
    v.volume = real("volume");
    v.minSFXVolume = real("min_SFX_volume");
    v.maxSFXVolume = real("max_SFX_volume");
    v.SFXVolume = real("SFX_volume");
    v.shadowTechnique = text("shadow_technique");
    v.textureShadowSize = integer("texture_shadow_size");
    v.textureShadowCount = integer("texture_shadow_count");
    v.shadowFarDistance = integer("shadow_far_distance");
    v.levelLightsCastShadows = boolean("level_lights_cast_shadows");
    v.playerLightCastsShadows = boolean("player_light_casts_shadows");
    return v;
}

void ConfigFile::writeKey(const std::string& path, const std::string& key, const std::string& value)
{
    // A ConfigFile loaded earlier keeps its old value until the file is loaded again.
    OptionsSettings::writeConfigKeys(path, {{key, value}});
}

void ConfigFile::writeRealKey(const std::string& path, const std::string& key, float value)
{
    // Six significant digits are written, so 0.123456789 is stored as 0.123457.
    writeKey(path, key, Ogre::StringConverter::toString(Ogre::Real(value), 6, 0, ' '));
}

void ConfigFile::writeBoolKey(const std::string& path, const std::string& key, bool value)
{
    writeKey(path, key, Ogre::StringConverter::toString(value));
}

} // namespace Tarvek
