/*
 * Collects named pictures, packs them into one sheet and writes it as a PNG with an XML imageset
 * that tells where each picture lies. The slicing methods cut a widget into pieces and pass them
 * to add, so every piece obeys the same rule on names. Nothing is placed until write, which works
 * out the whole layout from the stored entries and leaves them unchanged. A lone picture can
 * bypass the packing and share only the imageset writer.
 */
#include "Atlas.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace GuiGen
{

// Names are the keys of the imageset, so a repeated one throws and leaves the entries as they
// were.
void Atlas::add(const std::string& name, const Canvas& picture, int offsetX, int offsetY)
{
    for (const Entry& e : m_entries)
        if (e.name == name)
            throw std::runtime_error("Image \"" + name + "\" added twice to \"" + m_name + "\"");
    m_entries.push_back({name, picture, offsetX, offsetY});
}

// c is the corner size in pixels: a 32x24 widget with c = 8 gives 8x8 corners and a 16x8 middle.
// It must be less than half of both sides, or nothing is left for the middle.
void Atlas::addNineSlice(const std::string& prefix, const Canvas& p, int c)
{
    const int w = p.width(), h = p.height(), mw = w - 2 * c, mh = h - 2 * c;
    add(prefix + "TopLeft", p.cropped(0, 0, c, c));
    add(prefix + "Top", p.cropped(c, 0, mw, c));
    add(prefix + "TopRight", p.cropped(w - c, 0, c, c));
    add(prefix + "Left", p.cropped(0, c, c, mh));
    add(prefix + "Middle", p.cropped(c, c, mw, mh));
    add(prefix + "Right", p.cropped(w - c, c, c, mh));
    add(prefix + "BottomLeft", p.cropped(0, h - c, c, c));
    add(prefix + "Bottom", p.cropped(c, h - c, mw, c));
    add(prefix + "BottomRight", p.cropped(w - c, h - c, c, c));
}

// e is the size of each end along the cut, and the full extent is kept across it: 40 pixels with e
// = 6 split into 6, 28 and 6.
void Atlas::addThreeSlice(const std::string& prefix, const Canvas& p, int e, bool horizontal)
{
    const int w = p.width(), h = p.height();
    if (horizontal)
    {
        add(prefix + "Left", p.cropped(0, 0, e, h));
        add(prefix + "Middle", p.cropped(e, 0, w - 2 * e, h));
        add(prefix + "Right", p.cropped(w - e, 0, e, h));
    }
    else
    {
        add(prefix + "Top", p.cropped(0, 0, w, e));
        add(prefix + "Middle", p.cropped(0, e, w, h - 2 * e));
        add(prefix + "Bottom", p.cropped(0, h - e, w, e));
    }
}

namespace
{
// Returns v itself if it is already a power of two (64 stays 64, 65 gives 128), and 1 for zero or
// less.
int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

// Works on one input character at a time, so the ampersands it writes are not escaped again.
std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeImageset(const std::string& dir, const std::string& name, const std::string& images)
{
    const std::string path = dir + "/" + name + ".imageset";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" ?>\n"
        << "<Imageset version=\"2\" name=\"" << xmlEscape(name) << "\" imagefile=\"" << xmlEscape(name)
        << ".png\" nativeHorzRes=\"1024\" nativeVertRes=\"768\" autoScaled=\"false\">\n"
        << images << "</Imageset>\n";
    if (!out)
        throw std::runtime_error("Cannot write \"" + path + "\"");
}
} // namespace

void Atlas::write(const std::string& dir) const
{
    // Each picture gets a 2-pixel border repeating its edge pixels, so filtering a
    // stretched piece never picks up its neighbours.
    const int pad = 2;
    // Sorts indices instead of entries, so the imageset keeps the order of adding. The stable sort
    // keeps equal heights in that order too, which makes the layout repeatable.
    std::vector<size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b)
                     { return m_entries[a].picture.height() > m_entries[b].picture.height(); });
    int area = 0, widest = 0;
    for (const Entry& e : m_entries)
    {
        area += (e.picture.width() + 2 * pad) * (e.picture.height() + 2 * pad);
        widest = std::max(widest, e.picture.width() + 2 * pad);
    }
    // Starts wide enough for the widest picture and doubles until a square of that side could hold
    // the total area. Three 60x60 pictures take 64x64 each with borders, 12288 in all, so 64 grows
    // to 128.
    int sheetWidth = std::max(nextPowerOfTwo(widest), 64);
    while (sheetWidth * sheetWidth < area)
        sheetWidth *= 2;

    struct Place
    {
        int x, y;
    };
    std::vector<Place> places(m_entries.size());
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order)
    {
        const Canvas& p = m_entries[i].picture;
        const int w = p.width() + 2 * pad, h = p.height() + 2 * pad;
        // Starts a new row below the tallest picture of the current one. In the example the third
        // picture no longer fits beside the first two and goes to (2, 66).
        if (x + w > sheetWidth)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        places[i] = {x + pad, y + pad};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // Rows can leave gaps, so the height comes from the rows really used and may differ from the
    // width. The lower limit of 1 covers an atlas without pictures.
    const int sheetHeight = nextPowerOfTwo(std::max(y + rowHeight, 1));

    Canvas sheet(sheetWidth, sheetHeight);
    std::string images;
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const Entry& e = m_entries[i];
        const int w = e.picture.width(), h = e.picture.height();
        // places holds the corner of the picture itself, so the bordered copy is drawn pad pixels
        // up and left of it, while the imageset records the position and size without the border.
        sheet.draw(e.picture.cropped(-pad, -pad, w + 2 * pad, h + 2 * pad), places[i].x - pad,
                   places[i].y - pad);
        images += "    <Image name=\"" + xmlEscape(e.name) + "\" xPos=\"" + std::to_string(places[i].x) +
                  "\" yPos=\"" + std::to_string(places[i].y) + "\" width=\"" + std::to_string(w) +
                  "\" height=\"" + std::to_string(h) + "\"";
        if (e.offsetX || e.offsetY)
            images += " xOffset=\"" + std::to_string(e.offsetX) + "\" yOffset=\"" +
                      std::to_string(e.offsetY) + "\"";
        images += " />\n";
    }
    ToolCommon::writePng(dir + "/" + m_name + ".png", sheet.toPicture());
    writeImageset(dir, m_name, images);
}

// Adds no border and does not round to a power of two; the one image entry covers the whole PNG
// from (0, 0).
void writeSinglePicture(const std::string& dir, const std::string& imagesetName, const Canvas& picture)
{
    ToolCommon::writePng(dir + "/" + imagesetName + ".png", picture.toPicture());
    writeImageset(dir, imagesetName,
                  "    <Image name=\"Image\" xPos=\"0\" yPos=\"0\" width=\"" +
                      std::to_string(picture.width()) + "\" height=\"" + std::to_string(picture.height()) +
                      "\" />\n");
}

} // namespace GuiGen
