/*
 * Reads and writes the XML files behind the options and holds the rules for comparing video modes,
 * shadow levels and key bindings. The free functions keep no state: each one that needs a file
 * loads it afresh, checks its root and throws GameError when that fails. A faulty key mapping is
 * milder and just gets skipped. KeyRebinder works on its own copy of the bindings in memory, and
 * customKeys() gives back what is to be saved.
 */
#include "frontend/OptionsSettings.h"

#include "core/Error.h"
#include "core/FileUtil.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <tinyxml.h>

namespace Tarvek
{

namespace
{

// The caller owns the document, so elements found in it stay valid after this returns. A file
// without any root element is refused like one with the wrong root.
void loadRoot(TiXmlDocument& doc, const std::string& path, const char* rootName)
{
    if (!FileUtil::loadXml(doc, path))
        throw GameError("Cannot read \"" + path + "\": " + doc.ErrorDesc());
    if (!doc.RootElement() || doc.RootElement()->ValueStr() != rootName)
        throw GameError("\"" + path + "\" has no root element \"" + rootName + "\"");
}

// A missing attribute throws, but one that is present and empty is accepted.
std::string requiredAttribute(const TiXmlElement& element, const char* name, const std::string& path)
{
    const char* value = element.Attribute(name);
    if (!value)
        throw GameError("\"" + path + "\": a \"" + element.ValueStr() + "\" element has no \"" + name + "\"");
    return value;
}

// Video modes name the same size however the render system spaces them ("1280 x  720") or what it
// adds after the size (a refresh rate, a colour depth).
bool sameMode(const std::string& a, const std::string& b)
{
    // A space in the format matches any run of blanks, and reading stops after the second number.
    // "1280 x  720" and "1280 x 720 @ 60" thus both give 1280 and 720. If either text does not
    // begin with a size, the two must be equal as they stand.
    int aw = 0, ah = 0, bw = 0, bh = 0;
    if (std::sscanf(a.c_str(), "%d x %d", &aw, &ah) != 2 || std::sscanf(b.c_str(), "%d x %d", &bw, &bh) != 2)
        return a == b;
    return aw == bw && ah == bh;
}

} // namespace

std::vector<ResolutionChoice> OptionsSettings::readResolutions(const std::string& path,
                                                               const std::vector<std::string>& modes)
{
    TiXmlDocument doc;
    loadRoot(doc, path, "resolutions");
    std::vector<ResolutionChoice> result;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("resolution"); e;
         e = e->NextSiblingElement("resolution"))
    {
        // Both attributes are read before the mode is compared, so an incomplete entry throws even
        // if its mode would not be offered.
        ResolutionChoice choice{requiredAttribute(*e, "text_id", path), requiredAttribute(*e, "id", path)};
        if (std::any_of(modes.begin(), modes.end(),
                        [&](const std::string& mode) { return sameMode(mode, choice.modeId); }))
            result.push_back(std::move(choice));
    }
    return result;
}

// The result refers into the given vector, so it is valid just as long as that vector is
// unchanged. With duplicate text ids the first entry wins.
const std::string& OptionsSettings::findResolutionId(const std::vector<ResolutionChoice>& resolutions,
                                                     const std::string& textId)
{
    for (const ResolutionChoice& choice : resolutions)
        if (choice.textId == textId)
            return choice.modeId;
    throw GameError("Resolutions \"" + textId + "\" not found. View 'resolutions.xml'");
}

int OptionsSettings::resolutionIndex(const std::vector<ResolutionChoice>& resolutions,
                                     const std::string& modeId)
{
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (sameMode(resolutions[i].modeId, modeId))
            return static_cast<int>(i);
    return -1;
}

int OptionsSettings::shadowLevel(bool levelLightsCastShadows, bool playerLightCastsShadows)
{
    // The level's lights decide first: (true, true) gives 2, (false, true) gives 1.
    return levelLightsCastShadows ? 2 : playerLightCastsShadows ? 1 : 0;
}

std::pair<bool, bool> OptionsSettings::shadowFlags(int level)
{
    // At most one flag is set. Both flags on make level 2, which comes back as (true, false).
    return {level >= 2, level == 1};
}

void OptionsSettings::writeConfigKeys(const std::string& path,
                                      const std::vector<std::pair<std::string, std::string>>& values)
{
    TiXmlDocument doc;
    loadRoot(doc, path, "config");
    TiXmlElement* root = doc.RootElement();
    for (const auto& [key, value] : values)
    {
        TiXmlElement* element = root->FirstChildElement(key);
        // InsertEndChild() stores a copy of the element and returns that copy, which is the one to
        // fill.
        if (!element)
            element = root->InsertEndChild(TiXmlElement(key))->ToElement();
        // Drops the old value; without this the new text would be added after it.
        element->Clear();
        element->InsertEndChild(TiXmlText(value));
    }
    // The changes are in memory until here, so an exception further up leaves the file as it was.
    FileUtil::saveXmlAtomically(doc, path);
}

std::vector<KeyBinding> OptionsSettings::readKeyBindings(const std::string& profileConfig)
{
    TiXmlDocument doc;
    loadRoot(doc, profileConfig, "config");
    // A profile without "key_mapping" passes null and gives an empty list. The bindings hold their
    // own strings, so they outlive the document.
    return readKeyMappings(doc.RootElement()->FirstChildElement("key_mapping"), profileConfig);
}

std::vector<KeyBinding> OptionsSettings::readKeyMappings(const TiXmlElement* list, const std::string& file)
{
    std::vector<KeyBinding> result;
    int number = 0;
    for (const TiXmlElement* e = list ? list->FirstChildElement("mapping") : nullptr; e;
         e = e->NextSiblingElement("mapping"))
    {
        // Skipped entries count too, so the number in the message is the entry's place in the
        // file, from 1.
        ++number;
        const char* action = e->Attribute("action");
        const char* textId = e->Attribute("text_id");
        const char* customizer = e->Attribute("customizer");
        KeyBinding binding;
        std::string problem;
        if (!action)
            problem = "has no \"action\"";
        else if (e->QueryIntAttribute("key_code", &binding.key) != TIXML_SUCCESS)
            problem = "has no whole-number \"key_code\"";
        else if (!textId)
            problem = "has no \"text_id\"";
        else if (!customizer || (std::string(customizer) != "true" && std::string(customizer) != "false"))
            problem = "has no \"customizer\" of true or false";
        if (!problem.empty())
        {
            std::cerr << "zelvane: \"" << file << "\": key mapping " << number
                      << (action ? " (\"" + std::string(action) + "\")" : std::string()) << " " << problem
                      << "; it is skipped\n";
            continue;
        }
        binding.action = action;
        binding.textId = textId;
        binding.customizable = std::string(customizer) == "true";
        result.push_back(std::move(binding));
    }
    return result;
}

std::vector<size_t> KeyRebinder::bind(size_t index, int key)
{
    if (index >= bindings.size() || !bindings[index].customizable)
        return {};
    // Checked before any change, so a refusal leaves the bindings untouched.
    for (const KeyBinding& binding : bindings)
        if (!binding.customizable && binding.key == key)
            return {};
    std::vector<size_t> changed;
    const int oldKey = bindings[index].key;
    if (oldKey == key)
        return changed;
    // The other holder of the key takes over the old one. With row 0 on key 30 and row 1 on key
    // 31, bind(0, 31) gives row 1 key 30 and row 0 key 31, and returns {1, 0}. Fixed entries
    // cannot match here, since the loop above has ruled them out.
    for (size_t i = 0; i < bindings.size(); ++i)
        if (i != index && bindings[i].key == key)
        {
            bindings[i].key = oldKey;
            changed.push_back(i);
        }
    bindings[index].key = key;
    changed.push_back(index);
    return changed;
}

std::vector<std::pair<std::string, int>> KeyRebinder::customKeys() const
{
    std::vector<std::pair<std::string, int>> keys;
    for (const KeyBinding& binding : bindings)
        if (binding.customizable)
            keys.emplace_back(binding.action, binding.key);
    return keys;
}

} // namespace Tarvek
