// Float RGBA canvas with anti-aliased shape filling (signed distance functions),
// gradients, noise and compositing. Everything the GUI pictures are drawn with.
#pragma once
#include <Png.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace GuiGen
{

// A straight (not premultiplied) colour, components 0..1.
struct Colour
{
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha.
Colour hex(uint32_t rgb, float alpha = 1.0f);
Colour mix(const Colour& a, const Colour& b, float t);
Colour withAlpha(Colour c, float alpha);
Colour scaled(Colour c, float factor); // scales r, g, b

float clamp01(float v);
float smoothstep(float e0, float e1, float x);

// Signed distances (negative inside) at point (px, py).
float sdRoundBox(float px, float py, float cx, float cy, float hx, float hy, float radius);
// Box with its four corners cut off at 45 degrees by `chamfer` pixels.
float sdChamferBox(float px, float py, float cx, float cy, float hx, float hy, float chamfer);
float sdCircle(float px, float py, float cx, float cy, float radius);
float sdSegment(float px, float py, float ax, float ay, float bx, float by);
// Polygon given as x0,y0,x1,y1,... (any simple polygon).
float sdPolygon(float px, float py, const std::vector<float>& points);

using Sdf = std::function<float(float x, float y)>;

// Pixel region to work in (x1, y1 exclusive); the default covers any canvas.
struct Region
{
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};
// The region around a point, `radius` pixels each way.
Region around(float x, float y, float radius);
using Paint = std::function<Colour(float x, float y)>;

// Deterministic value noise in 0..1 and its fractal sum.
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves);

// Coverage mask (0..1 per pixel), used for text and glows.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<float> v;
    Mask() = default;
    Mask(int w, int h) : width(w), height(h), v(size_t(w) * size_t(h), 0.0f) {}
    float at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f
                                                             : v[size_t(y) * size_t(width) + size_t(x)];
    }
    float& ref(int x, int y) { return v[size_t(y) * size_t(width) + size_t(x)]; }
};

// Box blur applied three times (close to a Gaussian of about `radius`).
Mask blurred(const Mask& mask, int radius);
// Grows the covered area by `radius` pixels (round brush).
Mask dilated(const Mask& mask, float radius);

class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Composites a straight colour over the pixel with the given coverage.
    void blend(int x, int y, const Colour& c, float coverage);
    // Adds light (for glows): rgb * a * amount, alpha grows accordingly.
    void addLight(int x, int y, const Colour& c, float amount);

    // Fills the shape with the paint (evaluated at pixel centres), anti-aliased.
    void fill(const Sdf& shape, const Paint& paint, Region region = {});
    void fill(const Sdf& shape, const Colour& colour, Region region = {});
    // Draws a band of width `width` centred on the shape's outline shifted inwards by `inset`.
    void stroke(const Sdf& shape, float inset, float width, const Paint& paint);
    // Adds a soft light around the shape's outline (outside and inside) that fades over `radius`.
    void glow(const Sdf& shape, float radius, const Colour& colour, float strength, Region region = {});
    // Paints the whole canvas.
    void fillAll(const Paint& paint);

    // Draws a mask at (x, y) with the paint (in canvas coordinates).
    void drawMask(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1.0f);
    void addMask(const Mask& mask, int x, int y, const Colour& colour, float strength);

    // Composites another canvas over this one at (x, y).
    void draw(const Canvas& other, int x, int y);
    Canvas cropped(int x, int y, int w, int h) const;
    Canvas mirroredX() const;
    // Draws `other` stretched over the w x h rectangle at (x, y) (bilinear).
    void drawStretched(const Canvas& other, int x, int y, int w, int h);
    // Straight-alpha RGBA picture to canvas.
    static Canvas fromPicture(const ToolCommon::Picture& picture);
    // Multiplies every pixel's rgb (premultiplied, so alpha is kept).
    void tint(const Colour& factor);

    ToolCommon::Picture toPicture() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_px; // premultiplied RGBA
};

} // namespace GuiGen
