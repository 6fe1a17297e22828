// Privacy-consent providers. The status lives in the stored preferences under "Gdpr.Status".
// Nothing registers them; they are kept ready for a build that asks for consent.
// A region lookup that fails leaves the status NotInitialized (analytics off) so the next start asks
// again, instead of recording that no consent is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/di/EntryPoints.hpp"
#include "platform/services/HttpClient.hpp"
#include "platform/services/Preferences.hpp"

namespace Tolvar::Analytics::Gdpr {

enum class EGdprStatus : std::int32_t { NotInitialized = 0, NotAgreed = 1, IsAgreed = 2, DontNeeded = 3 };

// Reads the stored status; a value outside 0-3 fails with std::out_of_range.
EGdprStatus ReadGdprStatus(const Platform::Services::Preferences& preferences);

class GdprLocalProvider {
public:
    static constexpr const char* Key = "Gdpr.Status";
    explicit GdprLocalProvider(const Platform::Services::Preferences& preferences);
    bool AnalyticsIsAllowed() const { return _analyticsIsAllowed; }

private:
    bool _analyticsIsAllowed = false;
};

struct GeoData {
    std::string country;
    bool gdpr = false;
};
void from_json(const nlohmann::json& json, GeoData& data);

// Region lookup over HTTP: GET <Url>/geodb/api/geo, 7000 ms, blocking its caller.
class GdprWebProvider {
public:
    static constexpr const char* Path = "/geodb/api/geo";
    static constexpr long TimeoutMs = 7000;

    // The endpoint's address (a setting) and the client; without both every lookup fails.
    static void Configure(std::string url, std::shared_ptr<Platform::Services::IHttpClient> client);
    static const std::string& Url();
    // Whether the region requires consent; std::nullopt when the lookup failed in any way.
    static std::optional<bool> TryGetGdpr();
    // As the lookup always was: a failure reads as "no consent required".
    static bool GetGdpr() { return TryGetGdpr().value_or(false); }
    // Fetched once, then kept; std::nullopt while no fetch has succeeded.
    static const std::optional<GeoData>& Geo();
    static void Reset();

private:
    static std::optional<GeoData> Fetch();
};

class GdprProvider final : public Platform::Di::IInitializable {
public:
    explicit GdprProvider(std::shared_ptr<Platform::Services::Preferences> preferences);

    void Initialize() override;
    // The player agrees.
    void Apply();

    bool Initialized() const { return _initialized; }
    bool IsGdpr() const { return _isGdpr; }
    bool AnalyticsAllowed() const { return _analyticsAllowed; }

private:
    void Store(EGdprStatus status);

    std::shared_ptr<Platform::Services::Preferences> _preferences;
    bool _initialized = false;
    bool _isGdpr = false;
    bool _analyticsAllowed = false;
};

}  // namespace Tolvar::Analytics::Gdpr
