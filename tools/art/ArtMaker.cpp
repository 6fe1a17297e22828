// Paints the block atlas (16 x 16 tiles of 16 pixels) and the UI sprite sheet from their readable
// description (data/Art/Art.json) into PNG files, with the sheet's sprite rectangles beside it. Sprites
// are rounded rectangles (panels, buttons, bars) or icons drawn from shapes, anti-aliased.
//
//   vv_art_maker DESCRIPTION OUTPUT_FOLDER
//
// Tile n sits in column n % 16, row n / 16 counted from the bottom of the atlas, as the block meshes'
// texture coordinates expect. Patterns are seeded by tile number, so every build paints the same pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

namespace {

using Json = nlohmann::json;
using Rgba = std::array<int, 4>;

// Anything but an array of three or more entries gives the fallback, opaque white unless the
// caller names another. A missing fourth number means opaque, so [200, 100, 50] becomes {200, 100,
// 50, 255}.
Rgba ColorOf(const Json& j, Rgba fallback = {255, 255, 255, 255}) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j.size() > 3 ? j[3].get<int>() : 255};
}

// Leaves alpha alone. The clamp matters because Image::Set narrows to a byte: 250 + 12 stays 255
// here, where 262 would wrap to 6.
Rgba Shade(Rgba c, int by) {
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(c[i] + by, 0, 255);
    return c;
}

struct Image {
    int width, height;
    std::vector<std::uint8_t> pixels;
    // All zeros is transparent black, so whatever no tile or sprite paints stays fully
    // transparent.
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    void Set(int x, int y, Rgba c) {  // y from the top
        // Pixels outside are dropped. Without the test, x == width would land on the first pixel
        // of the next row.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        // Four bytes a pixel, row after row from the top. The cast comes first so that the product
        // is computed in size_t.
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        for (int i = 0; i < 4; ++i) pixels[at + i] = static_cast<std::uint8_t>(c[i]);
    }
    void Save(const std::filesystem::path& path) const {
        // The last argument is the bytes from one row to the next, as the rows have no padding.
        // The function returns 0 on failure.
        if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
            throw std::runtime_error("cannot write " + path.string());
    }
};

// One 16 x 16 tile; (x, y) from the tile's top-left.
Rgba TilePixel(const std::string& pattern, Rgba base, Rgba accent, int x, int y, std::mt19937& random) {
    // From -12 to 12. It is drawn before the pattern is looked at, so each pixel uses at least one
    // random number; grass-side and leaves use a second. An added or removed draw changes the
    // later pixels of the tile.
    const int noise = static_cast<int>(random() % 25) - 12;
    if (pattern == "noise") return Shade(base, noise);
    if (pattern == "grass-side")
        return y < 4 + static_cast<int>(random() % 2) ? Shade(accent, noise) : Shade(base, noise);
    if (pattern == "bricks") {
        // Courses are three rows of brick and one of mortar. Every other course is moved by half a
        // brick: the upright joints are at x = 7 and 15 in rows 0 to 3, and at x = 3 and 11 in
        // rows 4 to 7.
        const bool mortar = y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 7;
        return mortar ? Shade(accent, noise / 2) : Shade(base, noise);
    }
    // Each fourth row is the gap between planks; columns 0, 5, 10 and 15 are 10 darker, as grain.
    if (pattern == "planks") return y % 4 == 3 ? Shade(accent, noise / 2) : Shade(base, noise + (x % 5 == 0 ? -10 : 0));
    if (pattern == "log-side") return x % 4 == 0 ? Shade(accent, noise) : Shade(base, noise);
    if (pattern == "log-rings") {
        // The centre lies between the four middle pixels. Distances are cut to whole numbers from
        // 0 to 10, and 0, 3, 6 and 9 take the accent.
        const int d = static_cast<int>(std::hypot(x - 7.5, y - 7.5));
        return d % 3 == 0 ? Shade(accent, noise) : Shade(base, noise);
    }
    if (pattern == "glass") {
        // A frame one pixel wide and a short diagonal glint at x = y = 4 to 7. The rest keeps the
        // base colour with alpha 60, whatever alpha the base was given.
        const bool edge = x == 0 || y == 0 || x == 15 || y == 15 || (x == y && x > 3 && x < 8);
        return edge ? accent : Rgba{base[0], base[1], base[2], 60};
    }
    // About one pixel in five is a hole; the others vary twice as much as in the plain noise
    // pattern, by up to 24.
    if (pattern == "leaves") return random() % 5 == 0 ? Rgba{0, 0, 0, 0} : Shade(base, noise * 2);
    if (pattern == "lamp") {
        const bool frame = x < 2 || y < 2 || x > 13 || y > 13;
        return frame ? Shade(accent, noise) : Shade(base, noise / 2);
    }
    // A misspelt pattern stops the run, as main catches this and exits with 1.
    throw std::runtime_error("unknown tile pattern '" + pattern + "'");
}

// A rounded rectangle with an optional border: the UI's panels, buttons, bars and knobs.
void PaintSprite(Image& sheet, int left, int top, const Json& s) {
    // Width, height and fill must be given, since at() throws for a missing key; the other
    // settings have defaults.
    const int w = s.at("width").get<int>(), h = s.at("height").get<int>();
    const double radius = s.value("radius", 0.0);
    const int border = s.value("border", 0);
    const Rgba fill = ColorOf(s.at("fill"));
    const Rgba line = ColorOf(s.value("borderColor", Json::array({0, 0, 0, 255})));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The nearest point of the rectangle inset by the radius. Along the straight sides the
            // distance to it stays within the radius; only in the corners can it exceed it.
            // std::clamp needs its low bound not above its high one, so the radius may be at most
            // half of the width and of the height.
            const double cx = std::clamp(x + 0.5, radius, w - radius), cy = std::clamp(y + 0.5, radius, h - radius);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // With radius 4, the centre of pixel (0, 0) is 4.95 from (4, 4) and is left
            // transparent, while that of pixel (1, 1) is 3.54 away and is painted.
            if (radius > 0 && d > radius) continue;
            // The last term bends the border round the corners: with radius 4 and border 1, a
            // pixel more than 3 from the corner's centre is border.
            const bool edge =
                x < border || y < border || x >= w - border || y >= h - border || (radius > 0 && d > radius - border);
            Rgba c = edge ? line : fill;
            // From 20 lighter at the top to nearly 20 darker at the bottom: for a height of 40,
            // row 0 gets +20, row 20 gets 0 and row 39 gets -19. The border keeps its flat colour.
            if (!edge && s.value("gradient", false)) c = Shade(c, static_cast<int>(20 - 40.0 * y / h));
            sheet.Set(left + x, top + y, c);
        }
    }
}

// ---------------------------------------------------------------- icons drawn from shapes

struct Point {
    double x, y;
};

// Projects p onto the line through a and b and holds the result between the ends. For a = (0, 0),
// b = (10, 0) and p = (13, 4), t is cut from 1.3 to 1 and the distance is 5, measured from b.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    // When both ends coincide, t = 0 avoids a division by zero and gives the distance to that
    // point.
    const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule: counts the edges that a ray from p towards larger x crosses, and an odd count
// means inside. Where a polygon overlaps itself twice, there is a hole.
bool InsidePolygon(Point p, const std::vector<Point>& poly) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too. An edge counts
    // only if its ends lie on different sides of p.y, which skips level edges, and with them a
    // zero divisor, and counts a shared corner once.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    return inside;
}

// Colours of a shape: a list of numbers, or the name of an entry of the sprite's palette.
Rgba PaletteColor(const Json& value, const Json& palette, const std::string& sprite) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (!palette.contains(name)) throw std::runtime_error("sprite '" + sprite + "': no colour '" + name + "'");
        // The entry is read as numbers, so one palette name cannot stand for another.
        return ColorOf(palette.at(name));
    }
    // Checked here because ColorOf would quietly turn a malformed colour into opaque white.
    if (!value.is_array() || value.size() < 3) throw std::runtime_error("sprite '" + sprite + "': a bad colour");
    return ColorOf(value);
}

std::vector<Point> Points(const Json& list) {
    std::vector<Point> out;
    for (const auto& p : list) out.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
    return out;
}

// One shape as coverage tests: `fill` and `stroke` say whether a sample point is in the filled area or
// on the outline. Coordinates are pixels from the sprite's top-left.
struct Shape {
    // The kind decides how `points` is read, so the two must be set together, as ReadShape does.
    enum class Kind { Rect, Ellipse, Polygon, Line } kind = Kind::Rect;
    std::vector<Point> points;  // rect: corner and size; ellipse: centre and radii; polygon, line: points
    double radius = 0;          // rect corners
    double width = 0;           // outline or line width
    // Kept apart from the colours because transparent black, their initial value, is also a valid
    // colour.
    bool hasFill = false, hasStroke = false;
    Rgba fill{}, stroke{};
    int shade = 0;  // the fill lighter at the top and darker at the bottom by this much

    bool Filled(Point p) const {
        switch (kind) {
            case Kind::Rect: {
                const Point o = points[0], size = points[1];
                // The same inset test as in PaintSprite, on sample points instead of pixel
                // centres. The size must be at least twice the radius for the clamp to be valid.
                const double cx = std::clamp(p.x, o.x + radius, o.x + size.x - radius);
                const double cy = std::clamp(p.y, o.y + radius, o.y + size.y - radius);
                return p.x >= o.x && p.y >= o.y && p.x <= o.x + size.x && p.y <= o.y + size.y &&
                       std::hypot(p.x - cx, p.y - cy) <= radius + 1e-9;
            }
            case Kind::Ellipse: {
                // Scales the ellipse to a unit circle around the origin, so neither radius may be
                // zero.
                const double dx = (p.x - points[0].x) / points[1].x, dy = (p.y - points[0].y) / points[1].y;
                return dx * dx + dy * dy <= 1.0;
            }
            case Kind::Polygon:
                return InsidePolygon(p, points);
            case Kind::Line:
                // A line has no area: a fill given to it paints nothing.
                return false;
        }
        return false;
    }
    // Distance from the outline (lines: from the segments).
    double EdgeDistance(Point p) const {
        double best = 1e9;
        switch (kind) {
            case Kind::Rect: {
                const Point o = points[0], size = points[1];
                const double cx = std::clamp(p.x, o.x + radius, o.x + size.x - radius);
                const double cy = std::clamp(p.y, o.y + radius, o.y + size.y - radius);
                // How far the point lies beyond the inset rectangle on each axis, or 0 within it.
                const double dx = std::max({o.x + radius - p.x, p.x - (o.x + size.x - radius), 0.0});
                const double dy = std::max({o.y + radius - p.y, p.y - (o.y + size.y - radius), 0.0});
                // Near a side or a corner, the gap to the rounded outline. For a 20 x 20 rectangle
                // at the origin with radius 4, the point (1, 10) is 3 from the inset, so 1 from
                // the edge.
                if (dx > 0 || dy > 0) return std::abs(std::hypot(p.x - cx, p.y - cy) - radius);
                // Deeper inside, the nearest side counts: (8, 10) in the same rectangle gives 8.
                return std::min({p.x - o.x, o.x + size.x - p.x, p.y - o.y, o.y + size.y - p.y});
            }
            case Kind::Ellipse: {
                const double dx = (p.x - points[0].x) / points[1].x, dy = (p.y - points[0].y) / points[1].y;
                const double r = std::hypot(dx, dy);
                // Exact for a circle and an estimate for other ellipses, because the gap in scaled
                // units is multiplied by the smaller radius everywhere. With radii 10 and 5, the
                // point (12, 0) gives 1, though it is 2 from the edge.
                return std::abs(r - 1.0) * std::min(points[1].x, points[1].y);
            }
            case Kind::Polygon:
                // Includes the edge from the last point back to the first; a line, below, starts
                // at its second point and stays open.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
                    best = std::min(best, SegmentDistance(p, points[j], points[i]));
                return best;
            case Kind::Line:
                for (std::size_t i = 1; i < points.size(); ++i)
                    best = std::min(best, SegmentDistance(p, points[i - 1], points[i]));
                return best;
        }
        return best;
    }
};

Shape ReadShape(const Json& j, const Json& palette, const std::string& sprite) {
    Shape s;
    // Errors thrown here name the sprite, as the message main prints otherwise holds only the
    // description's path.
    const std::string kind = j.at("shape").get<std::string>();
    if (kind == "rect") {
        s.kind = Shape::Kind::Rect;
        const auto r = j.at("rect");
        s.points = {{r.at(0).get<double>(), r.at(1).get<double>()}, {r.at(2).get<double>(), r.at(3).get<double>()}};
        s.radius = j.value("radius", 0.0);
    } else if (kind == "ellipse") {
        s.kind = Shape::Kind::Ellipse;
        const auto c = j.at("center");
        const auto r = j.at("radius");
        // One number makes a circle, a pair gives the horizontal and vertical radii.
        const double rx = r.is_array() ? r.at(0).get<double>() : r.get<double>();
        const double ry = r.is_array() ? r.at(1).get<double>() : r.get<double>();
        s.points = {{c.at(0).get<double>(), c.at(1).get<double>()}, {rx, ry}};
    } else if (kind == "polygon" || kind == "line") {
        s.kind = kind == "line" ? Shape::Kind::Line : Shape::Kind::Polygon;
        s.points = Points(j.at("points"));
        // Filled and EdgeDistance rely on these minimums and do not check the points again.
        if (s.points.size() < (kind == "line" ? 2u : 3u))
            throw std::runtime_error("sprite '" + sprite + "': a " + kind + " with too few points");
    } else {
        throw std::runtime_error("sprite '" + sprite + "': unknown shape '" + kind + "'");
    }
    if (j.contains("fill")) {
        s.hasFill = true;
        s.fill = PaletteColor(j.at("fill"), palette, sprite);
    }
    if (j.contains("stroke")) {
        s.hasStroke = true;
        s.stroke = PaletteColor(j.at("stroke"), palette, sprite);
    }
    // Lines are 2 pixels wide by default. Other shapes default to 0, so their stroke needs a width
    // to show as a band.
    s.width = j.value("width", s.kind == Shape::Kind::Line ? 2.0 : 0.0);
    // A line is painted as a stroke even without a "stroke" key, and "color" wins over "stroke".
    // With neither, the colour keeps alpha 0 and Blend skips it.
    if (s.kind == Shape::Kind::Line) {
        s.hasStroke = true;
        if (j.contains("color")) s.stroke = PaletteColor(j.at("color"), palette, sprite);
    }
    s.shade = j.value("shade", 0);
    return s;
}

// Source over destination, both straight alpha.
void Blend(std::uint8_t* d, Rgba c, double coverage) {
    // Coverage scales the alpha: an opaque colour on 8 of 16 samples counts as half transparent.
    const double a = c[3] / 255.0 * coverage;
    // Returning here also keeps `out` above zero for the division below.
    if (a <= 0) return;
    const double da = d[3] / 255.0;
    const double out = a + da * (1 - a);
    // Both colours are weighted by their alpha, so an empty pixel's black does not darken soft
    // edges: opaque red at half coverage over nothing stays 255 red, with alpha 128.
    for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>(std::lround((c[i] * a + d[i] * da * (1 - a)) / out));
    d[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

// Shapes in order, each anti-aliased by 4 x 4 samples a pixel.
void PaintShapes(Image& sheet, int left, int top, int w, int h, const std::vector<Shape>& shapes) {
    // The sprite is built in its own buffer, so its shapes blend only with each other and cannot
    // spill onto neighbours.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    constexpr int Samples = 4;
    for (const Shape& shape : shapes) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int filled = 0, stroked = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx) {
                        // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on both axes.
                        const Point p{x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples};
                        // Outlines are centred on the shape's edge.
                        if (shape.hasFill && shape.Filled(p)) ++filled;
                        if (shape.hasStroke && shape.EdgeDistance(p) <= shape.width * 0.5) ++stroked;
                    }
                std::uint8_t* d = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                // The fill goes first so that the outline lies over it.
                if (filled > 0) {
                    Rgba c = shape.fill;
                    // The shading runs over the sprite's whole height, not the shape's: with shade
                    // 20 and height 32, row 0 gets +19 and row 31 gets -19.
                    if (shape.shade != 0) c = Shade(c, static_cast<int>(shape.shade * (1.0 - 2.0 * (y + 0.5) / h)));
                    Blend(d, c, static_cast<double>(filled) / (Samples * Samples));
                }
                if (stroked > 0) Blend(d, shape.stroke, static_cast<double>(stroked) / (Samples * Samples));
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            // Set replaces what is there, which loses nothing because the layout in main gives
            // each sprite its own rectangle.
            sheet.Set(left + x, top + y, {p[0], p[1], p[2], p[3]});
        }
}

// The shapes of a sprite: its own, or those of the template it names, with the template's palette
// overridden entry by entry by the sprite's.
std::vector<Shape> SpriteShapes(const Json& s, const Json& templates) {
    const std::string name = s.at("name").get<std::string>();
    Json palette = Json::object();
    // Points into the template or the sprite, so both must outlive the loop below.
    const Json* shapes = nullptr;
    // A sprite with both a template and shapes of its own uses the template's.
    if (s.contains("template")) {
        const std::string t = s.at("template").get<std::string>();
        if (!templates.contains(t)) throw std::runtime_error("sprite '" + name + "': no template '" + t + "'");
        const Json& found = templates.at(t);
        shapes = &found.at("shapes");
        // A copy, so one sprite's overrides do not reach others that use the template.
        if (found.contains("palette")) palette = found.at("palette");
    } else {
        shapes = &s.at("shapes");
    }
    if (s.contains("palette"))
        for (const auto& [key, value] : s.at("palette").items()) palette[key] = value;
    std::vector<Shape> out;
    // Colours are looked up only now, after the palettes are merged.
    for (const auto& j : *shapes) out.push_back(ReadShape(j, palette, name));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vv_art_maker DESCRIPTION OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const Json art = Json::parse(in);
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        Image atlas(256, 256);
        for (const auto& tile : art.at("tiles")) {
            const int index = tile.at("index").get<int>();
            // Keeps the tile's 16 x 16 pixels inside the atlas.
            if (index < 0 || index > 255) throw std::runtime_error("tile index out of 0..255");
            // A fresh generator for each tile, so changing or reordering other tiles does not
            // alter this one.
            std::mt19937 random(static_cast<std::uint32_t>(index * 7919 + 17));
            const int left = (index % 16) * 16;
            // Tile 0 gets top 240, the bottom row. Tile 17 is in column 1 and row 1, which gives
            // left 16 and top 224.
            const int top = 256 - 16 - (index / 16) * 16;  // rows count from the bottom
            // The scan order is part of the result, as the pixels draw from one random sequence in
            // turn.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    atlas.Set(left + x, top + y,
                              TilePixel(tile.at("pattern").get<std::string>(), ColorOf(tile.at("base")),
                                        ColorOf(tile.value("accent", Json::array({0, 0, 0}))), x, y, random));
        }
        atlas.Save(out / "BlockAtlas.png");
        // Sprites in rows, 2 pixels apart, on a 1024-wide sheet.
        const int sheetWidth = 1024;
        const Json templates = art.value("templates", Json::object());
        // x and y are the next free place, row the height of the tallest sprite in the current
        // row.
        int x = 2, y = 2, row = 0;
        Json rects = Json::object();
        // Places are worked out before painting because the sheet's height is known only after the
        // last sprite.
        std::vector<std::pair<Json, std::array<int, 2>>> placed;
        for (const auto& s : art.at("sprites")) {
            const int w = s.at("width").get<int>(), h = s.at("height").get<int>();
            // Leaves 2 pixels free at the right edge too, so the widest sprite that fits is 1020.
            if (x + w + 2 > sheetWidth) {
                x = 2;
                y += row + 2;
                row = 0;
            }
            placed.push_back({s, {x, y}});
            // The fifth number is the corner size a sliced image keeps unstretched.
            const int slice = std::max(s.value("radius", 0), s.value("border", 0));
            // The rectangles are keyed by name, so a second sprite would replace the first one's
            // entry.
            if (rects.contains(s.at("name").get<std::string>()))
                throw std::runtime_error("two sprites named '" + s.at("name").get<std::string>() + "'");
            // x and y count from the sheet's top-left corner, unlike the rows of the block atlas.
            rects[s.at("name").get<std::string>()] = {x, y, w, h, slice};
            x += w + 2;
            row = std::max(row, h);
        }
        Image sheet(sheetWidth, std::max(4, y + row + 2));
        for (const auto& [s, at] : placed) {
            if (s.contains("shapes") || s.contains("template"))
                PaintShapes(sheet, at[0], at[1], s.at("width").get<int>(), s.at("height").get<int>(),
                            SpriteShapes(s, templates));
            else
                PaintSprite(sheet, at[0], at[1], s);
        }
        sheet.Save(out / "UiSprites.png");
        std::ofstream(out / "UiSprites.json")
            << Json{{"format", "vv-sprites"}, {"version", 1}, {"sprites", rects}}.dump(1);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
