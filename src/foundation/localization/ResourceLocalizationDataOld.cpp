/*
 * Loads the older format into two maps, from key text and from id text to a shared index, and an
 * array of values at that index. LoadKeys must run before LoadLanguage, because it sizes the value
 * array that a language's texts are checked against and stored in.
 */
#include "foundation/localization/ResourceLocalizationDataOld.hpp"

#include <cctype>

#include <fmt/format.h>

#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/text/Utf8.hpp"

namespace Tolvar::Localization {
namespace {

// Each text needs its own closing zero, the last included. Two zeros in a row give an empty text,
// which keeps its place so that later positions do not shift.
std::vector<std::string> SplitTexts(const std::vector<std::uint8_t>& bytes, const std::string& resource) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != 0) ++end;
        if (end == bytes.size())
            throw LocalizationFormatException(
                fmt::format("Localization resource \"{0}\" ends inside a text", resource));
        texts.push_back(
            Text::Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data() + start), end - start)));
        start = end + 1;
    }
    return texts;
}

}  // namespace

ResourceLocalizationDataOld::ResourceLocalizationDataOld(Platform::Files::ResourceStore resources)
    : _resources(std::move(resources)) {
    _keys.reserve(3000);
    _uids.reserve(3000);
}

void ResourceLocalizationDataOld::LoadKeys() {
    _keys.clear();
    _uids.clear();
    auto bytes = _resources.Load("Localization/keys");
    if (!bytes) return;
    auto texts = SplitTexts(*bytes, "Localization/keys");
    // An odd count means a key without its id, which would make the pair loop read past the end.
    if (texts.size() % 2 != 0)
        throw LocalizationFormatException("Localization resource \"Localization/keys\" ends inside a key and id pair");
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        // Texts 0 and 1 form pair 0, texts 2 and 3 pair 1. A repeated key or id keeps its first
        // index.
        int index = static_cast<int>(i / 2);
        _keys.emplace(texts[i], index);
        _uids.emplace(texts[i + 1], index);
    }
    // Earlier texts are dropped here, so a language has to be loaded again after the keys.
    _values.assign(texts.size() / 2, std::string());
}

void ResourceLocalizationDataOld::LoadLanguage(Language language) {
    std::string name(Platform::LanguageName(language));
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string resource = "Localization/" + name;
    auto bytes = _resources.Load(resource);
    if (!bytes) throw LocalizationFormatException(fmt::format("Localization resource \"{0}\" was not found", resource));
    auto texts = SplitTexts(*bytes, resource);
    // Checked before anything is stored, so an oversized file leaves the current values untouched.
    if (texts.size() > _values.size())
        throw LocalizationFormatException(
            fmt::format("Localization resource \"{0}\" holds more than {1} values", resource, _values.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) _values[i] = std::move(texts[i]);
}

bool ResourceLocalizationDataOld::Has(const std::string&) const {
    throw std::logic_error("ResourceLocalizationDataOld.Has is not implemented");
}

std::string ResourceLocalizationDataOld::Get(const std::string&) const {
    throw std::logic_error("ResourceLocalizationDataOld.Get is not implemented");
}

}  // namespace Tolvar::Localization
