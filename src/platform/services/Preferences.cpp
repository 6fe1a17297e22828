/*
 * Keeps preferences as one JSON object in memory, loaded by the constructor and written back only
 * by Save. The getters check the stored kind and range before converting, so a hand-edited file
 * yields defaults instead of exceptions. A load failure is held as text in _loadError, which also
 * tells the next Save to move the old file aside first.
 */
#include "platform/services/Preferences.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"

namespace Platform::Services {
namespace {
constexpr std::size_t MaxPreferencesBytes = 1024 * 1024;
}

Preferences::Preferences(std::filesystem::path file)
    : _file(std::move(file)), _values(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {
    try {
        auto bytes = Files::TryReadWholeFile(_file, MaxPreferencesBytes);
        // With no bytes returned, the preferences stay an empty object and no load error is set.
        if (!bytes) return;
        auto parsed = nlohmann::ordered_json::parse(bytes->begin(), bytes->end());
        // Thrown to reach the catch below: valid JSON such as an array would otherwise break the
        // keyed access used by the other methods.
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        *_values = std::move(parsed);
    } catch (const std::exception& error) {
        _loadError = "Preferences file " + _file.string() + " is unreadable: " + error.what();
        *_values = nlohmann::ordered_json::object();
    }
}

// Defaulted here, where the JSON type is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

Preferences Preferences::OpenDefault() { return Preferences(Files::DataFolders::Persistent() / "preferences.json"); }

bool Preferences::HasKey(const std::string& key) const { return _values->contains(key); }

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = _values->find(key);
    if (it == _values->end() || !it->is_number_integer()) return defaultValue;
    // Read as signed, an unsigned value past the 64-bit signed range would wrap into the 32-bit one.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return defaultValue;
    auto value = it->get<std::int64_t>();
    // The parser stores negative numbers as signed, so they skip the unsigned test: -5 is
    // returned, while -3000000000 gives the default.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(value);
}

void Preferences::SetInt(const std::string& key, std::int32_t value) { (*_values)[key] = value; }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values->find(key);
    if (it == _values->end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

// The text must be valid UTF-8, since dump throws on anything else when saving. An existing value
// is replaced whatever its kind.
void Preferences::SetString(const std::string& key, const std::string& value) { (*_values)[key] = value; }

void Preferences::DeleteKey(const std::string& key) { _values->erase(key); }

void Preferences::Save() {
    if (!_loadError.empty()) {
        std::error_code ignored;
        auto aside = _file;
        aside += ".broken";
        // The rename must come before the write, which puts the new file at the same path.
        // Clearing the error afterwards limits this to one Save.
        std::filesystem::rename(_file, aside, ignored);
        _loadError.clear();
    }
    Files::WriteFileAtomic(_file, _values->dump(2) + "\n");
}

}  // namespace Platform::Services
