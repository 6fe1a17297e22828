/*
 * Converts between block definitions and their JSON file, checking kinds and ranges while reading.
 * Loading goes from path to bytes to Parse to ParseBlock, and a failure at any of these steps
 * surfaces as BlockListFileError. Saving runs the other way through ToJson. A missing file or a
 * missing block array counts as an empty list, while a malformed entry rejects the whole file.
 */
#include "voxels/BlockListFile.hpp"

#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/files/FileIo.hpp"

namespace Voxels {

namespace {

using ordered_json = nlohmann::ordered_json;

// An absent key gives the fallback, but a key that is present must hold an integer within T's
// range; null, 1.0 and a quoted number all throw. For uint8_t, 255 passes and 256 is refused.
template <class T>
T Number(const ordered_json& object, const char* key, T fallback) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number_integer())
        throw BlockListFileError(fmt::format("Block list key \"{0}\" must be an integer", key));
    // The value is read wide so that the range test sees the real number; read directly as
    // uint8_t, 256 would already have become 0.
    const auto value = found->get<int64_t>();
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw BlockListFileError(fmt::format("Block list key \"{0}\" holds {1}, outside {2}..{3}", key, value,
                                             static_cast<int64_t>(std::numeric_limits<T>::min()),
                                             static_cast<int64_t>(std::numeric_limits<T>::max())));
    return static_cast<T>(value);
}

// Missing and null both read as an empty string, whereas Number refuses null.
std::string Text(const ordered_json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return {};
    if (!found->is_string()) throw BlockListFileError(fmt::format("Block list key \"{0}\" must be a string", key));
    return found->get<std::string>();
}

// Keys may be left out: an empty object gives a block with empty texts, mesh Empty, layer Solid
// and six zero textures. Keys not looked up here are ignored.
Block ParseBlock(const ordered_json& object) {
    if (!object.is_object()) throw BlockListFileError("Every entry of \"Blocks\" must be an object");
    Block block;
    block.Id = Text(object, "Id");
    block.Mesh = static_cast<EBlockMesh>(Number<int32_t>(object, "Mesh", 0));
    block.Layer = static_cast<ERenderLayer>(Number<int32_t>(object, "Layer", 0));
    block.Luminocity = Number<uint8_t>(object, "Luminocity", 0);
    block.Transparency = Number<uint8_t>(object, "Transparency", 0);
    block.RandomizeTextureOrientation = Number<uint8_t>(object, "RandomizeTextureOrientation", 0);
    if (auto symmetric = object.find("IsSymmetric"); symmetric != object.end()) {
        if (!symmetric->is_boolean()) throw BlockListFileError("Block list key \"IsSymmetric\" must be true or false");
        block.IsSymmetric = symmetric->get<bool>();
    }
    if (auto textures = object.find("Textures"); textures != object.end()) {
        if (!textures->is_array()) throw BlockListFileError("Block list key \"Textures\" must be an array");
        // The six default zeros must go first, or the file's tiles would be appended after them.
        // The list then has exactly as many entries as the array, which need not be six.
        block.Textures.clear();
        for (const auto& tile : *textures) {
            // Number looks values up by key, so each tile is wrapped in a small object to get the
            // same integer and int16_t range checks, with the key name in the message.
            ordered_json wrapper = {{"Textures", tile}};
            block.Textures.push_back(Number<int16_t>(wrapper, "Textures", 0));
        }
    }
    block.Prefab = Text(object, "Prefab");
    return block;
}

}  // namespace

// The strings are joined by hand because FileName starts with a slash: the path operator / would
// treat it as absolute on POSIX systems and drop the data directory.
std::filesystem::path BlockListFile::PathIn(const std::filesystem::path& dataDirectory) {
    return std::filesystem::path(dataDirectory.string() + FileName);
}

// The ordered JSON type keeps keys in the order they are assigned here, so the output layout is
// stable. Enumerations are stored as their numbers, which means renumbering an enumerator changes
// the meaning of existing files.
std::string BlockListFile::ToJson(const Save& save) {
    ordered_json blocks = ordered_json::array();
    for (const Block& block : save.Blocks) {
        ordered_json object;
        object["Id"] = block.Id;
        object["Mesh"] = static_cast<int32_t>(block.Mesh);
        object["Layer"] = static_cast<int32_t>(block.Layer);
        object["Luminocity"] = block.Luminocity;
        object["Transparency"] = block.Transparency;
        object["RandomizeTextureOrientation"] = block.RandomizeTextureOrientation;
        object["IsSymmetric"] = block.IsSymmetric;
        object["Textures"] = block.Textures;
        object["Prefab"] = block.Prefab;
        blocks.push_back(std::move(object));
    }
    ordered_json root;
    root["Blocks"] = std::move(blocks);
    return root.dump(4);
}

BlockListFile::Save BlockListFile::FromJson(const std::string& text) { return Parse(text, "The block list"); }

BlockListFile::Save BlockListFile::Parse(const std::string& text, const std::string& source) {
    Save save;
    // An empty file, or one whose root holds no "Blocks" array, is a list without blocks: start-up goes on
    // with the scene's own list, and the warning says why the file was not used.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        Platform::Log::Warning(source + " is empty; it gives no blocks");
        return save;
    }
    ordered_json root;
    try {
        root = ordered_json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw BlockListFileError(std::string("Can't parse the block list: ") + error.what());
    }
    // The root may be an array or a bare number, so its kind is tested before the key is looked
    // up.
    const auto blocks = root.is_object() ? root.find("Blocks") : root.end();
    if (!root.is_object() || blocks == root.end() || !blocks->is_array()) {
        Platform::Log::Warning(source + " has no \"Blocks\" array; it gives no blocks");
        return save;
    }
    // An exception from one entry leaves the function, so the blocks parsed before it are
    // discarded with save.
    for (const auto& entry : *blocks) save.Blocks.push_back(ParseBlock(entry));
    return save;
}

std::vector<Block> BlockListFile::LoadBlocks(const std::filesystem::path& dataDirectory) {
    const auto path = PathIn(dataDirectory);
    // A FIFO would hold the start for ever and a device never ends: only a plain file is read.
    std::error_code error;
    // This overload reports failure through error instead of throwing. A missing file does not
    // count as existing, so it passes the check below and ends as the empty list returned when
    // there are no bytes.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw BlockListFileError("The block list file '" + path.string() + "' is not a regular file");
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = Platform::Files::TryReadWholeFile(path);
    } catch (const std::exception& error) {
        throw BlockListFileError("Can't read the block list file '" + path.string() + "': " + error.what());
    }
    if (!bytes) return {};
    const std::string source = "The block list file '" + path.string() + "'";
    // Parse errors do not name the file, so they are caught and thrown again with the path in
    // front.
    try {
        return Parse(std::string(bytes->begin(), bytes->end()), source).Blocks;
    } catch (const BlockListFileError& error) {
        throw BlockListFileError(source + ": " + error.what());
    }
}

void BlockListFile::SaveBlocks(const std::filesystem::path& dataDirectory, const std::vector<Block>& blocks) {
    const auto path = PathIn(dataDirectory);
    // ToJson runs inside the try as well, so text the JSON library cannot write, such as invalid
    // UTF-8, is also reported as BlockListFileError.
    try {
        Platform::Files::WriteFileAtomic(path, ToJson(Save{blocks}));
    } catch (const std::exception& error) {
        throw BlockListFileError("Can't write the block list file '" + path.string() + "': " + error.what());
    }
}

}  // namespace Voxels
