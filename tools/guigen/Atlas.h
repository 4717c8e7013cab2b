// Packs named pictures into one sheet and writes the PNG with its CEGUI imageset.
#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

namespace GuiGen
{

class Atlas
{
public:
    explicit Atlas(std::string name) : m_name(std::move(name)) {}

    // Adds a picture; (offsetX, offsetY) is the CEGUI draw offset (cursor hot spots).
    void add(const std::string& name, const Canvas& picture, int offsetX = 0, int offsetY = 0);
    // Cuts a drawn widget into the nine pieces of a stretchable frame:
    // <prefix>TopLeft, Top, TopRight, Left, Middle, Right, BottomLeft, Bottom, BottomRight.
    void addNineSlice(const std::string& prefix, const Canvas& picture, int corner);
    // Three pieces along x (<prefix>Left, Middle, Right) or along y (Top, Middle, Bottom).
    void addThreeSlice(const std::string& prefix, const Canvas& picture, int edge, bool horizontal);

    // Packs the pictures (in the order added, tallest rows first) into a power-of-two sheet
    // and writes <dir>/<name>.png and <dir>/<name>.imageset. Throws on failure.
    void write(const std::string& dir) const;

    const std::string& name() const { return m_name; }

private:
    struct Entry
    {
        std::string name;
        Canvas picture;
        int offsetX, offsetY;
    };
    std::string m_name;
    std::vector<Entry> m_entries;
};

// Writes a sheet holding one picture named "Image" exactly at its size (no packing).
void writeSinglePicture(const std::string& dir, const std::string& imagesetName, const Canvas& picture);

} // namespace GuiGen
