/*
 * Answers text lookups in two steps: LocalizationProvider swaps the requested id for its alias if
 * there is one, then asks the data provider for that key. The data provider works by position: the
 * index maps a key to its place in the keys file, and the same place in the values array holds its
 * text. Its constructor loads keys and words but no texts, so lookups miss until OnLanguageChanged
 * has loaded a language.
 */
#include "foundation/localization/LocalizationProvider.hpp"

#include <fmt/format.h>

namespace Tolvar::Localization {

LocalizationNotFoundException::LocalizationNotFoundException(const LocalizationId& id)
    : std::runtime_error(fmt::format("Localization key with \"{0}\" (maybe) was not found! ID:{1}",
                                     LocalizationIds::ToString(id), LocalizationIds::ToNumbers(id))),
      Id(id) {}

bool LocalizationAliasProvider::TryGet(const LocalizationId&, LocalizationId& localizationId) const {
    localizationId = LocalizationId::None();
    return false;
}

LocalizationDataProvider::LocalizationDataProvider(std::shared_ptr<ILocalizationDataManipulator> dataManipulator)
    : _dataManipulator(std::move(dataManipulator)) {
    if (!_dataManipulator) throw std::invalid_argument("LocalizationDataProvider needs a data manipulator");
    _keys.reserve(1024);
    _dataManipulator->ReadKeys(_keys);

    std::vector<std::string> words;
    _dataManipulator->ReadWords(words);
    // The keys' word numbers are positions in the words file: words already in the list must be
    // that file's first words, or every text would come out under the wrong key.
    auto& list = LocalizationIds::MutableList();
    // A list holding "ui" passes against words "ui", "shop", and the loop below appends just
    // "shop". A list holding "shop" fails at 0, and so does a list longer than the words file.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i >= words.size() || list[i] != words[i])
            throw LocalizationFormatException(fmt::format(
                "The localization word list already holds \"{0}\" at {1}; it must be empty when the words file is read",
                list[i], i));
    }
    for (std::size_t i = list.size(); i < words.size(); ++i) list.push_back(std::move(words[i]));

    // One slot per key lets Get index the array for a known key even before a language is loaded.
    _values.resize(_keys.size());
    // emplace keeps the first position of a repeated key, so lookups never reach a later
    // duplicate's value.
    for (std::size_t i = 0; i < _keys.size(); ++i) _index.emplace(_keys[i], i);
}

void LocalizationDataProvider::OnLanguageChanged(Language newLanguage) {
    // _current starts empty and equals no language, so the first notification is not skipped here.
    if (_current == newLanguage) return;
    // If the read throws, no member has changed yet; _current still names the old language, so the
    // same change can be tried again.
    std::vector<std::string> values(_keys.size());
    std::size_t loaded = _dataManipulator->ReadLanguage(newLanguage, values);
    _values = std::move(values);
    _loadedValues = loaded;
    _current = newLanguage;
}

bool LocalizationDataProvider::Has(const LocalizationId& localizationId) const {
    auto it = _index.find(localizationId);
    // With 5 keys and 3 loaded values, positions 0 to 2 are present and 3 and 4 are missing.
    return it != _index.end() && it->second < _loadedValues;
}

// The reference points into _values and dies with the next language load; LocalizationProvider
// copies the text at once.
const std::string& LocalizationDataProvider::Get(const LocalizationId& localizationId) const {
    auto it = _index.find(localizationId);
    if (it == _index.end())
        throw std::out_of_range("Localization key " + LocalizationIds::ToString(localizationId) +
                                " is not in the keys file");
    return _values[it->second];
}

LocalizationProvider::LocalizationProvider(std::shared_ptr<ILocalizationDataProvider> data,
                                           std::shared_ptr<ILocalizationAliasProvider> alias)
    : _data(std::move(data)), _alias(std::move(alias)) {
    if (!_data || !_alias) throw std::invalid_argument("LocalizationProvider needs its data and alias providers");
}

LocalizationId LocalizationProvider::Resolve(const LocalizationId& localizationId) const {
    LocalizationId aliased;
    // One alias step only: the result is not looked up as an alias again.
    return _alias->TryGet(localizationId, aliased) ? aliased : localizationId;
}

bool LocalizationProvider::Has(const LocalizationId& localizationId) const {
    return _data->Has(Resolve(localizationId));
}

bool LocalizationProvider::TryGet(const LocalizationId& localizationId, std::string& result) const {
    LocalizationId key = Resolve(localizationId);
    if (_data->Has(key)) {
        result = _data->Get(key);
        return true;
    }
    // Clearing on a miss keeps a reused string from showing the text of an earlier lookup.
    result.clear();
    return false;
}

std::string LocalizationProvider::Get(const LocalizationId& localizationId) const {
    std::string result;
    // The exception carries the id the caller asked for, not the alias it resolved to.
    if (!TryGet(localizationId, result)) throw LocalizationNotFoundException(localizationId);
    return result;
}

LocalizationDatabase::LocalizationDatabase(std::vector<Language> languages)
    : DownloadSpreadsheetAsset("LocalizationDatabase", "1"), _languages(std::move(languages)) {}

const std::vector<std::string>& LocalizationDatabase::IdParts() const {
    throw std::logic_error("Look at LocalizationIdDrawer");
}

}  // namespace Tolvar::Localization
