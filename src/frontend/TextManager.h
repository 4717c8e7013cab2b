// Text localisation: every text on screen is looked up by id in the current language,
// and every picture with words comes from the current language's imageset.
// One instance, owned by Game; created before any screen.
#pragma once
#include "core/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace Tarvek
{

class LanguageListener;

// One entry of "/texts/languages.xml".
struct LanguageInfo
{
    std::string id;       // the identifier stored in config.xml
    std::string name;     // the display name offered by the options screen
    std::string imageset; // the CEGUI imageset of the language's pictures
    std::string file;     // the text file in the texts folder
};

// Size and position of a localised picture, relative to its parent (see placePicture).
struct PicturePlacement
{
    float relWidth = 0.0f;
    float relHeight = 0.0f;
    float relX = 0.0f;
};

class TextManager : public Singleton<TextManager>
{
public:
    // textsFolder holds "languages.xml" and the text files (the game's "/texts" folder).
    explicit TextManager(const std::string& textsFolder);
    TextManager();

    // Loads the texts of the language with this id and notifies the listeners.
    // Texts of an earlier language that the new file lacks keep their old value.
    // Throws GameError naming the file when the language is not listed or a file is
    // missing or malformed; the texts loaded before stay unchanged then.
    void loadLanguage(const std::string& id);
    // The (id, text) pairs of the language's file in file order, read without loading them;
    // throws as loadLanguage does.
    std::vector<std::pair<std::string, std::string>> readLanguageTexts(const std::string& id) const;
    // The text of this id in UTF-8; an empty text when there is none.
    const std::string& getText(const std::string& id) const;
    // The current language's imageset.
    const std::string& getImageset() const { return imageset; }
    // The id of the language loaded last ("" before the first load).
    const std::string& getLanguage() const { return language; }
    // Every language listed in "languages.xml", in file order.
    std::vector<LanguageInfo> getLanguages() const;

    // Listeners are notified in the order they were added; each is held once.
    void addListener(LanguageListener* listener);
    void removeListener(LanguageListener* listener);

    // The GUI image name of a picture of the current language's imageset.
    std::string getPictureImage(const std::string& picture) const;

private:
    // The entry of "languages.xml" with this id; throws GameError naming the file when none.
    LanguageInfo languageInfo(const std::string& id) const;
    std::vector<std::pair<std::string, std::string>> readTexts(const LanguageInfo& language) const;

    std::string textsFolder;
    std::vector<LanguageListener*> listeners;
    std::map<std::string, std::string> texts;
    const std::string emptyText;
    std::string imageset;
    std::string language;
};

// The rule every screen follows to size and place a localised picture: the picture keeps
// its own pixel size relative to the screen (divided again by the parent's relative size
// for a picture inside a dialog), and it ends at endFraction of the width, or is centred
// when endFraction is negative.
PicturePlacement placePicture(float pictureWidth, float pictureHeight, float screenWidth, float screenHeight,
                              float endFraction, float parentRelWidth = 1.0f, float parentRelHeight = 1.0f);

// The GUI image name of an image of an imageset, in the form the GUI library reads.
std::string guiImageName(const std::string& imageset, const std::string& image);

} // namespace Tarvek
