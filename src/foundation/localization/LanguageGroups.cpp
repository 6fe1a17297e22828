#include "foundation/localization/LanguageGroups.hpp"

#include <algorithm>

#include <fmt/format.h>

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

Language LanguageGroups::FindSubstitution(const std::vector<Language>& availableLanguages, Language desire) const {
    Language candidate = desire;
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (Holds(availableLanguages, candidate)) return candidate;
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
    if (!_groups) throw std::invalid_argument("LanguageSettingsDetector needs the language groups");
    Language system = systemLanguage == Language::Unknown ? Language::English : systemLanguage;
    SetCurrentLanguage(_groups->FindSubstitution(_availableLanguages, system));
}

void LanguageSettingsDetector::SetCurrentLanguage(Language value) {
    if (!Holds(_availableLanguages, value)) value = _groups->FindSubstitution(value);
    Language previous = _currentLanguage;
    _currentLanguage = value;
    try {
        for (const auto& listener : _onLanguageChangedListener) listener->OnLanguageChanged(value);
    } catch (...) {
        _currentLanguage = previous;
        throw;
    }
}

int LanguageSettingsDetector::CurrentLanguageIndex() const {
    auto it = std::find(_availableLanguages.begin(), _availableLanguages.end(), _currentLanguage);
    return it == _availableLanguages.end() ? -1 : static_cast<int>(it - _availableLanguages.begin());
}

void LanguageSettingsDetector::SetLanguage(int index) {
    int count = static_cast<int>(_availableLanguages.size());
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
    SetCurrentLanguage(_availableLanguages[static_cast<std::size_t>(index < 0 ? 0 : (index - 1 + count) % count)]);
}

}  // namespace Tolvar::Localization
