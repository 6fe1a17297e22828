// A fresh folder under the system's temporary folder, removed with its contents at scope end.
#pragma once

#include <filesystem>
#include <random>
#include <string>

struct TempFolder {
    std::filesystem::path Path;
    TempFolder() {
        std::random_device random;
        Path =
            std::filesystem::temp_directory_path() / ("vv-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
