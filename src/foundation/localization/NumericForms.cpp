/*
 * Picks the plural form of a text from a count. A language notification selects the rule set, and
 * Get then appends that rule's form number to the key and looks the longer key up as an ordinary
 * text.
 */
#include "foundation/localization/NumericForms.hpp"

#include <cstdlib>
#include <stdexcept>

namespace Tolvar::Localization {

std::string RussianNumericLanguage::GetFormType(int value) const {
    // Widening first keeps the absolute value of the smallest int from overflowing.
    int n = static_cast<int>(std::llabs(static_cast<long long>(value)) % 100);
    // Must precede the last-digit tests: 112 leaves 12 and takes "3", while 22 goes on to digit 2
    // and takes "2".
    if (n >= 5 && n <= 20) return "3";
    int d = n % 10;
    if (d == 1) return "1";
    if (d >= 2 && d <= 4) return "2";
    return "3";
}

LocalizationNumericForm::LocalizationNumericForm(std::shared_ptr<ILocalization> localization,
                                                 std::vector<std::shared_ptr<INumericLanguage>> langs)
    : _localization(std::move(localization)) {
    for (auto& language : langs) {
        if (!_numericProviders.emplace(language->GetLanguage(), language).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::string(Platform::LanguageName(language->GetLanguage())));
    }
}

void LocalizationNumericForm::OnLanguageChanged(Language newLanguage) {
    auto it = _numericProviders.find(newLanguage);
    if (it == _numericProviders.end()) it = _numericProviders.find(Language::English);
    // Failing here leaves the previously selected language in place.
    if (it == _numericProviders.end())
        throw std::out_of_range("No numeric forms for " + std::string(Platform::LanguageName(newLanguage)) +
                                " or English");
    _current = it->second;
}

std::string LocalizationNumericForm::Get(const LocalizationId& key, int count) const {
    if (!_current) throw std::logic_error("LocalizationNumericForm has not been told the language yet");
    return _localization->Get(LocalizationId::Create(key, _current->GetFormType(count)));
}

}  // namespace Tolvar::Localization
