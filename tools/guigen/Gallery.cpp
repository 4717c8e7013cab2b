// guigallery: lays every generated GUI sheet out as pictures for people to look at.
// One picture per imageset (each image on a checkerboard with its name) and "Widgets.png",
// a mock dialog assembled from the skin pieces the way the looknfeel stretches them.
// Usage: guigallery <imagesets folder> <font folder> <output folder>
#include "Canvas.h"
#include "Lettering.h"
#include "Style.h"

#include <png.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace GuiGen;

namespace
{
// Uses libpng's simplified reader in two steps: the begin call reads the header, which gives the
// size for the pixel buffer, and the finish call decodes into it. Either failure becomes an
// exception naming the file.
Canvas readPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("Cannot read \"" + path + "\"");
    // Set between the two calls: begin stores the file's own format here, and overriding it makes
    // libpng convert grey, palette or alpha-less files to four bytes a pixel, the layout the
    // buffer is read as.
    image.format = PNG_FORMAT_RGBA;
    ToolCommon::Picture picture(int(image.width), int(image.height));
    // Row stride 0 means tightly packed rows. No background is passed because the output keeps its
    // alpha, and no colour map because RGBA has none.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        throw std::runtime_error("Cannot decode \"" + path + "\"");
    return Canvas::fromPicture(picture);
}

// One imageset in memory: the full picture plus a cut-out canvas for each named image, so drawing
// code needs no source offsets.
struct Sheet
{
    std::string name;
    Canvas picture;
    std::map<std::string, Canvas> images; // by name
    // The names in file order, which the map loses by sorting. Each entry is also a key of images,
    // so at() finds it.
    std::vector<std::string> order;
};

// Loads the XML, then the picture it refers to, then cuts that picture up by the Image elements.
// An unreadable file throws, which ends the whole run in main.
Sheet readSheet(const std::string& path)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement())
        throw std::runtime_error("Cannot read \"" + path + "\"");
    const TiXmlElement* root = doc.RootElement();
    Sheet sheet;
    sheet.name = root->Attribute("name");
    // The picture's path is taken relative to the imageset's own folder, not the working
    // directory.
    sheet.picture = readPng((fs::path(path).parent_path() / root->Attribute("imagefile")).string());
    for (const TiXmlElement* e = root->FirstChildElement("Image"); e; e = e->NextSiblingElement("Image"))
    {
        // TinyXML leaves the variable untouched when an attribute is missing, so the zeros serve
        // as defaults.
        int x = 0, y = 0, w = 0, h = 0;
        e->QueryIntAttribute("xPos", &x);
        e->QueryIntAttribute("yPos", &y);
        e->QueryIntAttribute("width", &w);
        e->QueryIntAttribute("height", &h);
        sheet.images[e->Attribute("name")] = sheet.picture.cropped(x, y, w, h);
        sheet.order.push_back(e->Attribute("name"));
    }
    return sheet;
}

// The parity of the column plus the row of 8-pixel squares picks the shade: (9, 5) is in column 1,
// row 0, sum 1, so it gets the lighter one, while (20, 5) sums to 2 and gets the darker.
Paint checker()
{
    return [](float x, float y)
    {
        const bool odd = (int(x) / 8 + int(y) / 8) % 2;
        return odd ? hex(0x2a2e33) : hex(0x1e2226);
    };
}

// Here y is the top of the text; text() below takes the vertical centre instead.
void label(Canvas& c, const Font& font, const std::string& text, int x, int y, int size, Colour colour)
{
    c.drawMask(font.render(text, size), x, y, [colour](float, float) { return colour; });
}

// Every image of the sheet in rows, with its name and size under it.
Canvas contactSheet(const Sheet& sheet, const Font& font)
{
    // Works in two passes: the first flows the cells into rows to learn the total height, the
    // second draws. The canvas cannot be created before the rows are known.
    const int width = 1200, gap = 16, labelHeight = 30;
    struct Cell
    {
        int x, y;
    };
    // Runs parallel to sheet.order: cells[i] is the top left corner of the image named order[i].
    std::vector<Cell> cells;
    // Starting at 50 keeps the strip above free for the title. row holds the height of the tallest
    // cell in the current row.
    int x = gap, y = 50, row = 0;
    for (const std::string& name : sheet.order)
    {
        const Canvas& img = sheet.images.at(name);
        // Small images are doubled if both sides are at most 40: 40x20 is shown as 80x40, 41x20
        // stays as it is. The drawing pass repeats this test, and the two must agree or pictures
        // will not fit their cells.
        const int scale = img.width() <= 40 && img.height() <= 40 ? 2 : 1;
        const std::string caption =
            name + " " + std::to_string(img.width()) + "x" + std::to_string(img.height());
        // The cell takes the wider of picture and caption, so neighbouring captions don't run
        // together. The picture's share is capped at 1200 - 32 = 1168.
        const int cw =
            std::max(std::min(img.width() * scale, width - 2 * gap), font.measure(caption, 12) + 4);
        // Uses the height before any shrinking to the page width, so it is an upper bound: a
        // 2048x1024 image reserves 1054 rows although it is drawn 584 high.
        const int ch = img.height() * scale + labelHeight;
        // A picture at the 1168 cap still fits a row of its own: 16 + 1168 = 1184, which is not
        // beyond the limit.
        if (x + cw > width - gap)
        {
            x = gap;
            y += row + gap;
            row = 0;
        }
        cells.push_back({x, y});
        x += cw + gap;
        row = std::max(row, ch);
    }
    // The last row's height is not yet in y, so it is added here. A sheet without images gives 50
    // + 0 + 16 = 66 rows with just the title.
    Canvas c(width, y + row + gap);
    c.fillAll([](float, float) { return hex(0x101316); });
    label(c, font,
          sheet.name + "  (" + std::to_string(sheet.picture.width()) + " x " +
              std::to_string(sheet.picture.height()) + ")",
          gap, 12, 20, hex(0xe0f4ff));
    for (size_t i = 0; i < sheet.order.size(); ++i)
    {
        const Canvas& img = sheet.images.at(sheet.order[i]);
        const int scale = img.width() <= 40 && img.height() <= 40 ? 2 : 1;
        // Images wider than the page shrink with their proportions kept. The max guards the
        // division against an image of zero width.
        const int w = std::min(img.width() * scale, width - 2 * gap),
                  h = img.height() * scale * w / std::max(1, img.width() * scale);
        // The checkerboard gets a canvas of its own because fillAll covers a whole canvas. Lying
        // under the image, it shows where the image is transparent.
        Canvas back(w, h);
        back.fillAll(checker());
        c.draw(back, cells[i].x, cells[i].y);
        c.drawStretched(img, cells[i].x, cells[i].y, w, h);
        label(c, font,
              sheet.order[i] + " " + std::to_string(img.width()) + "x" + std::to_string(img.height()),
              cells[i].x, cells[i].y + h + 4, 12, hex(0x9fb8c8));
    }
    return c;
}

// Draws a nine-piece frame `prefix` of the skin over the rectangle.
void frame9(Canvas& c, const Sheet& skin, const std::string& prefix, int x, int y, int w, int h,
            bool middle = true)
{
    // Border widths come from two corners: the top left one gives left and top, the bottom right
    // one gives right and bottom. The other two corners must have matching sizes or the joints
    // show gaps or overlaps.
    const Canvas& tl = skin.images.at(prefix + "TopLeft");
    const Canvas& br = skin.images.at(prefix + "BottomRight");
    const int l = tl.width(), t = tl.height(), r = br.width(), b = br.height();
    // Without the middle, whatever is already on the canvas shows through, and the skin need not
    // have that piece.
    if (middle)
        c.drawStretched(skin.images.at(prefix + "Middle"), x + l, y + t, w - l - r, h - t - b);
    // Edges stretch along their length and keep the corners' thickness: with 10-pixel corners a
    // frame 128 wide gets a top edge of 108.
    c.drawStretched(skin.images.at(prefix + "Top"), x + l, y, w - l - r, t);
    c.drawStretched(skin.images.at(prefix + "Bottom"), x + l, y + h - b, w - l - r, b);
    c.drawStretched(skin.images.at(prefix + "Left"), x, y + t, l, h - t - b);
    c.drawStretched(skin.images.at(prefix + "Right"), x + w - r, y + t, r, h - t - b);
    c.draw(tl, x, y);
    c.draw(skin.images.at(prefix + "TopRight"), x + w - r, y);
    c.draw(skin.images.at(prefix + "BottomLeft"), x, y + h - b);
    c.draw(br, x + w - r, y + h - b);
}

// Three pieces along x (Left, Middle, Right) or y (Top, Middle, Bottom).
void frame3(Canvas& c, const Sheet& skin, const std::string& prefix, int x, int y, int w, int h,
            bool horizontal)
{
    if (horizontal)
    {
        // The end pieces keep their natural length and the middle takes what is left, so w should
        // be at least l + r. Across the bar, the three pieces stretch to h.
        const int l = skin.images.at(prefix + "Left").width(), r = skin.images.at(prefix + "Right").width();
        c.drawStretched(skin.images.at(prefix + "Left"), x, y, l, h);
        c.drawStretched(skin.images.at(prefix + "Middle"), x + l, y, w - l - r, h);
        c.drawStretched(skin.images.at(prefix + "Right"), x + w - r, y, r, h);
    }
    else
    {
        const int t = skin.images.at(prefix + "Top").height(), b = skin.images.at(prefix + "Bottom").height();
        c.drawStretched(skin.images.at(prefix + "Top"), x, y, w, t);
        c.drawStretched(skin.images.at(prefix + "Middle"), x, y + t, w, h - t - b);
        c.drawStretched(skin.images.at(prefix + "Bottom"), x, y + h - b, w, b);
    }
}

// Centres the rendered mask on centreY, so callers pass the middle line of a row or widget, such
// as y + 17 for a button 34 high.
void text(Canvas& c, const Font& font, const std::string& s, int x, int centreY, int size, Colour colour)
{
    int baseline = 0;
    const Mask m = font.render(s, size, 0.0f, &baseline);
    c.drawMask(m, x, centreY - m.height / 2, [colour](float, float) { return colour; });
}

// state is both part of the image names ("Button" + state + piece) and the key for the caption
// colour, so it must be spelled as in the skin.
void button(Canvas& c, const Sheet& skin, const Font& font, const std::string& state,
            const std::string& caption, int x, int y, int w)
{
    frame9(c, skin, "Button" + state, x, y, w, 34);
    const Colour colour = state == "Disabled" ? hex(0x5e6b76)
                          : state == "Hover"  ? hex(0xffffff)
                          : state == "Pushed" ? hex(0x9ff0ff)
                                              : hex(0xd6ecf7);
    // Centres the caption: 40 pixels of text in a width of 128 start at x + 44. Wider text sticks
    // out equally on both sides.
    const int tw = font.measure(caption, 15);
    text(c, font, caption, x + (w - tw) / 2, y + 17, 15, colour);
}

// A mock options dialog over the menu background, built from the skin like the looknfeel does.
Canvas widgets(const Sheet& skin, const Sheet& background, const Sheet& words, const Sheet& extras,
               const Font& bold, const Font& regular)
{
    // Painted from back to front, since later draws cover earlier ones. Skin pieces are fetched
    // with at(), so a missing one throws and no Widgets.png is written.
    Canvas c(1024, 768);
    c.draw(background.images.at("Image"), 0, 0);
    c.draw(extras.images.at("LeftBar"), 16, 84);
    c.draw(extras.images.at("RightBar"), 1024 - 16 - extras.images.at("RightBar").width(), 84);
    // Menu words are looked up with count() first, so a missing word is left out instead of
    // failing the run.
    if (words.images.count("Options"))
        c.draw(words.images.at("Options"), 80, 20);
    // Frame window with title bar.
    const int wx = 80, wy = 100, ww = 600, wh = 560, th = 30;
    frame3(c, skin, "Titlebar", wx, wy, ww, th, true);
    text(c, bold, "Configuration", wx + 16, wy + th / 2, 15, hex(0xe8f8ff));
    c.draw(skin.images.at("CloseNormal"), wx + ww - 28, wy + (th - 20) / 2);
    frame9(c, skin, "Window", wx, wy + th, ww, wh - th);
    // Frame window's top pieces are hidden under the titlebar, so the frame starts below it:
    // draw the body again without its top row of pieces.
    const int lx = wx + 24;
    // A running cursor for the rows of the dialog. It starts at 154 and reaches 614 for the
    // buttons, which end at 648, inside the window's bottom edge at 660. Making a row taller uses
    // up that slack of 12.
    int y = wy + th + 24;
    text(c, bold, "Language", lx, y + 14, 15, hex(0xd6ecf7));
    // Combobox: editbox + button.
    frame9(c, skin, "Inset", lx + 150, y, 220, 28);
    text(c, bold, "English", lx + 158, y + 14, 15, hex(0xe8f8ff));
    c.drawStretched(skin.images.at("ComboButtonNormal"), lx + 150 + 220, y, 28, 28);
    y += 44;
    text(c, bold, "Mouse sensitivity", lx, y + 7, 15, hex(0xd6ecf7));
    // Draws a horizontal slider of total length w. pos runs from 0 to 1, and hover switches the
    // right arrow and the thumb to their highlighted images.
    const auto hscroll = [&](int sx, int sy, int w, float pos, bool hover)
    {
        const int aw = skin.images.at("ScrollLeftNormal").width();
        c.draw(skin.images.at("ScrollLeftNormal"), sx, sy);
        frame3(c, skin, "HScrollTrack", sx + aw, sy, w - 2 * aw, 14, true);
        c.draw(skin.images.at(hover ? "ScrollRightHover" : "ScrollRightNormal"), sx + w - aw, sy);
        // The thumb's travel is the track less the thumb's own length, so pos 1 ends flush with
        // the right arrow. With 14-pixel arrows and w 248 the travel is 180, and pos 0.8 moves the
        // thumb 144.
        const int tw = 40, tx = sx + aw + int(pos * float(w - 2 * aw - tw));
        frame3(c, skin, hover ? "HScrollThumbHover" : "HScrollThumbNormal", tx, sy, tw, 14, true);
    };
    hscroll(lx + 150, y, 248, 0.35f, false);
    y += 30;
    text(c, bold, "Music volume", lx, y + 7, 15, hex(0xd6ecf7));
    hscroll(lx + 150, y, 248, 0.8f, true);
    y += 40;
    // Radio buttons in a group frame.
    frame9(c, skin, "Panel", lx, y, 552, 64);
    text(c, bold, "Shadow quality", lx + 14, y + 16, 13, hex(0x9fe8ff));
    const char* shadows[] = {"Low", "Medium", "High"};
    // The second choice shows the selected look and the third the hovered one. The mark is an
    // overlay, drawn on top of the normal button at the same spot.
    for (int i = 0; i < 3; ++i)
    {
        const int rx = lx + 20 + i * 170, ry = y + 32;
        c.draw(skin.images.at(i == 2 ? "RadioHover" : "RadioNormal"), rx, ry);
        if (i == 1)
            c.draw(skin.images.at("RadioMark"), rx, ry);
        text(c, bold, shadows[i], rx + 26, ry + 10, 15, i == 2 ? hex(0xffffff) : hex(0xd6ecf7));
    }
    y += 80;
    // Multi-column list with a selected row and a vertical scrollbar.
    const int lw = 552, lh = 200;
    frame9(c, skin, "Inset", lx, y, lw, lh);
    const int hx = lx + 8, hy = y + 8, hw = lw - 16;
    // The two header halves fill the inner width of 536 exactly: 266 + 2 for the splitter, twice.
    c.drawStretched(skin.images.at("HeaderNormal"), hx, hy, hw / 2 - 2, 24);
    c.draw(skin.images.at("HeaderSplitter"), hx + hw / 2 - 2, hy);
    c.drawStretched(skin.images.at("HeaderHover"), hx + hw / 2, hy, hw / 2 - 2, 24);
    c.draw(skin.images.at("HeaderSplitter"), hx + hw - 2, hy);
    text(c, bold, "Action", hx + 8, hy + 12, 15, hex(0x9fe8ff));
    text(c, bold, "Key", hx + hw / 2 + 8, hy + 12, 15, hex(0x9fe8ff));
    const char* rows[][2] = {{"Move forward", "W"}, {"Move backward", "S"}, {"Move left", "A"},
                             {"Move right", "D"},   {"Activate", "E"},      {"Quick save", "F5"}};
    for (int i = 0; i < 6; ++i)
    {
        const int ry = hy + 30 + i * 22;
        // Drawn before the row's text so that it lies behind it. Being 18 narrower than the inner
        // width, it stops 4 pixels short of the scrollbar.
        if (i == 2)
            c.drawStretched(skin.images.at("ListboxSelectionBrush"), hx, ry, hw - 18, 22);
        text(c, regular, rows[i][0], hx + 8, ry + 11, 15, hex(0xe8f8ff));
        text(c, regular, rows[i][1], hx + hw / 2 + 8, ry + 11, 15, hex(0xe8f8ff));
    }
    // The scrollbar stands inside the right border and starts 2 pixels below the header, whose
    // right end reaches over it.
    const int sx = lx + lw - 8 - 14, sy = hy + 26, sh = lh - 44;
    c.draw(skin.images.at("ScrollUpNormal"), sx, sy);
    frame3(c, skin, "VScrollTrack", sx, sy + 14, 14, sh - 28, false);
    c.draw(skin.images.at("ScrollDownNormal"), sx, sy + sh - 14);
    frame3(c, skin, "VScrollThumbNormal", sx, sy + 20, 14, 50, false);
    y += lh + 20;
    // Edit box with caret and the buttons.
    frame9(c, skin, "Inset", lx, y, 240, 30);
    text(c, bold, "Player One", lx + 8, y + 15, 15, hex(0xe8f8ff));
    // The caret's place is measured with the same font, size and string as the text above; change
    // one and the other must follow.
    c.drawStretched(skin.images.at("EditCaret"), lx + 8 + bold.measure("Player One", 15) + 2, y + 7, 2, 16);
    y += 46;
    const char* states[] = {"Normal", "Hover", "Pushed", "Disabled"};
    const char* captions[] = {"Default", "Ok", "Cancel", "Apply"};
    for (int i = 0; i < 4; ++i)
        button(c, skin, bold, states[i], captions[i], lx + i * 140, y, 128);
    // Menu words at the right, as the main menu shows them.
    int my = 180;
    // Words are right-aligned at x = 954 and stacked by their own heights, so a missing one leaves
    // no hole.
    for (const char* name :
         {"ContinueNormal", "NewSelect", "LoadNormal", "OptionsNormal", "CreditsNormal", "ExitNormal"})
        if (words.images.count(name))
        {
            const Canvas& w = words.images.at(name);
            c.draw(w, 1024 - 70 - w.width(), my);
            my += w.height() + 6;
        }
    // Cursors.
    c.draw(skin.images.at("MouseArrow"), 700, 620);
    c.draw(skin.images.at("MouseTarget"), 760, 610);
    c.draw(skin.images.at("MouseTargetCE"), 810, 610);
    c.draw(skin.images.at("MouseTextBar"), 870, 616);
    return c;
}
} // namespace

// Returns 2 for a wrong argument count, 1 when anything throws, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "Usage: guigallery <imagesets folder> <font folder> <output folder>\n";
        return 2;
    }
    try
    {
        const std::string in = argv[1], fonts = argv[2], out = argv[3];
        fs::create_directories(out);
        const Font bold(fonts + "/DejaVuSansCondensed-Bold.ttf"), regular(fonts + "/DejaVuSansCondensed.ttf");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(in))
            if (entry.path().extension() == ".imageset")
                files.push_back(entry.path().string());
        // Directory iteration has no defined order; sorting makes the processing order, and so the
        // first error reported, repeatable.
        std::sort(files.begin(), files.end());
        std::map<std::string, Sheet> sheets;
        for (const std::string& file : files)
        {
            Sheet sheet = readSheet(file);
            ToolCommon::writePng(out + "/" + sheet.name + ".png", contactSheet(sheet, bold).toPicture());
            // Moved away last, because the contact sheet above still reads it.
            sheets.emplace(sheet.name, std::move(sheet));
        }
        // Checked up front so that the error names the missing sheet; at() below would throw
        // without saying which. The contact sheets are already written by then.
        for (const char* needed :
             {"TarvekLook", "TarvekMenuBackground", "TarvekLang_english", "TarvekExtrasInterface"})
            if (!sheets.count(needed))
                throw std::runtime_error(std::string("the sheet ") + needed + " is missing from " + in);
        ToolCommon::writePng(out + "/Widgets.png",
                             widgets(sheets.at("TarvekLook"), sheets.at("TarvekMenuBackground"),
                                     sheets.at("TarvekLang_english"), sheets.at("TarvekExtrasInterface"),
                                     bold, regular)
                                 .toPicture());
        std::cout << "GUI gallery written to " << out << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "guigallery: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
