// Writes the shipped voxel model files (the level and the buildings) from their description: boxes of
// blocks, applied in order, in a world of the shipped blocks with 16-cell chunks.
//
//   vv_voxel_model_maker <Models.json> <output folder>
//
// Exits 1 with a message naming the description and the model for anything it cannot build.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files/ResourceStore.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace {

using nlohmann::json;
using Voxels::int3;

// Binary mode keeps the bytes as stored. A file that cannot be opened throws, which ends in main's
// handler and exit code 1.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads one corner of a box. A missing key or a non-numeric element throws from the json library.
// The size is checked first because indexing a const json array past its end is undefined.
int3 Cell(const json& box, const char* key) {
    const json& v = box.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string("'") + key + "' is not [x, y, z]");
    return int3{v[0].get<int32_t>(), v[1].get<int32_t>(), v[2].get<int32_t>()};
}

// Builds one model in a fresh world, so nothing carries over from the previous model. Saving comes
// last: a bad box throws before this model's file is written, while files of earlier models stay
// on disk.
void Build(const json& model, const std::shared_ptr<const Voxels::BlocksDatabase>& database,
           const std::shared_ptr<const Voxels::Pallete>& pallete, const std::filesystem::path& output) {
    auto queue = std::make_shared<Voxels::VoxelRenderingQueue>();
    Voxels::VoxelWorld world(database, int3{16, 16, 16}, pallete, queue);
    for (const json& box : model.at("boxes")) {
        const int3 lo = Cell(box, "min"), hi = Cell(box, "max");
        if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) throw std::runtime_error("a box with min above max");
        // Keeps every box inside the lowest layer of 16-cell chunks, which is why the loop below
        // only creates chunks at y 0.
        if (lo.y < 0 || hi.y >= 16) throw std::runtime_error("a box outside heights 0 to 15");
        const bool air = box.value("air", false);
        // An air box needs no "block" key; for other boxes a missing one throws.
        const std::string block = air ? std::string() : box.at("block").get<std::string>();
        // Both corners are inclusive: min [0, 0, 0] with max [15, 0, 15] sets 16 * 16 = 256 cells.
        // Later boxes overwrite earlier ones, so an air box can carve a doorway out of a wall.
        for (int32_t x = lo.x; x <= hi.x; ++x)
            for (int32_t z = lo.z; z <= hi.z; ++z) {
                const int3 column = world.GetChunkCoordinatesFromPosition(int3{x, 0, z});
                // Requested once per column, so the same chunk comes up repeatedly, also across
                // boxes. This relies on an existing chunk keeping its voxels.
                world.CreateChunkAt(int3{column.x, 0, column.z});
                for (int32_t y = lo.y; y <= hi.y; ++y) {
                    if (air)
                        world.SetVoxel(int3{x, y, z}, Voxels::Voxel{});
                    else
                        world.SetVoxel(int3{x, y, z}, block, 0);
                }
            }
    }
    Voxels::VoxelSaveController::Save(world, output / model.at("file").get<std::string>(), 0x3F);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Models.json> <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path description = argv[1], output = argv[2];
    // Names the part being worked on for the error message; it stays "(header)" until the first
    // model starts.
    std::string current = "(header)";
    try {
        const json doc = json::parse(ReadText(description));
        // Absent fields fall back to "" and 0, so they fail this check too.
        if (doc.value("format", "") != "vv-voxel-models" || doc.value("version", 0) != 1)
            throw std::runtime_error("not a version 1 vv-voxel-models document");
        const auto blocks =
            Voxels::BlockListFile::FromJson(ReadText(description.parent_path() / doc.at("blocks").get<std::string>()))
                .Blocks;
        // Shaped blocks need their shapes, read from the data folder the description lies in.
        auto shapes = std::make_shared<Voxels::BlocksDatabase>();
        // The path is made absolute first, since a bare "Models.json" has no parent to climb. For
        // /data/voxels/Models.json the two steps up give /data.
        Voxels::PrepareBlocks(
            *shapes, blocks,
            Platform::Files::ResourceStore({std::filesystem::absolute(description).parent_path().parent_path()}));
        std::shared_ptr<const Voxels::BlocksDatabase> database = shapes;
        auto pallete = std::make_shared<const Voxels::Pallete>(database, blocks);
        std::filesystem::create_directories(output);
        for (const json& model : doc.at("models")) {
            // Set before Build so that a failure inside it is reported under this model.
            current = model.value("file", "(unnamed)");
            Build(model, database, pallete, output);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", description.string().c_str(), current.c_str(), error.what());
        return 1;
    }
    return 0;
}
