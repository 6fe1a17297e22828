// Read-only resource store: bytes by a path without extension ("Localization/English").
//
// Semantics and costs:
// - Roots are searched in order; in each, "<root>/<path>" is tried as it is, then the first file of
//   its folder (by name) whose name without extension equals the last path piece.
// - Paths are relative, '/'-separated and may not hold "..", "." or empty pieces, or a backslash:
//   such a path fails with FileError instead of reaching outside the roots.
// - Load returns std::nullopt for a missing resource; the caller owns the returned bytes and releases
//   them by dropping them. Each call reads the file anew (no cache).
// - Default roots: $VV_DATA_DIR (else the source tree's data/), then the build's generated data/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Files {

class ResourceStore {
public:
    explicit ResourceStore(std::vector<std::filesystem::path> roots);

    static ResourceStore Default();
    static std::vector<std::filesystem::path> DefaultRoots();

    std::optional<std::vector<std::uint8_t>> Load(std::string_view path) const;
    std::optional<std::filesystem::path> Find(std::string_view path) const;
    const std::vector<std::filesystem::path>& Roots() const { return _roots; }

private:
    std::vector<std::filesystem::path> _roots;
};

}  // namespace Platform::Files
