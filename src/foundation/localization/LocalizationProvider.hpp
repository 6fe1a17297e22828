// Looking texts up by LocalizationId. The data provider holds the keys (file order) and the loaded
// language's values; a key whose value the loaded values file lacks is missing, not an old text.
// Lookups are one hash probe; a language change reads the values file into a fresh array and keeps
// the previous texts when that fails. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/spreadsheets/DownloadSpreadsheetAsset.hpp"

namespace Tolvar::Localization {

class LocalizationNotFoundException : public std::runtime_error {
public:
    explicit LocalizationNotFoundException(const LocalizationId& id);
    LocalizationId Id;
};

class ILocalization {
public:
    virtual ~ILocalization() = default;
    virtual bool Has(const LocalizationId& localizationId) const = 0;
    // Fails with LocalizationNotFoundException for a key without a text.
    virtual std::string Get(const LocalizationId& localizationId) const = 0;
    virtual bool TryGet(const LocalizationId& localizationId, std::string& result) const = 0;
};

class ILocalizationAliasProvider {
public:
    virtual ~ILocalizationAliasProvider() = default;
    virtual bool TryGet(const LocalizationId& request, LocalizationId& localizationId) const = 0;
};

// No aliases are authored yet, so it always answers false with None. The lookup asks it before the
// data, so aliases can be added here later without touching any caller of ILocalization.
class LocalizationAliasProvider final : public ILocalizationAliasProvider {
public:
    bool TryGet(const LocalizationId& request, LocalizationId& localizationId) const override;
};

class ILocalizationDataProvider {
public:
    virtual ~ILocalizationDataProvider() = default;
    virtual bool Has(const LocalizationId& localizationId) const = 0;
    // The key's text; callers ask Has first (std::out_of_range otherwise).
    virtual const std::string& Get(const LocalizationId& localizationId) const = 0;
};

class LocalizationDataProvider final : public ILocalizationDataProvider, public IOnLanguageChangedListener {
public:
    // Reads the keys and the words (into LocalizationId's word list); no values yet.
    explicit LocalizationDataProvider(std::shared_ptr<ILocalizationDataManipulator> dataManipulator);

    void OnLanguageChanged(Language newLanguage) override;
    bool Has(const LocalizationId& localizationId) const override;
    const std::string& Get(const LocalizationId& localizationId) const override;

    std::optional<Language> Current() const { return _current; }
    std::size_t KeyCount() const { return _keys.size(); }

private:
    std::optional<Language> _current;
    std::shared_ptr<ILocalizationDataManipulator> _dataManipulator;
    std::vector<LocalizationId> _keys;
    std::vector<std::string> _values;
    std::size_t _loadedValues = 0;
    std::unordered_map<LocalizationId, std::size_t> _index;
};

class LocalizationProvider final : public ILocalization {
public:
    LocalizationProvider(std::shared_ptr<ILocalizationDataProvider> data,
                         std::shared_ptr<ILocalizationAliasProvider> alias);

    bool Has(const LocalizationId& localizationId) const override;
    std::string Get(const LocalizationId& localizationId) const override;
    bool TryGet(const LocalizationId& localizationId, std::string& result) const override;

private:
    LocalizationId Resolve(const LocalizationId& localizationId) const;

    std::shared_ptr<ILocalizationDataProvider> _data;
    std::shared_ptr<ILocalizationAliasProvider> _alias;
};

// The offered languages, in the order the player steps through them (a saved position indexes it).
class LocalizationDatabase final : public Spreadsheets::DownloadSpreadsheetAsset, public Identifier::IIdDatabase {
public:
    explicit LocalizationDatabase(std::vector<Language> languages = {});
    const std::vector<Language>& Languages() const { return _languages; }
    // Not supported (fails "Look at LocalizationIdDrawer"): the localization words come from the words
    // file, whose order the keys file's word numbers depend on; a second word list here could disagree.
    const std::vector<std::string>& IdParts() const override;

private:
    std::vector<Language> _languages;
};

}  // namespace Tolvar::Localization
