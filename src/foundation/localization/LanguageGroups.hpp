// Language choice: substitution groups and the language settings with their listeners.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/localization/Language.hpp"

namespace Tolvar::Localization {

struct LanguageGroup {
    std::vector<Language> Desire;
    Language Substitution = Language::English;
};

class ILanguageGroups {
public:
    virtual ~ILanguageGroups() = default;
    // Up to eleven tries through the groups; English when none is offered.
    virtual Language FindSubstitution(const std::vector<Language>& availableLanguages, Language desire) const = 0;
    // The substitution of the first group that holds `desire`; English when none does.
    virtual Language FindSubstitution(Language desire) const = 0;
};

class LanguageGroups final : public ILanguageGroups {
public:
    // Ukrainian and Belarusian to Russian; Danish and Dutch to German.
    LanguageGroups();
    explicit LanguageGroups(std::vector<LanguageGroup> groups) : _groups(std::move(groups)) {}

    Language FindSubstitution(const std::vector<Language>& availableLanguages, Language desire) const override;
    Language FindSubstitution(Language desire) const override;
    const std::vector<LanguageGroup>& Groups() const { return _groups; }

private:
    std::vector<LanguageGroup> _groups;
};

class IOnLanguageChangedListener {
public:
    virtual ~IOnLanguageChangedListener() = default;
    virtual void OnLanguageChanged(Language newLanguage) = 0;
};

class ILocalizationLanguageSettings {
public:
    virtual ~ILocalizationLanguageSettings() = default;
    virtual const std::vector<Language>& AvailableLanguages() const = 0;
    virtual Language CurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(Language value) = 0;
    virtual int CurrentLanguageIndex() const = 0;
    virtual void SetLanguage(int index) = 0;
    virtual void NextLanguage() = 0;
    virtual void PreviousLanguage() = 0;
};

class LanguageSettingsException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Starts in the device's system language (Unknown read as English) or its substitute. Every set
// notifies every listener in order, also when the language did not change. When a listener fails
// (a values file that cannot be loaded, a listener that throws), the previous language is restored,
// the listeners told before the failing one are told the previous language again (the data provider
// reloads its texts), and the error goes on to the caller: the language changes only once its texts
// are in.
class LanguageSettingsDetector final : public ILocalizationLanguageSettings {
public:
    LanguageSettingsDetector(std::vector<Language> languages, std::shared_ptr<ILanguageGroups> groups,
                             std::vector<std::shared_ptr<IOnLanguageChangedListener>> onLanguageChangedListener);
    // As above, with the system language given (tests, or a language chosen on the command line).
    LanguageSettingsDetector(std::vector<Language> languages, std::shared_ptr<ILanguageGroups> groups,
                             std::vector<std::shared_ptr<IOnLanguageChangedListener>> onLanguageChangedListener,
                             Language systemLanguage);

    const std::vector<Language>& AvailableLanguages() const override { return _availableLanguages; }
    Language CurrentLanguage() const override { return _currentLanguage; }
    void SetCurrentLanguage(Language value) override;
    int CurrentLanguageIndex() const override;
    void SetLanguage(int index) override;
    void NextLanguage() override;
    void PreviousLanguage() override;

private:
    std::shared_ptr<ILanguageGroups> _groups;
    std::vector<std::shared_ptr<IOnLanguageChangedListener>> _onLanguageChangedListener;
    Language _currentLanguage = Language::Unknown;
    bool _hasLanguage = false;  // false until the start language was set
    std::vector<Language> _availableLanguages;
};

}  // namespace Tolvar::Localization
