// Stored preferences: a small key -> value file ("preferences.json" in the persistent folder).
//
// Semantics and costs:
// - Values are 32-bit integers or texts; reading a missing key (or one of the other kind) gives the
//   default. Changes stay in memory until Save, which replaces the file atomically.
// - A file that cannot be read or parsed is reported through LoadError and the preferences start
//   empty; the first Save moves the broken file aside (".broken") instead of losing it.
// - Main-thread only; no locks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Services {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;
    // "preferences.json" in the persistent data folder.
    static Preferences OpenDefault();

    bool HasKey(const std::string& key) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void Save();

    const std::string& LoadError() const { return _loadError; }
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    std::unique_ptr<nlohmann::ordered_json> _values;
    std::string _loadError;
};

}  // namespace Platform::Services
