/*
 * Turns a resource name into a file under one of several root folders and reads it whole. Load
 * relies on Find, which checks the name once and then tries FindIn on each root, so a match in an
 * earlier root hides those in later ones. A malformed name throws, while a well-formed name with
 * no match gives an empty optional.
 */
#include "platform/files/ResourceStore.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/files/FileIo.hpp"

namespace Platform::Files {
namespace {

void CheckRelativePath(std::string_view path) {
    auto fail = [&] { throw FileError("Resource path \"" + std::string(path) + "\" is not a plain relative path"); };
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        fail();
    std::size_t start = 0;
    // The <= lets a trailing slash through to the empty-piece test: for "a/" start becomes 2,
    // equal to the size, and the last piece is empty.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view piece = path.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") fail();
        start = end + 1;
    }
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& root, std::string_view path) {
    std::error_code error;
    std::filesystem::path exact = root / std::filesystem::path(path);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    std::filesystem::path folder = exact.parent_path();
    // Holds the full last piece, dots included, so "a.b" matches "a.b.txt" but not "a.txt".
    std::string stem = exact.filename().string();
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    std::vector<std::filesystem::path> matches;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().stem().string() == stem) matches.push_back(entry.path());
    }
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified, so the smallest path is taken: "English.json" wins over
    // "English.txt".
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

ResourceStore::ResourceStore(std::vector<std::filesystem::path> roots) : _roots(std::move(roots)) {}

std::vector<std::filesystem::path> ResourceStore::DefaultRoots() {
    std::vector<std::filesystem::path> roots;
    const char* env = std::getenv("VV_DATA_DIR");
    // A variable set to an empty string counts as unset; an empty root would resolve names against
    // the working directory.
    roots.emplace_back(env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                                      : std::filesystem::path(VV_SOURCE_DATA_DIR));
    roots.emplace_back(VV_GENERATED_DATA_DIR);
    return roots;
}

ResourceStore ResourceStore::Default() { return ResourceStore(DefaultRoots()); }

std::optional<std::filesystem::path> ResourceStore::Find(std::string_view path) const {
    // Must precede the join in FindIn, where an absolute right-hand path would replace the root.
    CheckRelativePath(path);
    for (const auto& root : _roots) {
        if (auto found = FindIn(root, path)) return found;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ResourceStore::Load(std::string_view path) const {
    auto found = Find(path);
    if (!found) return std::nullopt;
    return ReadWholeFile(*found);
}

}  // namespace Platform::Files
