/*
 * Turns shapes given as distance functions into anti-aliased pixels in a premultiplied float RGBA
 * buffer, and composites masks and other canvases onto it. Colours arrive straight: the filling
 * methods hand them with a coverage to blend, which premultiplies and covers, while glow and
 * addMask go through addLight, which adds. Those two pixel methods clip to the canvas, so shapes
 * and masks may hang over its edges. Layers build on what is already stored, so the order of calls
 * decides the result. fromPicture premultiplies straight bytes on the way in, and toPicture
 * divides the alpha out again at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace GuiGen
{

// The top eight bits of rgb are ignored; 0xFF8000 gives r = 1, g = 128 / 255 = 0.502, b = 0.
Colour hex(uint32_t rgb, float alpha)
{
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            alpha};
}

// t is not clamped: values outside 0..1 extrapolate past a or b, so callers clamp where that
// matters.
Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour withAlpha(Colour c, float alpha)
{
    c.a = alpha;
    return c;
}

Colour scaled(Colour c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Swapping the edges gives a falling ramp: with e0 = 1, e1 = 0 and x = 0.25, t is 0.75 and the
// result 0.84. The edges must differ, because their difference is the divisor.
float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float sdRoundBox(float px, float py, float cx, float cy, float hx, float hy, float radius)
{
    // q is measured from the centre of the corner circle. For hx = hy = 10 and radius 2, the point
    // 13 right of the centre has qx = 5 and qy = -8, so the distance is 5 + 0 - 2 = 3. Inside,
    // both are negative and the min term supplies the depth: -8 - 2 = -10 at the centre.
    const float qx = std::fabs(px - cx) - hx + radius;
    const float qy = std::fabs(py - cy) - hy + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdChamferBox(float px, float py, float cx, float cy, float hx, float hy, float chamfer)
{
    const float ax = std::fabs(px - cx), ay = std::fabs(py - cy);
    const float box = sdRoundBox(px, py, cx, cy, hx, hy, 0.0f);
    // The cut line meets a side `chamfer` pixels before the corner. The factor 1/sqrt(2) turns the
    // excess of ax + ay into a perpendicular distance in pixels, which the coverage ramp in fill
    // relies on. Taking the max keeps only what lies inside both the box and the cut.
    const float cut = (ax + ay - (hx + hy - chamfer)) * 0.70710678f;
    return std::max(box, cut);
}

float sdCircle(float px, float py, float cx, float cy, float radius)
{
    return std::hypot(px - cx, py - cy) - radius;
}

// The result is never negative, as a segment has no inside; subtract a radius to get a thick line
// with round ends.
float sdSegment(float px, float py, float ax, float ay, float bx, float by)
{
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    // h is the nearest point's position along the segment, 0 at a and 1 at b. A segment of zero
    // length would divide by zero, so it is treated as the point a.
    const float h = len2 > 0.0f ? clamp01((pax * bax + pay * bay) / len2) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h);
}

float sdPolygon(float px, float py, const std::vector<float>& pts)
{
    const size_t n = pts.size() / 2;
    float d = 1e30f;
    bool inside = false;
    // j trails i and starts at the last vertex, which closes the outline without repeating the
    // first point. With no points the loop does not run and the huge starting distance is
    // returned, meaning far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
        d = std::min(d, sdSegment(px, py, xi, yi, xj, yj));
        // Even-odd test: an edge counts if it spans py and crosses to the right of the point. The
        // first condition also ensures yi and yj differ, so the division is never by zero.
        if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi))
            inside = !inside;
    }
    return inside ? -d : d;
}

namespace
{
uint32_t hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic makes the overflow well defined and lets negative coordinates wrap, so
    // the same cell and seed give the same value.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float lattice(int x, int y, uint32_t seed)
{
    // 24 bits fit a float exactly, so both 0 and 1 can be reached and nothing is rounded past 1.
    return float(hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}
} // namespace

float valueNoise(float x, float y, uint32_t seed)
{
    // floor, not a plain cast, keeps fx and fy in 0..1 for negative coordinates too; a cast would
    // round toward zero and break the pattern there.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    // The eased weights have zero slope at the cell borders, which hides the lattice as creases
    // would otherwise show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Needs at least one octave, since norm stays zero without one. Dividing by norm brings the sum
// back to 0..1: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
float fbm(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

namespace
{
// One horizontal and one vertical box pass.
Mask boxPass(const Mask& in, int r)
{
    // The horizontal pass writes to tmp and the vertical one to out, because the running sums
    // still need unblurred values behind the current pixel.
    Mask tmp(in.width, in.height), out(in.width, in.height);
    const float norm = 1.0f / float(2 * r + 1);
    for (int y = 0; y < in.height; ++y)
    {
        float acc = 0.0f;
        for (int x = -r; x <= r; ++x)
            acc += in.at(x, y);
        for (int x = 0; x < in.width; ++x)
        {
            tmp.ref(x, y) = acc * norm;
            // Slides the window one pixel: the value entering on the right is added, the one
            // leaving on the left dropped, so the cost per pixel does not grow with r. Mask::at
            // gives 0 outside, so coverage fades near the borders.
            acc += in.at(x + r + 1, y) - in.at(x - r, y);
        }
    }
    for (int x = 0; x < in.width; ++x)
    {
        float acc = 0.0f;
        for (int y = -r; y <= r; ++y)
            acc += tmp.at(x, y);
        for (int y = 0; y < in.height; ++y)
        {
            out.ref(x, y) = acc * norm;
            acc += tmp.at(x, y + r + 1) - tmp.at(x, y - r);
        }
    }
    return out;
}
} // namespace

Mask blurred(const Mask& mask, int radius)
{
    if (radius <= 0)
        return mask;
    // Three passes of half the radius reach 3 * r pixels: radius 28 gives r = 14 and a reach of
    // 42. The mask keeps its size, so it needs enough padding or the blur is cut off.
    const int r = std::max(1, radius / 2);
    return boxPass(boxPass(boxPass(mask, r), r), r);
}

Mask dilated(const Mask& mask, float radius)
{
    Mask out(mask.width, mask.height);
    const int r = int(std::ceil(radius));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            float best = 0.0f;
            for (int dy = -r; dy <= r && best < 1.0f; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    // A soft brush edge: with radius 4, a neighbour at distance 3 counts fully, at
                    // 4 by half and at 5 not at all.
                    const float falloff = clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
                    best = std::max(best, mask.at(x + dx, y + dy) * falloff);
                }
            out.ref(x, y) = best;
        }
    return out;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_px(size_t(width) * size_t(height) * 4, 0.0f)
{
}

void Canvas::blend(int x, int y, const Colour& c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // The clamp keeps stored alpha within 0..1 even when a caller's opacity pushes the coverage
    // above 1.
    const float a = clamp01(c.a * coverage);
    if (a <= 0.0f)
        return;
    float* p = &m_px[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    p[0] = c.r * a + p[0] * (1.0f - a);
    p[1] = c.g * a + p[1] * (1.0f - a);
    p[2] = c.b * a + p[2] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

void Canvas::addLight(int x, int y, const Colour& c, float amount)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || amount <= 0.0f)
        return;
    float* p = &m_px[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    const float a = c.a * amount;
    p[0] += c.r * a;
    p[1] += c.g * a;
    p[2] += c.b * a;
    // Alpha grows by the brightest channel, so light on an empty pixel keeps its hue when alpha is
    // divided out later. Only alpha is capped; rgb may pass 1 and is clamped in toPicture.
    p[3] = std::min(1.0f, p[3] + a * std::max(c.r, std::max(c.g, c.b)));
}

Region around(float x, float y, float radius)
{
    // The extra pixel each way leaves room for soft edges, and the upper bounds are exclusive: x =
    // 10 with radius 3 gives columns 6 to 14.
    return {int(std::floor(x - radius)) - 1, int(std::floor(y - radius)) - 1, int(std::ceil(x + radius)) + 2,
            int(std::ceil(y + radius)) + 2};
}

void Canvas::fill(const Sdf& shape, const Paint& paint, Region r)
{
    for (int y = std::max(0, r.y0); y < std::min(m_height, r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(m_width, r.x1); ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // A pixel centre right on the outline gets half coverage, and the ramp is one pixel
            // wide. This holds only if the shape measures in pixels; a steeper or flatter function
            // gives a harder or blurrier edge.
            const float cover = clamp01(0.5f - shape(fx, fy));
            if (cover > 0.0f)
                blend(x, y, paint(fx, fy), cover);
        }
}

void Canvas::fill(const Sdf& shape, const Colour& colour, Region region)
{
    fill(
        shape, [colour](float, float) { return colour; }, region);
}

void Canvas::stroke(const Sdf& shape, float inset, float width, const Paint& paint)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Adding inset moves the zero line inwards. With inset 2.5 and width 5, the band runs
            // from the outline itself to 5 pixels inside it.
            const float d = std::fabs(shape(fx, fy) + inset);
            const float cover = clamp01(width * 0.5f + 0.5f - d);
            if (cover > 0.0f)
                blend(x, y, paint(fx, fy), cover);
        }
}

void Canvas::glow(const Sdf& shape, float radius, const Colour& colour, float strength, Region r)
{
    for (int y = std::max(0, r.y0); y < std::min(m_height, r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(m_width, r.x1); ++x)
        {
            const float d = std::fabs(shape(float(x) + 0.5f, float(y) + 0.5f));
            // Also keeps a zero radius from reaching the division below. The light falls off with
            // the square: halfway out, a quarter of the strength is left.
            if (d < radius)
            {
                const float t = 1.0f - d / radius;
                addLight(x, y, colour, strength * t * t);
            }
        }
}

void Canvas::fillAll(const Paint& paint)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            blend(x, y, paint(float(x) + 0.5f, float(y) + 0.5f), 1.0f);
}

void Canvas::drawMask(const Mask& mask, int ox, int oy, const Paint& paint, float opacity)
{
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            const float m = mask.v[size_t(y) * size_t(mask.width) + size_t(x)] * opacity;
            if (m > 0.0f)
                blend(ox + x, oy + y, paint(float(ox + x) + 0.5f, float(oy + y) + 0.5f), m);
        }
}

void Canvas::addMask(const Mask& mask, int ox, int oy, const Colour& colour, float strength)
{
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            addLight(ox + x, oy + y, colour, mask.v[size_t(y) * size_t(mask.width) + size_t(x)] * strength);
}

void Canvas::draw(const Canvas& other, int ox, int oy)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x)
        {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const float* s = &other.m_px[(size_t(y) * size_t(other.m_width) + size_t(x)) * 4];
            float* d = &m_px[(size_t(ty) * size_t(m_width) + size_t(tx)) * 4];
            // Both canvases are premultiplied, so the source is added as it is; multiplying by its
            // alpha again would darken soft edges.
            for (int i = 0; i < 4; ++i)
                d[i] = s[i] + d[i] * (1.0f - s[3]);
        }
}

Canvas Canvas::cropped(int x0, int y0, int w, int h) const
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Parts of the rectangle outside the canvas repeat the nearest edge pixel instead of
            // being transparent. The canvas must not be empty, or the clamp range is inverted.
            const int sx = std::clamp(x0 + x, 0, m_width - 1), sy = std::clamp(y0 + y, 0, m_height - 1);
            std::copy_n(&m_px[(size_t(sy) * size_t(m_width) + size_t(sx)) * 4], 4,
                        &out.m_px[(size_t(y) * size_t(w) + size_t(x)) * 4]);
        }
    return out;
}

void Canvas::drawStretched(const Canvas& other, int ox, int oy, int w, int h)
{
    if (other.m_width == 0 || other.m_height == 0)
        return;
    Canvas scaledCopy(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Maps pixel centre to pixel centre: stretching 4 columns to 8, column 1 samples at
            // 1.5 * 4 / 8 - 0.5 = 0.25. Column 0 would land at -0.25 and is clamped to the edge.
            const float sx = std::clamp((float(x) + 0.5f) * float(other.m_width) / float(w) - 0.5f, 0.0f,
                                        float(other.m_width - 1));
            const float sy = std::clamp((float(y) + 0.5f) * float(other.m_height) / float(h) - 0.5f, 0.0f,
                                        float(other.m_height - 1));
            const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, other.m_width - 1),
                      y1 = std::min(y0 + 1, other.m_height - 1);
            const float fx = sx - float(x0), fy = sy - float(y0);
            for (int i = 0; i < 4; ++i)
            {
                const auto at = [&](int px, int py)
                { return other.m_px[(size_t(py) * size_t(other.m_width) + size_t(px)) * 4 + size_t(i)]; };
                // Interpolating premultiplied values keeps the colour of transparent pixels from
                // bleeding into the edges.
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                scaledCopy.m_px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(i)] =
                    top + (bottom - top) * fy;
            }
        }
    draw(scaledCopy, ox, oy);
}

Canvas Canvas::fromPicture(const ToolCommon::Picture& picture)
{
    Canvas out(picture.width, picture.height);
    for (size_t i = 0, n = size_t(picture.width) * size_t(picture.height); i < n; ++i)
    {
        const float a = float(picture.rgba[i * 4 + 3]) / 255.0f;
        for (int k = 0; k < 3; ++k)
            out.m_px[i * 4 + size_t(k)] = float(picture.rgba[i * 4 + size_t(k)]) / 255.0f * a;
        out.m_px[i * 4 + 3] = a;
    }
    return out;
}

Canvas Canvas::mirroredX() const
{
    Canvas out(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            std::copy_n(&m_px[(size_t(y) * size_t(m_width) + size_t(m_width - 1 - x)) * 4], 4,
                        &out.m_px[(size_t(y) * size_t(m_width) + size_t(x)) * 4]);
    return out;
}

// The factor's own alpha is ignored.
void Canvas::tint(const Colour& f)
{
    for (size_t i = 0; i < m_px.size(); i += 4)
    {
        m_px[i] *= f.r;
        m_px[i + 1] *= f.g;
        m_px[i + 2] *= f.b;
    }
}

ToolCommon::Picture Canvas::toPicture() const
{
    ToolCommon::Picture pic(m_width, m_height);
    for (size_t i = 0, n = size_t(m_width) * size_t(m_height); i < n; ++i)
    {
        const float* p = &m_px[i * 4];
        const float a = clamp01(p[3]);
        uint8_t* o = &pic.rgba[i * 4];
        for (int c = 0; c < 3; ++c)
        {
            // A fully transparent pixel becomes black rather than dividing by zero. Stored 0.25 at
            // alpha 0.5 gives a straight 0.5, written as 128.
            const float straight = a > 0.0f ? p[c] / a : 0.0f;
            o[c] = uint8_t(std::lround(clamp01(straight) * 255.0f));
        }
        o[3] = uint8_t(std::lround(a * 255.0f));
    }
    return pic;
}

} // namespace GuiGen
