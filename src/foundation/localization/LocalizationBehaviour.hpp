// A scene-object part that would re-text its object on enable, start and language change through an
// ILocalizedBehaviour. Nothing sets it up (`_initialized` stays false), so it forwards nothing; it is
// kept for the scene files that carry it.
#pragma once

#include <memory>
#include <string>

#include "foundation/localization/LanguageGroups.hpp"
#include "platform/scene/Component.hpp"

namespace Tolvar::Localization {

class ILocalizedBehaviour {
public:
    virtual ~ILocalizedBehaviour() = default;
    virtual void Refresh() = 0;
    virtual void Set(const std::string& id, const std::string& key) = 0;
    virtual void SetKey(const std::string& domain, const std::string& key) = 0;
    virtual void SetKey(const std::string& domainKey) = 0;
};

class LocalizationBehaviour final : public Platform::Behaviour, public IOnLanguageChangedListener {
public:
    static inline bool IsGizmosEnabled = false;

    std::string TypeName() const override { return "LocalizationBehaviour"; }
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    void OnDestroy() override {
        _localizedBehaviour.reset();
        _initialized = false;
    }
    void OnLanguageChanged(Language) override { Refresh(); }

    void Refresh() {
        if (_initialized && _localizedBehaviour) _localizedBehaviour->Refresh();
    }
    void SetKey(const std::string& domain, const std::string& key) {
        if (_initialized && _localizedBehaviour) _localizedBehaviour->SetKey(domain, key);
    }
    void SetKey(const std::string& domainKey) {
        if (_initialized && _localizedBehaviour) _localizedBehaviour->SetKey(domainKey);
    }

private:
    std::string _key;
    std::string _id;
    bool _initialized = false;
    std::shared_ptr<ILocalizedBehaviour> _localizedBehaviour;
};

}  // namespace Tolvar::Localization
