// The localization resource files (docs/formats/localization.md): reading them from the read-only
// resource store ("Localization/keys", "Localization/words", "Localization/<Language>") and, on the
// authoring side, the table conversion and the writers ("keys.txt", "words.txt", "<Language>.txt").
//
// Readers: a missing keys or words resource gives nothing; a missing values resource, a keys file
// whose length is not a multiple of 16, a text without its closing zero byte and more values than
// slots fail with LocalizationFormatException. Writers replace each file atomically and refuse texts
// holding a zero byte. All main-thread; every read loads the resource anew.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/localization/Language.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Tolvar::Localization {

class LocalizationFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocalizationTableEntry {
    std::string Key;
    std::vector<std::string> Languages;
};

class ILocalizationDataManipulator {
public:
    virtual ~ILocalizationDataManipulator() = default;
    virtual void Parse(const std::vector<LocalizationTableEntry>& localization, const std::vector<Language>& languages,
                       std::vector<LocalizationId>& keys, std::map<Language, std::vector<std::string>>& values,
                       bool clearLocalizationIdList) = 0;
    virtual void WriteKeys(const std::vector<LocalizationId>& keys) = 0;
    virtual void ReadKeys(std::vector<LocalizationId>& keys) = 0;
    virtual void WriteWords(const std::vector<std::string>& localizationIdList) = 0;
    virtual void ReadWords(std::vector<std::string>& words) = 0;
    virtual void WriteLanguage(Language language, const std::vector<std::string>& values) = 0;
    // Fills `values` from index 0 (later slots keep their contents); returns how many were read.
    virtual std::size_t ReadLanguage(Language language, std::vector<std::string>& values) = 0;
};

class LocalizationDataManipulator final : public ILocalizationDataManipulator {
public:
    // Reads from the default resource store; writes under the application data folder's
    // "Resources/Localization".
    LocalizationDataManipulator();
    LocalizationDataManipulator(Platform::Files::ResourceStore resources, std::filesystem::path authoringFolder);

    void Parse(const std::vector<LocalizationTableEntry>& localization, const std::vector<Language>& languages,
               std::vector<LocalizationId>& keys, std::map<Language, std::vector<std::string>>& values,
               bool clearLocalizationIdList) override;
    // A single-language table: always empties the word list first.
    void Parse(const std::vector<std::pair<std::string, std::string>>& localization, std::vector<LocalizationId>& keys,
               std::vector<std::string>& values);
    void WriteKeys(const std::vector<LocalizationId>& keys) override;
    void ReadKeys(std::vector<LocalizationId>& keys) override;
    void WriteWords(const std::vector<std::string>& localizationIdList) override;
    void ReadWords(std::vector<std::string>& words) override;
    void WriteLanguage(Language language, const std::vector<std::string>& values) override;
    std::size_t ReadLanguage(Language language, std::vector<std::string>& values) override;

    const std::filesystem::path& AuthoringFolder() const { return _authoringFolder; }

    // A key text split at every '.', empty pieces kept.
    static std::vector<std::string> SplitKey(const std::string& key);

private:
    Platform::Files::ResourceStore _resources;
    std::filesystem::path _authoringFolder;
};

}  // namespace Tolvar::Localization
