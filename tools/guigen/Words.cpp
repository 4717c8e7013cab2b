// Word pictures of each language, drawn from the language's text file.
#include "Atlas.h"
#include "Lettering.h"
#include "Scene.h"
#include "Sheets.h"
#include "Style.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace GuiGen
{

// Searches in file order, so the first of several texts with one id wins. Null means the id is
// absent, while an empty text gives a pointer to an empty string. The pointer stays valid only
// while `texts` is left unchanged.
const std::string* Language::text(const std::string& textId) const
{
    for (const auto& t : texts)
        if (t.first == textId)
            return &t.second;
    return nullptr;
}

namespace
{
// The returned element belongs to `doc`, so the caller must keep the document alive while walking
// it. A failed load and a missing root both throw, so the result is not null.
TiXmlElement* loadRoot(TiXmlDocument& doc, const std::string& path)
{
    if (!doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8))
        throw std::runtime_error("Cannot read \"" + path + "\": " + doc.ErrorDesc());
    TiXmlElement* root = doc.RootElement();
    if (!root)
        throw std::runtime_error("\"" + path + "\" has no root element");
    return root;
}

std::string attribute(const TiXmlElement* e, const char* name, const std::string& path)
{
    const char* v = e->Attribute(name);
    if (!v || !*v)
        throw std::runtime_error("\"" + path + "\": a <" + e->ValueStr() + "> has no \"" + name +
                                 "\" attribute");
    return v;
}
} // namespace

// Reads the list first, then each language's own file, in list order. An unreadable file or a
// missing attribute throws and abandons the whole read, so no partly filled language is returned.
std::vector<Language> readLanguages(const std::string& textsDir)
{
    const std::string listPath = textsDir + "/languages.xml";
    TiXmlDocument list;
    std::vector<Language> languages;
    for (const TiXmlElement* e = loadRoot(list, listPath)->FirstChildElement("language"); e;
         e = e->NextSiblingElement("language"))
    {
        Language language;
        language.id = attribute(e, "id", listPath);
        language.imageset = attribute(e, "imageset", listPath);
        const std::string path = textsDir + "/" + attribute(e, "file", listPath);
        TiXmlDocument doc;
        // `GetText` returns null for an element without text; that is stored as an empty string,
        // as a std::string must not be built from null.
        for (const TiXmlElement* t = loadRoot(doc, path)->FirstChildElement("text"); t;
             t = t->NextSiblingElement("text"))
            language.texts.emplace_back(attribute(t, "id", path), t->GetText() ? t->GetText() : "");
        languages.push_back(std::move(language));
    }
    if (languages.empty())
        throw std::runtime_error("\"" + listPath + "\" lists no language");
    return languages;
}

namespace
{
using namespace Palette;

bool endsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap for a tail longer than
    // the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Screen headings (shown large at the top of a screen).
const std::set<std::string> headings = {"Profiles", "Load", "Save", "MissionSelection", "Options", "Pause"};
// Notices shown over the game.
const std::set<std::string> successBanners = {"ObjectiveComplete", "SecretFound", "MissionAccomplish"};

LetterStyle headingStyle()
{
    LetterStyle s;
    s.pixelSize = 44;
    s.tracking = 3.0f;
    s.top = white;
    s.bottom = hex(0x7fd8f5);
    s.outlineWidth = 2.5f;
    s.glowRadius = 12;
    s.glowStrength = 0.55f;
    s.padding = 14;
    s.shadowOffset = 3;
    return s;
}

LetterStyle subheadingStyle()
{
    LetterStyle s;
    s.pixelSize = 26;
    s.tracking = 1.5f;
    s.top = hex(0xe9f7ff);
    s.bottom = hex(0x8fb7cf);
    s.outlineWidth = 2.0f;
    s.padding = 8;
    return s;
}

LetterStyle bannerStyle(bool failure)
{
    LetterStyle s;
    s.pixelSize = 40;
    s.tracking = 2.5f;
    s.top = failure ? hex(0xfff0e0) : white;
    s.bottom = failure ? enemy : hex(0x6fe3ff);
    s.glow = failure ? enemy : cyan;
    s.glowRadius = 14;
    s.glowStrength = 0.7f;
    s.outlineWidth = 2.5f;
    s.padding = 16;
    s.shadowOffset = 3;
    return s;
}

// Size, tracking, outline and padding are common to both states; only colours and glow differ, so
// selecting an entry does not change its letter spacing or size.
LetterStyle menuStyle(bool selected)
{
    LetterStyle s;
    s.pixelSize = 30;
    s.tracking = 2.0f;
    s.outlineWidth = 2.0f;
    s.padding = 10;
    if (selected)
    {
        s.top = white;
        s.bottom = hex(0x9df0ff);
        s.glowRadius = 10;
        s.glowStrength = 0.75f;
    }
    else
    {
        s.top = hex(0xb9cad6);
        s.bottom = hex(0x6d8597);
    }
    return s;
}

LetterStyle labelStyle()
{
    LetterStyle s;
    s.pixelSize = 24;
    s.tracking = 1.0f;
    s.top = hex(0xf4fbff);
    s.bottom = hex(0x9fc9de);
    s.glowRadius = 6;
    s.glowStrength = 0.35f;
    s.padding = 8;
    return s;
}

// A main-menu entry. The normal and the selected picture share one size (the larger of the
// two), so a screen can swap them; words end at the right edge, where the menu is aligned.
Canvas menuEntry(const Font& font, const std::string& word, const std::string& otherWord, bool selected)
{
    const LetterStyle style = menuStyle(selected);
    const int chevron = 26;
    // Each word is measured in its own state's style. The partner's call passes the same two words
    // and states swapped, so both calls reach the same maximum.
    const int width =
        std::max(letteringWidth(font, word, style), letteringWidth(font, otherWord, menuStyle(!selected))) +
        chevron + 12;
    const int height = 30 * 2 + 4;
    Canvas c(width, height);
    const float h = float(height), w = float(width);
    // With h = 64 the strip covers y 17 to 47 and the line lies on y = 47. The `-x` term bounds
    // the shapes on the left only, so they run out through the right border.
    if (selected)
    {
        // A lit strip behind the word, fading out to the left, with a bright edge line.
        c.fill([=](float x, float y) { return std::max(std::fabs(y - h * 0.5f) - 15.0f, -x); },
               [=](float x, float) {
                   return withAlpha(mix(hex(0x0a3a52), hex(0x1a7fa6), x / w),
                                    0.75f * smoothstep(0.0f, w * 0.7f, x));
               });
        c.fill([=](float x, float y) { return std::max(std::fabs(y - (h * 0.5f + 15.0f)) - 0.8f, -x); },
               [=](float x, float) { return withAlpha(cyan, smoothstep(0.0f, w, x)); });
    }
    const int textWidth = letteringWidth(font, word, style);
    // The x leaves 26 columns for the chevron. For y, the lettering is taken as 30 * 117 / 100 +
    // 20 = 55 high, which puts its top at (64 - 55) / 2 = 4.
    drawLettering(c, width - textWidth - chevron,
                  (height - (style.pixelSize * 117 / 100 + 2 * style.padding)) / 2, font, word, style);
    // Chevron after the word.
    const float cx = w - float(chevron) * 0.5f - 2.0f, cy = h * 0.5f;
    // `min` joins the two strokes, and taking off 1.6 gives them thickness. The tip is at w - 12,
    // inside the columns kept free of the word.
    const Sdf mark = [=](float x, float y)
    {
        return std::min(sdSegment(x, y, cx - 4, cy - 7, cx + 3, cy),
                        sdSegment(x, y, cx + 3, cy, cx - 4, cy + 7)) -
               1.6f;
    };
    if (selected)
        c.glow(mark, 6.0f, cyan, 0.8f);
    c.fill(mark, selected ? cyanBright : withAlpha(steelLight, 0.9f));
    return c;
}

// Title words sit on a thin bar so they read as part of the interface.
Canvas underlined(const Font& font, const std::string& word, const LetterStyle& style, Colour accent)
{
    Canvas words = lettering(font, word, style);
    // The 6 extra rows make space for the bar and its glow: with padding 14 the bar's centre lies
    // 4 rows above the bottom edge of `words`, with padding 8 it lies 1 row above.
    Canvas c(words.width(), words.height() + 6);
    const float w = float(c.width()), y = float(words.height()) - float(style.padding) * 0.5f + 3.0f;
    const Sdf rule = [=](float x, float yy) {
        return std::max(std::fabs(yy - y) - 1.0f,
                        std::fabs(x - w * 0.5f) - (w * 0.5f - float(style.padding)));
    };
    c.glow(rule, 6.0f, accent, 0.5f);
    c.fill(rule, [=](float x, float) { return withAlpha(accent, 1.0f - std::fabs(x / w - 0.5f) * 1.6f); });
    c.draw(words, 0, 0);
    return c;
}

// A full-screen end picture: a dark scene with a framed message.
Canvas endPicture(const Fonts& fonts, const std::string& title, const std::string& text, bool gameEnd);
} // namespace

// Draws the texts whose id starts with "Picture_" into one atlas named by the language's imageset,
// then writes the two end pictures separately. The rest of an id is the picture's name and chooses
// its look.
void writeLanguagePictures(const std::string& dir, const Fonts& fonts, const Language& language)
{
    Atlas atlas(language.imageset);
    const std::string prefix = "Picture_";
    for (const auto& [id, word] : language.texts)
    {
        if (id.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string name = id.substr(prefix.size());
        // The first matching branch wins, so the Normal/Select suffix is tested before the exact
        // names, and a name no branch knows becomes a subheading. Exit, GetFullVersion and names
        // containing Loading or Saving keep the text's own case; the others are upper-cased.
        if (endsWith(name, "Normal") || endsWith(name, "Select"))
        {
            const bool selected = endsWith(name, "Select");
            // Both suffixes are six letters long, hence the 6: "Picture_LoadNormal" pairs with
            // "Picture_LoadSelect". Without a partner the word is measured against itself.
            const std::string partnerId = id.substr(0, id.size() - 6) + (selected ? "Normal" : "Select");
            const std::string* partner = language.text(partnerId);
            atlas.add(name,
                      menuEntry(fonts.bold, upperCase(word), upperCase(partner ? *partner : word), selected));
        }
        else if (name == "Map")
            atlas.add(name, missionMap(lettering(fonts.bold, upperCase(word), labelStyle())));
        else if (headings.count(name))
            atlas.add(name, underlined(fonts.title, upperCase(word), headingStyle(), cyan));
        else if (successBanners.count(name) || name == "MissionFailed")
            atlas.add(name, lettering(fonts.title, upperCase(word), bannerStyle(name == "MissionFailed")));
        else if (name == "Exit" || name == "GetFullVersion" || name.find("Loading") != std::string::npos ||
                 name.find("Saving") != std::string::npos)
            atlas.add(name, lettering(fonts.bold, word, labelStyle()));
        else
            atlas.add(name, underlined(fonts.bold, upperCase(word), subheadingStyle(), cyanDeep));
    }
    atlas.write(dir);

    // The fallback applies only to an absent id; an empty text in the file is kept, and an empty
    // body leaves the end picture with its title alone.
    const auto textOr = [&](const std::string& id, const std::string& fallback)
    {
        const std::string* t = language.text(id);
        return t ? *t : fallback;
    };
    const std::string gameName = textOr("GameName", "Zelvane");
    writeSinglePicture(dir, "TarvekDemoEnd" + language.id,
                       endPicture(fonts, textOr("DemoEndPicture_Title", gameName),
                                  textOr("DemoEndPicture_Text", ""), false));
    writeSinglePicture(
        dir, "TarvekGameEnd" + language.id,
        endPicture(fonts, textOr("GameEndPicture_Title", gameName), textOr("GameEndPicture_Text", ""), true));
}

namespace
{
// Paints the scene, then the centred title on one line, then the wrapped body. `gameEnd` gives a
// planet and gold light without enemies, otherwise there are enemies and a cyan glow.
Canvas endPicture(const Fonts& fonts, const std::string& title, const std::string& text, bool gameEnd)
{
    const int w = 1024;
    SceneOptions options;
    options.seed = gameEnd ? 9 : 7;
    options.horizon = 0.7f;
    options.planet = gameEnd;
    options.enemies = !gameEnd;
    if (gameEnd)
    {
        // Dawn over the freed city.
        options.skyHorizon = hex(0x5a4a3a);
        options.horizonLight = gold;
        options.brightness = 1.2f;
    }
    Canvas c = scene(w, 768, options);
    LetterStyle ts;
    ts.pixelSize = 64;
    ts.tracking = 6.0f;
    ts.glowRadius = 18;
    ts.glowStrength = 0.6f;
    ts.glow = gameEnd ? gold : cyan;
    ts.bottom = gameEnd ? hex(0xffd27a) : hex(0x7fdcff);
    ts.padding = 24;
    ts.outlineWidth = 3.0f;
    const std::string upper = upperCase(title);
    const int tw = letteringWidth(fonts.title, upper, ts);
    drawLettering(c, (w - tw) / 2, 120, fonts.title, upper, ts);
    if (!text.empty())
    {
        LetterStyle bs;
        bs.pixelSize = 24;
        bs.top = hex(0xeef8ff);
        bs.bottom = hex(0xb0cadb);
        bs.padding = 6;
        // Wrap on spaces to about 60 % of the width.
        std::vector<std::string> lines;
        std::string line, wordText;
        // Adds a word to the current line, or moves the full line to `lines` and starts a new one
        // with the word. The limit is 1024 * 6 / 10 = 614 pixels. A single word wider than that
        // still gets a line of its own, as an empty line takes any word.
        const auto flush = [&](const std::string& word)
        {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && letteringWidth(fonts.bold, candidate, bs) > w * 6 / 10)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = candidate;
        };
        // The added space ends the last word. Line breaks count as spaces, so paragraphs run
        // together, and repeated blanks yield no empty words. Splitting by byte works for UTF-8,
        // where bytes below 0x80 do not occur inside a longer character.
        for (char ch : text + " ")
        {
            if (ch == ' ' || ch == '\n')
            {
                if (!wordText.empty())
                    flush(wordText);
                wordText.clear();
            }
            else
                wordText += ch;
        }
        // The last line did not overflow, so it is still waiting in `line`.
        if (!line.empty())
            lines.push_back(line);
        int y = 250;
        for (const std::string& l : lines)
        {
            drawLettering(c, (w - letteringWidth(fonts.bold, l, bs)) / 2, y, fonts.bold, l, bs);
            y += 36;
        }
    }
    return c;
}
} // namespace

} // namespace GuiGen
