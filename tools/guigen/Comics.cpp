// The comic pages. Each page is one picture: panels showing the game's world (the dusk city, the
// hero, the enemy lights) in steel frames on a dark page, and empty speech balloons. The balloon
// windows of the page's layout lie over the balloons and carry the text of the current
// language, so the balloons are drawn exactly where the layout puts those windows. The picture is
// the same in every language; each language has its own imageset naming it, as the game asks.
#include "Scene.h"
#include "Sheets.h"
#include "Style.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace GuiGen
{

namespace
{
using namespace Palette;

const int kPageWidth = 1024, kPageHeight = 768;

struct Rect
{
    float x0, y0, x1, y1;
};

const TiXmlElement* findWindow(const TiXmlElement& parent, const std::string& path)
{
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const TiXmlElement* child = parent.FirstChildElement("Window"); child;
         child = child->NextSiblingElement("Window"))
    {
        const char* name = child->Attribute("name");
        if (name && first == name)
            return slash == std::string::npos ? child : findWindow(*child, path.substr(slash + 1));
    }
    return nullptr;
}

// The relative area of a layout window ("{{x0,0},{y0,0},{x1,0},{y1,0}}") in page pixels.
Rect areaOf(const TiXmlElement& window, const std::string& where)
{
    for (const TiXmlElement* p = window.FirstChildElement("Property"); p;
         p = p->NextSiblingElement("Property"))
    {
        const char* name = p->Attribute("name");
        const char* value = p->Attribute("value");
        float x0, ox0, y0, oy0, x1, ox1, y1, oy1;
        if (name && value && std::string(name) == "Area" &&
            std::sscanf(value, "{{%f,%f},{%f,%f},{%f,%f},{%f,%f}}", &x0, &ox0, &y0, &oy0, &x1, &ox1, &y1,
                        &oy1) == 8)
            return {x0 * kPageWidth + ox0, y0 * kPageHeight + oy0, x1 * kPageWidth + ox1,
                    y1 * kPageHeight + oy1};
    }
    throw std::runtime_error(where + " has no relative \"Area\"");
}

// Where the panels of a page lie: one fills the page, two stand side by side, three are a wide
// one on top of two.
std::vector<Rect> panelRects(size_t count)
{
    const float m = 18.0f, g = 14.0f, W = float(kPageWidth), H = float(kPageHeight);
    switch (count)
    {
    case 0:
    case 1:
        return {{m, m, W - m, H - m}};
    case 2:
        return {{m, m, W * 0.5f - g * 0.5f, H - m}, {W * 0.5f + g * 0.5f, m, W - m, H - m}};
    default:
        return {{m, m, W - m, H * 0.5f - g * 0.5f},
                {m, H * 0.5f + g * 0.5f, W * 0.5f - g * 0.5f, H - m},
                {W * 0.5f + g * 0.5f, H * 0.5f + g * 0.5f, W - m, H - m}};
    }
}

uint32_t hashOf(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// One panel: a view of the city at dusk, the hero in the foreground on some panels, enemy lights
// on others, in a steel frame.
void drawPanel(Canvas& page, const Rect& r, uint32_t seed, int index)
{
    const int w = int(r.x1 - r.x0), h = int(r.y1 - r.y0);
    SceneOptions options;
    options.seed = seed;
    options.horizon = 0.55f + 0.2f * valueNoise(float(seed % 97), 1.0f, 5);
    options.brightness = 0.7f + 0.5f * valueNoise(float(seed % 89), 2.0f, 6);
    options.planet = index % 2 == 0;
    options.enemies = index != 1;
    Canvas view = scene(w, h, options);
    // The hero stands in the lower part, clear of the balloons at the top.
    if (index % 3 != 2)
        drawHero(view, float(w) * (index == 0 ? 0.72f : 0.3f), float(h) - 8.0f, float(h) * 0.5f);
    page.draw(view, int(r.x0), int(r.y0));
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
    const Sdf box = [=](float x, float y)
    { return sdRoundBox(x, y, cx, cy, (r.x1 - r.x0) * 0.5f, (r.y1 - r.y0) * 0.5f, 2.0f); };
    page.stroke(box, 2.5f, 5.0f, [](float, float) { return steelLight; });
    page.stroke(box, 6.0f, 1.5f, [](float, float) { return cyan; });
}

// An empty balloon filling the rectangle, its tail pointing down toward the panel's middle.
void drawBalloon(Canvas& page, const Rect& r, const Rect& panel)
{
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
    const float hx = (r.x1 - r.x0) * 0.5f + 10.0f, hy = (r.y1 - r.y0) * 0.5f + 8.0f;
    const float tipX = cx + ((panel.x0 + panel.x1) * 0.5f - cx) * 0.35f;
    const float tipY = std::min(panel.y1 - 10.0f, r.y1 + 48.0f);
    const std::vector<float> tail = {cx - 16.0f, cy + hy - 6.0f, cx + 16.0f, cy + hy - 6.0f, tipX, tipY};
    const Sdf shape = [=](float x, float y)
    { return std::min(sdRoundBox(x, y, cx, cy, hx, hy, std::min(hx, hy) * 0.6f), sdPolygon(x, y, tail)); };
    page.glow(shape, 6.0f, shadow, 0.6f);
    page.fill(shape,
              [](float, float y) { return mix(hex(0xf4fbff), hex(0xd9ecf5), clamp01(y / kPageHeight)); });
    page.stroke(shape, 0.0f, 2.0f, [](float, float) { return hex(0x10202c); });
}

void writeImagesetFor(const std::string& dir, const std::string& imageset, const std::string& png)
{
    const std::string path = dir + "/" + imageset + ".imageset";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" ?>\n"
        << "<Imageset version=\"2\" name=\"" << imageset << "\" imagefile=\"" << png
        << "\" nativeHorzRes=\"1024\" nativeVertRes=\"768\" autoScaled=\"false\">\n"
        << "    <Image name=\"Image\" xPos=\"0\" yPos=\"0\" width=\"" << kPageWidth << "\" height=\""
        << kPageHeight << "\" />\n"
        << "</Imageset>\n";
    if (!out)
        throw std::runtime_error("Cannot write \"" + path + "\"");
}
} // namespace

void writeComicPictures(const std::string& dir, const std::string& comicsFile, const std::string& layoutsDir,
                        const std::vector<Language>& languages)
{
    TiXmlDocument comics;
    if (!comics.LoadFile(comicsFile) || !comics.RootElement())
        throw std::runtime_error("Cannot read \"" + comicsFile + "\"");
    for (const TiXmlElement* comic = comics.RootElement()->FirstChildElement("comic"); comic;
         comic = comic->NextSiblingElement("comic"))
    {
        const std::string comicName = comic->Attribute("name") ? comic->Attribute("name") : "";
        for (const TiXmlElement* page = comic->FirstChildElement("page"); page;
             page = page->NextSiblingElement("page"))
        {
            const std::string pageName = page->Attribute("name") ? page->Attribute("name") : "";
            const std::string layoutFile =
                layoutsDir + "/" + (page->Attribute("layout") ? page->Attribute("layout") : "");
            TiXmlDocument layout;
            if (!layout.LoadFile(layoutFile) || !layout.RootElement())
                throw std::runtime_error("Cannot read \"" + layoutFile + "\"");
            const TiXmlElement* pageWindow = findWindow(*layout.RootElement(), pageName);
            if (!pageWindow)
                throw std::runtime_error("\"" + layoutFile + "\" has no page window \"" + pageName + "\"");

            std::vector<const TiXmlElement*> panels;
            for (const TiXmlElement* panel = page->FirstChildElement("panel"); panel;
                 panel = panel->NextSiblingElement("panel"))
                panels.push_back(panel);
            const std::vector<Rect> rects = panelRects(panels.size());
            Canvas picture(kPageWidth, kPageHeight);
            picture.fillAll(
                [](float x, float y)
                { return mix(hex(0x04080c), hex(0x0d1822), fbm(x / 90.0f, y / 90.0f, 17, 3) * 0.7f); });
            const uint32_t seed = hashOf(comicName + pageName);
            for (size_t i = 0; i < rects.size(); ++i)
                drawPanel(picture, rects[i], seed + uint32_t(i) * 31u, int(i));
            for (size_t i = 0; i < panels.size() && i < rects.size(); ++i)
                for (const TiXmlElement* balloon = panels[i]->FirstChildElement("balloon"); balloon;
                     balloon = balloon->NextSiblingElement("balloon"))
                {
                    const std::string name = balloon->Attribute("name") ? balloon->Attribute("name") : "";
                    const TiXmlElement* window = findWindow(*pageWindow, name);
                    if (!window)
                        throw std::runtime_error("\"" + layoutFile + "\" has no balloon window \"" + name +
                                                 "\"");
                    drawBalloon(picture, areaOf(*window, "\"" + layoutFile + "\", \"" + name + "\""),
                                rects[i]);
                }
            const std::string png = "TarvekComic_" + comicName + pageName + ".png";
            ToolCommon::writePng(dir + "/" + png, picture.toPicture());
            for (const Language& language : languages)
                writeImagesetFor(dir, "Tarvek" + comicName + pageName + language.id, png);
        }
    }
}

} // namespace GuiGen
