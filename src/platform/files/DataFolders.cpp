/*
 * Resolves two folders, each from an override first, then the environment, then a fixed fallback.
 * The overrides are function-local statics that ParseCommandLine or the setters fill and Reset
 * clears, so they must be set before the first lookup that should see them. Nothing is cached:
 * each lookup resolves its folder again.
 */
#include "platform/files/DataFolders.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/files/FileIo.hpp"

namespace Platform::Files {
namespace {

std::optional<std::filesystem::path>& PersistentOverride() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::optional<std::filesystem::path>& ApplicationOverride() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path DefaultPersistent() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is passed over and HOME is tried next.
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / "voxel-village";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local/share/voxel-village";
    return std::filesystem::temp_directory_path() / "voxel-village";
}

}  // namespace

void DataFolders::ParseCommandLine(int argc, const char* const* argv) {
    constexpr std::string_view flag = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == flag && i + 1 < argc) {
            // Steps past the folder so that it is not examined as an argument itself.
            SetPersistent(argv[++i]);
        } else if (arg.size() > flag.size() + 1 && arg.substr(0, flag.size()) == flag && arg[flag.size()] == '=') {
            // In "--data-dir=/x" the flag takes 10 characters, so the folder starts at index 11. A
            // bare "--data-dir=" fails the size test and changes nothing.
            SetPersistent(std::filesystem::path(arg.substr(flag.size() + 1)));
        }
    }
}

void DataFolders::SetPersistent(std::filesystem::path path) { PersistentOverride() = std::move(path); }
void DataFolders::SetApplication(std::filesystem::path path) { ApplicationOverride() = std::move(path); }

void DataFolders::Reset() {
    PersistentOverride().reset();
    ApplicationOverride().reset();
}

std::filesystem::path DataFolders::Persistent() {
    auto path = PersistentOverride() ? *PersistentOverride() : DefaultPersistent();
    EnsureDirectory(path);
    return path;
}

std::filesystem::path DataFolders::Application() {
    if (ApplicationOverride()) return *ApplicationOverride();
    const char* env = std::getenv("VV_DATA_DIR");
    if (env != nullptr && *env != '\0') return env;
    return VV_SOURCE_DATA_DIR;
}

}  // namespace Platform::Files
