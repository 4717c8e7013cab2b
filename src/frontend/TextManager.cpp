/*
 * Reads the language list and the text files from one folder and answers lookups by text id.
 * Loading goes from the id to its list entry, to the (id, text) pairs of that entry's file, to the
 * map getText reads, and last to the listeners, which therefore already see the new language when
 * they are told. The list is read from disk again for each request, not cached. The free functions
 * at the end build GUI image names and work out a picture's size and place.
 */
#include "frontend/TextManager.h"
#include "core/DataError.h"

#include "core/DataPath.h"
#include "core/Error.h"
#include "states/LanguageListener.h"

#include <algorithm>
#include <tinyxml.h>

namespace Tarvek
{

namespace
{

std::string attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

TextManager::TextManager(const std::string& textsFolder) : textsFolder(textsFolder) {}

TextManager::TextManager() : TextManager(dataPath("/texts")) {}

std::vector<LanguageInfo> TextManager::getLanguages() const
{
    const std::string path = textsFolder + "/languages.xml";
    TiXmlDocument doc;
    const TiXmlElement* root = &loadXmlRoot(doc, path);
    std::vector<LanguageInfo> languages;
    for (const TiXmlElement* e = root->FirstChildElement("language"); e;
         e = e->NextSiblingElement("language"))
    {
        LanguageInfo info{attribute(e, "id"), attribute(e, "name"), attribute(e, "imageset"),
                          attribute(e, "file")};
        // The name and the imageset may be empty, but without an id or a file the entry could not
        // be chosen or read.
        if (info.id.empty() || info.file.empty())
            throw GameError("\"" + path + "\": a language element on line " + std::to_string(e->Row()) +
                            " lacks its \"id\" or \"file\"");
        try
        {
            requireNameInsideFolder(info.file);
        }
        catch (const GameError&)
        {
            rethrowWithPlace(placeOf(path, "language", info.id));
        }
        languages.push_back(std::move(info));
    }
    return languages;
}

LanguageInfo TextManager::languageInfo(const std::string& id) const
{
    const std::vector<LanguageInfo> languages = getLanguages();
    const auto found =
        std::find_if(languages.begin(), languages.end(), [&](const LanguageInfo& l) { return l.id == id; });
    if (found == languages.end())
        throw GameError("The language \"" + id + "\" is not listed in \"" + textsFolder + "/languages.xml\"");
    return *found;
}

std::vector<std::pair<std::string, std::string>> TextManager::readTexts(const LanguageInfo& language) const
{
    const std::string path = textsFolder + "/" + language.file;
    TiXmlDocument doc;
    const TiXmlElement* root = &loadXmlRoot(doc, path);
    std::vector<std::pair<std::string, std::string>> loaded;
    for (const TiXmlElement* e = root->FirstChildElement("text"); e; e = e->NextSiblingElement())
    {
        const char* textId = e->Attribute("id");
        if (!textId)
            throw GameError("\"" + path + "\": the element on line " + std::to_string(e->Row()) +
                            " has no \"id\"");
        // GetText gives null for an element without text, which counts as an empty text here, not
        // as an error.
        const char* text = e->GetText();
        loaded.emplace_back(textId, text ? text : "");
    }
    return loaded;
}

std::vector<std::pair<std::string, std::string>> TextManager::readLanguageTexts(const std::string& id) const
{
    return readTexts(languageInfo(id));
}

void TextManager::loadLanguage(const std::string& id)
{
    const LanguageInfo info = languageInfo(id);
    // Read the whole file first, so a broken file leaves the current texts as they were.
    std::vector<std::pair<std::string, std::string>> loaded = readTexts(info);
    // Entries are overwritten one by one and the map is not cleared. If an id occurs twice in the
    // file, the later text wins.
    for (auto& [textId, text] : loaded)
        texts[textId] = std::move(text);
    imageset = info.imageset;
    language = id;
    // A copy: a listener may remove itself while it is told.
    const std::vector<LanguageListener*> notified = listeners;
    for (LanguageListener* listener : notified)
        listener->languageChanged();
}

const std::string& TextManager::getText(const std::string& id) const
{
    const auto found = texts.find(id);
    // Both results refer to members, so nothing is copied. A reference to a found text shows the
    // new words once a later loadLanguage replaces them.
    return found == texts.end() ? emptyText : found->second;
}

void TextManager::addListener(LanguageListener* listener)
{
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void TextManager::removeListener(LanguageListener* listener)
{
    // Removing a listener that was never added does nothing.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

std::string TextManager::getPictureImage(const std::string& picture) const
{
    return guiImageName(imageset, picture);
}

std::string guiImageName(const std::string& imageset, const std::string& image)
{
    return imageset + "/" + image;
}

PicturePlacement placePicture(float pictureWidth, float pictureHeight, float screenWidth, float screenHeight,
                              float endFraction, float parentRelWidth, float parentRelHeight)
{
    PicturePlacement placement;
    // A 512 x 128 picture on a 1024 x 768 screen gets relWidth 0.5 and relHeight of about 0.167.
    // An endFraction of 0.9 then gives relX 0.4, a negative one 0.25. In a parent half as wide as
    // the screen relWidth becomes 1, so the picture still covers 512 pixels.
    placement.relWidth = pictureWidth / screenWidth / parentRelWidth;
    placement.relHeight = pictureHeight / screenHeight / parentRelHeight;
    placement.relX = endFraction < 0.0f ? 0.5f - placement.relWidth / 2.0f : endFraction - placement.relWidth;
    return placement;
}

} // namespace Tarvek
