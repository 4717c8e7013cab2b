// Whether what a screen shows fits it: every shown text measured in its window's own font as the
// GUI lays it out, at the GUI's current display size; pictures and windows inside the screen;
// windows that must not overlap. For the layout checks at every offered screen size.
#pragma once
#include <CEGUI/CEGUI.h>

#include "ScreenSizes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace Tarvek::TestKit
{

// The window's place on the screen, in pixels.
inline CEGUI::Rectf screenRect(const CEGUI::Window& window)
{
    return window.getUnclippedOuterRect().get();
}

// Calls `visit` on `root` and every window below it that is shown.
template <typename Visit> void forEachShownWindow(const CEGUI::Window& root, Visit visit)
{
    std::vector<const CEGUI::Window*> open{&root};
    while (!open.empty())
    {
        const CEGUI::Window& window = *open.back();
        open.pop_back();
        if (!window.isEffectiveVisible())
            continue;
        for (size_t i = 0; i < window.getChildCount(); ++i)
            open.push_back(window.getChildAtIdx(i));
        visit(window);
    }
}

// The first group of every match of `call` in the shipped levels' Lua scripts: the text ids
// the levels show, for checking that each fits where it is shown.
inline std::vector<std::string> idsInLevelScripts(const std::regex& call)
{
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZELVANE_DATA_DIR "/levels"))
    {
        if (entry.path().extension() != ".lua")
            continue;
        std::ifstream in(entry.path());
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(script.begin(), script.end(), call), end; it != end; ++it)
            ids.push_back((*it)[1]);
    }
    return ids;
}

// Where the window's look draws its text, in screen pixels: the static text's named text area
// (inside the frame when it has one), else the whole window (buttons, radio buttons).
inline CEGUI::Rectf textArea(const CEGUI::Window& window)
{
    const CEGUI::Rectf outer = screenRect(window);
    const CEGUI::String& look = window.getLookNFeel();
    if (look.empty())
        return outer;
    const CEGUI::WidgetLookFeel& feel = CEGUI::WidgetLookManager::getSingleton().getWidgetLook(look);
    const bool framed =
        window.isPropertyPresent("FrameEnabled") && window.getProperty("FrameEnabled") == "true";
    const CEGUI::String area = framed ? "WithFrameTextRenderArea" : "NoFrameTextRenderArea";
    if (!feel.isNamedAreaDefined(area))
        return outer;
    CEGUI::Rectf rect = feel.getNamedArea(area).getArea().getPixelRect(window);
    rect.offset(outer.d_min);
    return rect;
}

inline std::string describe(const CEGUI::Window& window, const char* what, float needed, float has)
{
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, " needs %.1f px %s, has %.1f", needed, what, has);
    return std::string(window.getNamePath().c_str()) + " \"" + window.getText().c_str() + "\"" + sizes;
}

// Every shown text below `root` that does not fit where its window draws it: wider or taller
// than its text area (a word-wrapped text: more lines than the area holds), or an area that
// reaches past the screen's edges. Empty when everything fits.
inline std::vector<std::string> textsThatDoNotFit(const CEGUI::Window& root)
{
    std::vector<std::string> misfits;
    const CEGUI::Sizef screen = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    forEachShownWindow(
        root,
        [&](const CEGUI::Window& window)
        {
            if (window.getText().empty() || !window.getFont())
                return;
            const CEGUI::Rectf area = textArea(window);
            float width = window.getRenderedString().getHorizontalExtent(&window);
            float height = window.getRenderedString().getVerticalExtent(&window);
            if (window.isPropertyPresent("HorzExtent") && window.isPropertyPresent("VertExtent"))
            {
                // As the static text formats it (word wrapping included).
                width = CEGUI::PropertyHelper<float>::fromString(window.getProperty("HorzExtent"));
                height = CEGUI::PropertyHelper<float>::fromString(window.getProperty("VertExtent"));
            }
            const float slack = 0.5f;
            if (width > area.getWidth() + slack)
                misfits.push_back(describe(window, "wide", width, area.getWidth()));
            if (height > area.getHeight() + slack)
                misfits.push_back(describe(window, "high", height, area.getHeight()));
            if (area.d_min.d_x < -slack || area.d_min.d_y < -slack ||
                area.d_max.d_x > screen.d_width + slack || area.d_max.d_y > screen.d_height + slack)
                misfits.push_back(std::string(window.getNamePath().c_str()) +
                                  " reaches past the screen's edge");
        });
    return misfits;
}

// Every shown picture below `root` that is round or square in its imageset (as wide as high)
// but not on the screen: a window stretched by the screen's aspect draws an icon as an oval.
inline std::vector<std::string> roundPicturesOutOfShape(const CEGUI::Window& root)
{
    std::vector<std::string> misfits;
    forEachShownWindow(
        root,
        [&](const CEGUI::Window& window)
        {
            if (!window.isPropertyPresent("Image"))
                return;
            const CEGUI::String image = window.getProperty("Image");
            if (image.empty() || !CEGUI::ImageManager::getSingleton().isDefined(image))
                return;
            const CEGUI::Sizef picture = CEGUI::ImageManager::getSingleton().get(image).getRenderedSize();
            const CEGUI::Sizef shown = window.getPixelSize();
            if (picture.d_height <= 0.0f || shown.d_height <= 0.0f)
                return;
            const float pictureShape = picture.d_width / picture.d_height;
            const float shownShape = shown.d_width / shown.d_height;
            if (pictureShape > 0.95f && pictureShape < 1.05f && (shownShape < 0.93f || shownShape > 1.07f))
            {
                char sizes[64];
                std::snprintf(sizes, sizeof sizes, " shows %.1f x %.1f px", shown.d_width, shown.d_height);
                misfits.push_back(std::string(window.getNamePath().c_str()) + " (" + image.c_str() + ")" +
                                  sizes);
            }
        });
    return misfits;
}

// The window lies inside the screen (pictures placed at their own pixel size may not).
inline bool onScreen(const CEGUI::Window& window)
{
    const CEGUI::Sizef screen = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
    const CEGUI::Rectf rect = screenRect(window);
    const float slack = 0.5f;
    return rect.d_min.d_x >= -slack && rect.d_min.d_y >= -slack && rect.d_max.d_x <= screen.d_width + slack &&
           rect.d_max.d_y <= screen.d_height + slack;
}

// The two windows share no pixel.
inline bool overlap(const CEGUI::Window& a, const CEGUI::Window& b)
{
    const CEGUI::Rectf x = screenRect(a), y = screenRect(b);
    return x.d_min.d_x < y.d_max.d_x && y.d_min.d_x < x.d_max.d_x && x.d_min.d_y < y.d_max.d_y &&
           y.d_min.d_y < x.d_max.d_y;
}

// Sets the GUI's display size, as a new video mode does.
inline void setDisplaySize(int width, int height)
{
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(
        CEGUI::Sizef(static_cast<float>(width), static_cast<float>(height)));
}

} // namespace Tarvek::TestKit
