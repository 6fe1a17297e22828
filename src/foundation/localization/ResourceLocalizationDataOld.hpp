// The older keys-and-values format, still readable but used by nothing: keys file "Localization/keys"
// of zero-terminated (key text, id text) pairs, values file "Localization/<language in lower case>" of
// zero-terminated values. Only loading works; Has and Get are not implemented.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/localization/Language.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Tolvar::Localization {

class ResourceLocalizationDataOld {
public:
    explicit ResourceLocalizationDataOld(Platform::Files::ResourceStore resources);

    // A missing keys file gives no pairs; a pair cut short fails with LocalizationFormatException.
    void LoadKeys();
    // A missing values file fails; more values than pairs fail.
    void LoadLanguage(Language language);
    bool Has(const std::string& key) const;
    std::string Get(const std::string& key) const;

    const std::unordered_map<std::string, int>& Keys() const { return _keys; }
    const std::unordered_map<std::string, int>& Uids() const { return _uids; }
    const std::vector<std::string>& Values() const { return _values; }

private:
    Platform::Files::ResourceStore _resources;
    std::unordered_map<std::string, int> _keys;
    std::unordered_map<std::string, int> _uids;
    std::vector<std::string> _values;
};

}  // namespace Tolvar::Localization
