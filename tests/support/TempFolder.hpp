// A fresh folder under the system's temporary folder, removed with its contents at scope end. Where the
// machine has a memory-backed folder and TMPDIR names no other, it goes there: the game syncs every save
// to its disk, the tests save thousands of times, and on a disk busy with other work each sync waits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

struct TempFolder {
    std::filesystem::path Path;
    TempFolder() {
        std::random_device random;
        Path = Root() / ("vv-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    static std::filesystem::path Root() {
        if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }
};
