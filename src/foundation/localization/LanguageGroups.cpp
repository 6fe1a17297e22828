/*
 * Chooses the game's language and tells listeners about it. A wish that is not offered is followed
 * through the substitution groups until an offered language turns up, with English as the last
 * resort. The detector's constructor resolves the system language this way and passes it to
 * SetCurrentLanguage, which changes by index and by stepping also go through. That method stores
 * the new language, notifies the listeners in order and rolls back when one throws.
 */
#include "foundation/localization/LanguageGroups.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.hpp"
#include "platform/services/DeviceFacts.hpp"

namespace Tolvar::Localization {
namespace {
bool Holds(const std::vector<Language>& languages, Language language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}
}  // namespace

LanguageGroups::LanguageGroups()
    : _groups{{{Language::Ukrainian, Language::Belarusian}, Language::Russian},
              {{Language::Danish, Language::Dutch}, Language::German}} {}

Language LanguageGroups::FindSubstitution(Language desire) const {
    for (const auto& group : _groups) {
        if (Holds(group.Desire, desire)) return group.Substitution;
    }
    return Language::English;
}

// Follows a chain of substitutions, testing each candidate against the offered list. With English
// and German offered, Dutch fails the first test, becomes German and is returned on the second.
// The limit also ends a chain of groups that point at each other. The English returned at the end
// is not checked against the list.
Language LanguageGroups::FindSubstitution(const std::vector<Language>& availableLanguages, Language desire) const {
    Language candidate = desire;
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (Holds(availableLanguages, candidate)) return candidate;
        // The last round skips the substitution, since no test would follow it: eleven tests, ten
        // steps.
        if (attempt < 10) candidate = FindSubstitution(candidate);
    }
    return Language::English;
}

LanguageSettingsDetector::LanguageSettingsDetector(std::vector<Language> languages,
                                                   std::shared_ptr<ILanguageGroups> groups,
                                                   std::vector<std::shared_ptr<IOnLanguageChangedListener>> listeners)
    : LanguageSettingsDetector(std::move(languages), std::move(groups), std::move(listeners),
                               Platform::Services::Device::Current().SystemLanguage) {}

LanguageSettingsDetector::LanguageSettingsDetector(std::vector<Language> languages,
                                                   std::shared_ptr<ILanguageGroups> groups,
                                                   std::vector<std::shared_ptr<IOnLanguageChangedListener>> listeners,
                                                   Language systemLanguage)
    : _groups(std::move(groups)),
      _onLanguageChangedListener(std::move(listeners)),
      _availableLanguages(std::move(languages)) {
    // This check must come first, as the next statements call through the pointer. Listeners are
    // already notified during construction, so an exception from one of them leaves the
    // constructor.
    if (!_groups) throw std::invalid_argument("LanguageSettingsDetector needs the language groups");
    Language system = systemLanguage == Language::Unknown ? Language::English : systemLanguage;
    SetCurrentLanguage(_groups->FindSubstitution(_availableLanguages, system));
}

void LanguageSettingsDetector::SetCurrentLanguage(Language value) {
    // Takes a single substitution step here and does not test the result, so the current language
    // may be one outside the offered list; CurrentLanguageIndex then gives -1.
    if (!Holds(_availableLanguages, value)) value = _groups->FindSubstitution(value);
    const Language previous = _currentLanguage;
    const bool hadLanguage = _hasLanguage;
    // Stored before the notifications, so a listener that asks for CurrentLanguage already gets
    // the new one.
    _currentLanguage = value;
    _hasLanguage = true;
    // Counts the listeners that returned normally. If the second of three throws, this is 1 and
    // the rollback tells only the first one again.
    std::size_t told = 0;
    try {
        for (; told < _onLanguageChangedListener.size(); ++told)
            _onLanguageChangedListener[told]->OnLanguageChanged(value);
    } catch (...) {
        _currentLanguage = previous;
        _hasLanguage = hadLanguage;
        // The listeners already told (the data provider first of all) go back to the previous language,
        // so that the texts shown match the language kept. The start language has nothing to go back to.
        if (hadLanguage) {
            for (std::size_t i = 0; i < told; ++i) {
                try {
                    _onLanguageChangedListener[i]->OnLanguageChanged(previous);
                } catch (const std::exception& error) {
                    // Logged and not passed on, so the remaining listeners are still restored and
                    // the first error is the one the caller sees.
                    Platform::Log::Error(fmt::format("Restoring the language {0} failed: {1}",
                                                     Tolvar::Extensions::EnumToString(previous), error.what()));
                }
            }
        }
        throw;
    }
}

int LanguageSettingsDetector::CurrentLanguageIndex() const {
    auto it = std::find(_availableLanguages.begin(), _availableLanguages.end(), _currentLanguage);
    return it == _availableLanguages.end() ? -1 : static_cast<int>(it - _availableLanguages.begin());
}

void LanguageSettingsDetector::SetLanguage(int index) {
    int count = static_cast<int>(_availableLanguages.size());
    // With an empty list count is 0, so every index is refused.
    if (index < 0 || index > count - 1)
        throw LanguageSettingsException(
            fmt::format("Language index [{0}] exceeds available languages [0,{1}]!", index, count - 1));
    SetCurrentLanguage(_availableLanguages[static_cast<std::size_t>(index)]);
}

void LanguageSettingsDetector::NextLanguage() {
    if (_availableLanguages.empty()) return;
    int count = static_cast<int>(_availableLanguages.size());
    int index = CurrentLanguageIndex();
    // A language outside the offered list steps to the first one.
    SetCurrentLanguage(_availableLanguages[static_cast<std::size_t>(index < 0 ? 0 : (index + 1) % count)]);
}

void LanguageSettingsDetector::PreviousLanguage() {
    if (_availableLanguages.empty()) return;
    int count = static_cast<int>(_availableLanguages.size());
    int index = CurrentLanguageIndex();
    // Adding count keeps the dividend from going negative, as C++ would give -1 for -1 % 3. From
    // index 0 of three languages, (0 - 1 + 3) % 3 gives 2, the last one.
    SetCurrentLanguage(_availableLanguages[static_cast<std::size_t>(index < 0 ? 0 : (index - 1 + count) % count)]);
}

}  // namespace Tolvar::Localization
