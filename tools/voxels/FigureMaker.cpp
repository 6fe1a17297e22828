// Writes the shipped voxel models (figures' parts, tools, pickups, resources) from their description:
// boxes of named colours, meshed with corner shading into one model file.
//
//   vv_figure_maker <Figures.json> <output file>
//
// Exits 1 with a message naming the description and the model for anything it cannot build.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/VoxelModels.hpp"

namespace {

using nlohmann::json;
using Platform::Color32;
using Platform::int3;

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Color32 Hex(const std::string& text) {
    // The whole text is checked first, because std::stoi alone would accept a sign or stop quietly
    // at a bad digit.
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw std::runtime_error("colour '" + text + "' is not #RRGGBB");
    // The pairs start at characters 1, 3 and 5, so #ff8000 gives 255, 128, 0.
    const auto part = [&](int i) { return static_cast<std::uint8_t>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)); };
    return {part(0), part(1), part(2), 255};
}

int3 Cell(const json& box, const char* key) {
    const json& v = box.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string("'") + key + "' is not [x, y, z]");
    const int3 c{v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
    // The limits bound the work: a box read from the description spans at most 512 cells on an
    // axis.
    for (int axis = 0; axis < 3; ++axis)
        if (c[axis] < -256 || c[axis] > 255) throw std::runtime_error(std::string("'") + key + "' lies outside -256..255");
    return c;
}

// Both corners belong to the box, so equal corners make a box of one cell.
struct Box {
    int3 min, max;
    std::string color;  // empty: air
};

struct Model {
    // The order matters: where boxes overlap, the later one wins.
    std::vector<Box> boxes;
    float voxel = 0.125f;
    // Voxels the cells are moved by (halves centre odd widths on the model's origin).
    Platform::Vector3 shift;
};

Platform::Vector3 Shift(const json& m, Platform::Vector3 fallback) {
    if (!m.contains("shift")) return fallback;
    const json& v = m.at("shift");
    if (!v.is_array() || v.size() != 3) throw std::runtime_error("'shift' is not [x, y, z]");
    Platform::Vector3 shift;
    for (int axis = 0; axis < 3; ++axis) {
        shift[axis] = v[static_cast<std::size_t>(axis)].get<float>();
        // Twice the shift must be a whole number, because mirroring in Resolve works in whole
        // cells. 0.5 passes, while 0.25 doubles to 0.5 and is refused.
        if (std::fabs(shift[axis] * 2.0f - std::round(shift[axis] * 2.0f)) > 1e-6f || std::fabs(shift[axis]) > 64.0f)
            throw std::runtime_error("'shift' holds whole or half voxels, at most 64");
    }
    return shift;
}

// Looks up models by name and builds them on demand: Shape calls Resolve for the list of boxes and
// then fills a voxel grid from it. It holds pointers into the JSON document, which must outlive it
// and stay unchanged.
class Description {
public:
    explicit Description(const json& doc) : _doc(doc) {
        if (doc.value("format", "") != "vv-voxel-figures" || doc.value("version", 0) != 1)
            throw std::runtime_error("not a version 1 vv-voxel-figures document");
        _voxel = doc.value("voxel", 0.125f);
        if (doc.contains("colors"))
            for (const auto& [name, value] : doc.at("colors").items()) _colors[name] = Hex(value.get<std::string>());
        for (const json& m : doc.at("models")) {
            const std::string name = m.at("name").get<std::string>();
            // emplace does not replace an entry, so a repeated name is noticed here instead of
            // hiding a model.
            if (!_models.emplace(name, &m).second) throw std::runtime_error("model '" + name + "' twice");
        }
    }

    // Takes #RRGGBB directly or a name from "colors". Shape calls it only after recolouring, so a
    // recolour may give either form.
    Color32 ColorOf(const std::string& text) const {
        if (!text.empty() && text[0] == '#') return Hex(text);
        const auto it = _colors.find(text);
        if (it == _colors.end()) throw std::runtime_error("unknown colour '" + text + "'");
        return it->second;
    }

    // The model's boxes, those of the model it is like first (recoloured, mirrored), then its own.
    Model Resolve(const std::string& name, std::set<std::string>& visiting) const {
        const auto found = _models.find(name);
        if (found == _models.end()) throw std::runtime_error("no model '" + name + "'");
        // Holds the names on the current "like" chain. If a is like b and b is like a, the second
        // visit to a throws here instead of recursing without end.
        if (!visiting.insert(name).second) throw std::runtime_error("model '" + name + "' is like itself");
        const json& m = *found->second;
        Model model;
        model.voxel = m.value("voxel", _voxel);
        model.shift = Shift(m, {});
        if (m.contains("like")) {
            // Replaces the whole model, so voxel size and shift are inherited too; the next two
            // lines let this model's own values win.
            model = Resolve(m.at("like").get<std::string>(), visiting);
            model.voxel = m.value("voxel", model.voxel);
            model.shift = Shift(m, model.shift);
            std::map<std::string, std::string> recolor;
            if (m.contains("recolor"))
                for (const auto& [from, to] : m.at("recolor").items()) recolor[from] = to.get<std::string>();
            const std::string mirror = m.value("mirror", "");
            if (!mirror.empty() && mirror != "x") throw std::runtime_error("'mirror' is \"x\" or absent");
            for (Box& box : model.boxes) {
                // Each box is recoloured at most once, from its inherited colour, so two colours
                // can be swapped. The match is on the colour's text as written: a name does not
                // match its hex value.
                if (auto it = recolor.find(box.color); it != recolor.end()) box.color = it->second;
                if (mirror == "x") {
                    // About the model's origin: a cell spanning [x + s, x + 1 + s] goes to [-x - 1 - s, -x - s].
                    const int offset = -1 - static_cast<int>(std::lround(2.0f * model.shift.x));
                    // Kept because min.x is overwritten before max.x needs it. Mirroring swaps the
                    // ends so that min stays below max: cells 0 to 2 become -3 to -1 without a
                    // shift, and -4 to -2 with a shift of 0.5.
                    const int lo = box.min.x;
                    box.min.x = offset - box.max.x;
                    box.max.x = offset - lo;
                }
            }
        }
        // Added after the inherited boxes, so they are neither recoloured nor mirrored and can
        // cover or carve what was inherited.
        if (m.contains("boxes"))
            for (const json& b : m.at("boxes")) {
                // Without "max" the box is the single cell at "min".
                Box box{Cell(b, "min"), b.contains("max") ? Cell(b, "max") : Cell(b, "min"), ""};
                if (box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z)
                    throw std::runtime_error("a box with min above max");
                if (!b.value("air", false)) box.color = b.at("color").get<std::string>();
                model.boxes.push_back(box);
            }
        // Checked last, so that it covers the size whether it is the model's own, inherited or the
        // document's default.
        if (!(model.voxel > 0.0f && model.voxel <= 1.0f)) throw std::runtime_error("a voxel size outside (0, 1]");
        // The name leaves the chain once its model is done, so the set holds only models still
        // being resolved.
        visiting.erase(name);
        return model;
    }

    Platform::Render::VoxelShape Shape(const std::string& name) const {
        std::set<std::string> visiting;
        const Model model = Resolve(name, visiting);
        // Starts with low above high, so the first coloured box sets both. If none comes, they
        // stay crossed and the test after the loop throws.
        int3 lo{1 << 20, 1 << 20, 1 << 20}, hi{-(1 << 20), -(1 << 20), -(1 << 20)};
        for (const Box& box : model.boxes)
            if (!box.color.empty())
                for (int axis = 0; axis < 3; ++axis) {
                    lo[axis] = std::min(lo[axis], box.min[axis]);
                    hi[axis] = std::max(hi[axis], box.max[axis]);
                }
        if (hi.x < lo.x) throw std::runtime_error("no coloured box");
        const Platform::Vector3 corner{static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(lo.z)};
        // Both ends count, hence the + 1: cells -2 to 1 make 4. The shift is in voxels and is
        // scaled together with the corner: -2 with shift 0.5 and voxel 0.125 puts the corner at
        // -0.1875.
        Platform::Render::VoxelShape shape(int3{hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1}, model.voxel,
                                           (corner + model.shift) * model.voxel);
        // Maps a colour to its index in the grid. Index 0 is kept for air.
        std::map<std::uint32_t, std::uint8_t> palette;
        for (const Box& box : model.boxes) {
            std::uint8_t index = 0;
            if (!box.color.empty()) {
                const Color32 c = ColorOf(box.color);
                // Keyed by value, so two names for the same colour share one entry.
                const std::uint32_t key = c.r | (c.g << 8) | (c.b << 16);
                auto it = palette.find(key);
                if (it == palette.end()) {
                    // Indices are bytes and 0 is taken, which leaves 255 for colours.
                    if (shape.colors.size() >= 255) throw std::runtime_error("more than 255 colours");
                    shape.colors.push_back(c);
                    // Read after the push, so the index is one more than the colour's position in
                    // the list.
                    it = palette.emplace(key, static_cast<std::uint8_t>(shape.colors.size())).first;
                }
                index = it->second;
            }
            // Writes each cell of the box over earlier ones; index 0 clears them. Subtracting lo
            // moves the cells into the grid, which starts at 0.
            for (int z = box.min.z; z <= box.max.z; ++z)
                for (int y = box.min.y; y <= box.max.y; ++y)
                    for (int x = box.min.x; x <= box.max.x; ++x) shape.Set(x - lo.x, y - lo.y, z - lo.z, index);
        }
        return shape;
    }

    // The map keeps its keys sorted, so the order of models in the output does not depend on their
    // order in the description.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, _] : _models) names.push_back(name);
        return names;
    }

private:
    const json& _doc;
    float _voxel = 0.125f;
    std::map<std::string, Color32> _colors;
    // Points at the models inside the document instead of copying them.
    std::map<std::string, const json*> _models;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Figures.json> <output file>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path description = argv[1], output = argv[2];
    // Tells the error message below which model or stage was under way.
    std::string current = "(header)";
    try {
        const json doc = json::parse(ReadText(description));
        const Description figures(doc);
        std::vector<Platform::Render::Mesh> meshes;
        const std::vector<std::string> names = figures.Names();
        meshes.reserve(names.size());
        for (const std::string& name : names) {
            current = name;
            meshes.push_back(Platform::Render::MeshVoxels(figures.Shape(name)));
        }
        current = "(writing)";
        std::vector<std::pair<std::string, const Platform::Render::Mesh*>> models;
        // Addresses are taken only after `meshes` is complete, as its growth could move the
        // elements.
        for (std::size_t i = 0; i < names.size(); ++i) models.emplace_back(names[i], &meshes[i]);
        const std::vector<std::uint8_t> bytes = Platform::Render::WriteModelFile(models);
        std::filesystem::create_directories(output.parent_path());
        // Written beside the target and then renamed, so a failed write leaves the previous output
        // file as it was.
        const std::filesystem::path temporary = output.string() + ".tmp";
        {
            // The inner block closes the stream before the rename.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: model %s: %s\n", description.string().c_str(), current.c_str(), e.what());
        return 1;
    }
    return 0;
}
