// Paints the block atlas (16 x 16 tiles of 16 pixels) and the UI sprite sheet from their readable
// description (data/Art/Art.json) into PNG files, with the sheet's sprite rectangles beside it.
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

Rgba ColorOf(const Json& j, Rgba fallback = {255, 255, 255, 255}) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j.size() > 3 ? j[3].get<int>() : 255};
}

Rgba Shade(Rgba c, int by) {
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(c[i] + by, 0, 255);
    return c;
}

struct Image {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    void Set(int x, int y, Rgba c) {  // y from the top
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        for (int i = 0; i < 4; ++i) pixels[at + i] = static_cast<std::uint8_t>(c[i]);
    }
    void Save(const std::filesystem::path& path) const {
        if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
            throw std::runtime_error("cannot write " + path.string());
    }
};

// One 16 x 16 tile; (x, y) from the tile's top-left.
Rgba TilePixel(const std::string& pattern, Rgba base, Rgba accent, int x, int y, std::mt19937& random) {
    const int noise = static_cast<int>(random() % 25) - 12;
    if (pattern == "noise") return Shade(base, noise);
    if (pattern == "grass-side")
        return y < 4 + static_cast<int>(random() % 2) ? Shade(accent, noise) : Shade(base, noise);
    if (pattern == "bricks") {
        const bool mortar = y % 4 == 3 || (x + (y / 4 % 2) * 4) % 8 == 7;
        return mortar ? Shade(accent, noise / 2) : Shade(base, noise);
    }
    if (pattern == "planks") return y % 4 == 3 ? Shade(accent, noise / 2) : Shade(base, noise + (x % 5 == 0 ? -10 : 0));
    if (pattern == "log-side") return x % 4 == 0 ? Shade(accent, noise) : Shade(base, noise);
    if (pattern == "log-rings") {
        const int d = static_cast<int>(std::hypot(x - 7.5, y - 7.5));
        return d % 3 == 0 ? Shade(accent, noise) : Shade(base, noise);
    }
    if (pattern == "glass") {
        const bool edge = x == 0 || y == 0 || x == 15 || y == 15 || (x == y && x > 3 && x < 8);
        return edge ? accent : Rgba{base[0], base[1], base[2], 60};
    }
    if (pattern == "leaves") return random() % 5 == 0 ? Rgba{0, 0, 0, 0} : Shade(base, noise * 2);
    if (pattern == "lamp") {
        const bool frame = x < 2 || y < 2 || x > 13 || y > 13;
        return frame ? Shade(accent, noise) : Shade(base, noise / 2);
    }
    throw std::runtime_error("unknown tile pattern '" + pattern + "'");
}

// A rounded rectangle with an optional border: the UI's panels, buttons, bars and knobs.
void PaintSprite(Image& sheet, int left, int top, const Json& s) {
    const int w = s.at("width").get<int>(), h = s.at("height").get<int>();
    const double radius = s.value("radius", 0.0);
    const int border = s.value("border", 0);
    const Rgba fill = ColorOf(s.at("fill"));
    const Rgba line = ColorOf(s.value("borderColor", Json::array({0, 0, 0, 255})));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double cx = std::clamp(x + 0.5, radius, w - radius), cy = std::clamp(y + 0.5, radius, h - radius);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (radius > 0 && d > radius) continue;
            const bool edge =
                x < border || y < border || x >= w - border || y >= h - border || (radius > 0 && d > radius - border);
            Rgba c = edge ? line : fill;
            if (!edge && s.value("gradient", false)) c = Shade(c, static_cast<int>(20 - 40.0 * y / h));
            sheet.Set(left + x, top + y, c);
        }
    }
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
            if (index < 0 || index > 255) throw std::runtime_error("tile index out of 0..255");
            std::mt19937 random(static_cast<std::uint32_t>(index * 7919 + 17));
            const int left = (index % 16) * 16;
            const int top = 256 - 16 - (index / 16) * 16;  // rows count from the bottom
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    atlas.Set(left + x, top + y,
                              TilePixel(tile.at("pattern").get<std::string>(), ColorOf(tile.at("base")),
                                        ColorOf(tile.value("accent", Json::array({0, 0, 0}))), x, y, random));
        }
        atlas.Save(out / "BlockAtlas.png");
        // Sprites in rows, 2 pixels apart, on a 512-wide sheet.
        const int sheetWidth = 512;
        int x = 2, y = 2, row = 0;
        Json rects = Json::object();
        std::vector<std::pair<Json, std::array<int, 2>>> placed;
        for (const auto& s : art.at("sprites")) {
            const int w = s.at("width").get<int>(), h = s.at("height").get<int>();
            if (x + w + 2 > sheetWidth) {
                x = 2;
                y += row + 2;
                row = 0;
            }
            placed.push_back({s, {x, y}});
            // The fifth number is the corner size a sliced image keeps unstretched.
            const int slice = std::max(s.value("radius", 0), s.value("border", 0));
            rects[s.at("name").get<std::string>()] = {x, y, w, h, slice};
            x += w + 2;
            row = std::max(row, h);
        }
        Image sheet(sheetWidth, std::max(4, y + row + 2));
        for (const auto& [s, at] : placed) PaintSprite(sheet, at[0], at[1], s);
        sheet.Save(out / "UiSprites.png");
        std::ofstream(out / "UiSprites.json")
            << Json{{"format", "vv-sprites"}, {"version", 1}, {"sprites", rects}}.dump(1);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
