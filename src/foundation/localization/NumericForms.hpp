// Plural forms and the time text: present for a build that asks for them; nothing registers them.
// A plural key K keeps its texts under K.1, K.2 (and K.3 for Russian).
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/text/StringFast.hpp"

namespace Tolvar::Localization {

class INumericLanguage {
public:
    virtual ~INumericLanguage() = default;
    virtual Language GetLanguage() const = 0;
    virtual std::string GetFormType(int value) const = 0;
};

class EnglishNumericLanguage final : public INumericLanguage {
public:
    Language GetLanguage() const override { return Language::English; }
    std::string GetFormType(int value) const override { return value == 1 ? "1" : "2"; }
    int GetFormType(double value) const { return (value - 1.0 < 0.01 && value - 1.0 > -0.01) ? 1 : 2; }
};

class RussianNumericLanguage final : public INumericLanguage {
public:
    Language GetLanguage() const override { return Language::Russian; }
    std::string GetFormType(int value) const override;
};

class ILocalizationNumeric {
public:
    virtual ~ILocalizationNumeric() = default;
    virtual std::string Get(const LocalizationId& key, int count) const = 0;
};

class LocalizationNumericForm final : public ILocalizationNumeric, public IOnLanguageChangedListener {
public:
    LocalizationNumericForm(std::shared_ptr<ILocalization> localization,
                            std::vector<std::shared_ptr<INumericLanguage>> langs);

    void OnLanguageChanged(Language newLanguage) override;
    // Fails with std::logic_error before the first language notification.
    std::string Get(const LocalizationId& key, int count) const override;

private:
    std::shared_ptr<ILocalization> _localization;
    std::map<Language, std::shared_ptr<INumericLanguage>> _numericProviders;
    std::shared_ptr<INumericLanguage> _current;
};

class ITimeLocalizationProvider {
public:
    virtual ~ITimeLocalizationProvider() = default;
    // A cached character array (StringFast::ToCharArray), valid until the cache hands it out again.
    virtual std::span<char> GetTime(int seconds) = 0;
    virtual std::string GetTimeString(int seconds) = 0;
};

// Its composing step is empty, so each form hands out what the shared builder holds and clears it: a
// caller that composes into StringFast::Shared() before the call gets that text back. Neither the
// seconds nor the unit words are used; nothing registers this service.
class TimeLocalizationProvider final : public ITimeLocalizationProvider {
public:
    static constexpr const char* Hour = "hour";
    static constexpr const char* Minute = "min";
    static constexpr const char* Second = "sec";

    explicit TimeLocalizationProvider(std::shared_ptr<ILocalizationNumeric> localization)
        : _localization(std::move(localization)) {}
    std::span<char> GetTime(int) override { return Text::StringFast::Shared().ToCharArrayAndClear(); }
    std::string GetTimeString(int) override { return Text::StringFast::Shared().ToStringAndClear(); }

private:
    std::shared_ptr<ILocalizationNumeric> _localization;
};

}  // namespace Tolvar::Localization
