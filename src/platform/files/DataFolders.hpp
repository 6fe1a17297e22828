// The folders the game reads and writes.
//
// - Persistent: where the game keeps what it writes (save, preferences, notifications, analytics log).
//   `--data-dir DIR` on the command line, else $XDG_DATA_HOME/voxel-village, else
//   $HOME/.local/share/voxel-village. Created on first use.
// - Application: the authoring side's data folder (developer tools write "log.json" and generated
//   resources under it). $VV_DATA_DIR, else the source tree's data/ folder.
// Process-wide, main-thread state; tests point both at temporary folders and call Reset afterwards.
#pragma once

#include <filesystem>

namespace Platform::Files {

class DataFolders {
public:
    // Reads `--data-dir DIR` (or `--data-dir=DIR`); other arguments are left alone.
    static void ParseCommandLine(int argc, const char* const* argv);

    static void SetPersistent(std::filesystem::path path);
    static void SetApplication(std::filesystem::path path);
    static void Reset();

    static std::filesystem::path Persistent();
    static std::filesystem::path Application();
};

}  // namespace Platform::Files
