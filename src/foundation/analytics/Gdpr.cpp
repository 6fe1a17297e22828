/*
 * Decides whether analytics may run from a consent status kept in the preferences, asking a region
 * endpoint over HTTP only while that status is NotInitialized. Initialize turns the stored or
 * fetched answer into the provider's flags, and Apply later overwrites them with agreement. The
 * lookup's address, client and kept answer are one process-wide state, so Configure has to run
 * before an Initialize that needs the lookup; otherwise analytics stay off.
 */
#include "foundation/analytics/Gdpr.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tolvar::Analytics::Gdpr {
namespace {

struct WebState {
    std::string Url;
    std::shared_ptr<Platform::Services::IHttpClient> Client;
    std::optional<GeoData> Geo;
};

WebState& Web() {
    static WebState state;
    return state;
}

}  // namespace

EGdprStatus ReadGdprStatus(const Platform::Services::Preferences& preferences) {
    std::int32_t value = preferences.GetInt(GdprLocalProvider::Key, 0);
    // Checked before the cast, so every value that gets through matches a case of the switch in
    // Initialize, which has no default.
    if (value < 0 || value > 3)
        throw std::out_of_range("status: stored consent status " + std::to_string(value) + " is out of range");
    return static_cast<EGdprStatus>(value);
}

// Takes a snapshot: a status stored after construction does not change this object's answer.
GdprLocalProvider::GdprLocalProvider(const Platform::Services::Preferences& preferences) {
    EGdprStatus status = ReadGdprStatus(preferences);
    _analyticsIsAllowed = status == EGdprStatus::IsAgreed || status == EGdprStatus::DontNeeded;
}

void from_json(const nlohmann::json& json, GeoData& data) {
    // An absent member takes its default, but one of the wrong type throws, which Fetch turns into
    // a failed lookup.
    data.country = json.value("country", std::string());
    data.gdpr = json.value("gdpr", false);
}

void GdprWebProvider::Configure(std::string url, std::shared_ptr<Platform::Services::IHttpClient> client) {
    Web().Url = std::move(url);
    Web().Client = std::move(client);
    // The kept answer came from the previous endpoint, so Geo has to ask again.
    Web().Geo.reset();
}

const std::string& GdprWebProvider::Url() { return Web().Url; }

void GdprWebProvider::Reset() { Web() = WebState{}; }

std::optional<GeoData> GdprWebProvider::Fetch() {
    auto& web = Web();
    if (web.Url.empty() || !web.Client) return std::nullopt;
    try {
        auto response = web.Client->Get(web.Url + Path, TimeoutMs);
        if (!response.Error.empty()) return std::nullopt;
        auto json = nlohmann::json::parse(response.Text);
        if (!json.is_object()) return std::nullopt;
        return json.get<GeoData>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Goes straight to Fetch, so it neither reads nor fills the answer Geo keeps.
std::optional<bool> GdprWebProvider::TryGetGdpr() {
    auto geo = Fetch();
    if (!geo) return std::nullopt;
    return geo->gdpr;
}

const std::optional<GeoData>& GdprWebProvider::Geo() {
    if (!Web().Geo) Web().Geo = Fetch();
    return Web().Geo;
}

GdprProvider::GdprProvider(std::shared_ptr<Platform::Services::Preferences> preferences)
    : _preferences(std::move(preferences)) {
    if (!_preferences) throw std::invalid_argument("GdprProvider needs the stored preferences");
}

void GdprProvider::Store(EGdprStatus status) {
    _preferences->SetInt(GdprLocalProvider::Key, static_cast<std::int32_t>(status));
    _preferences->Save();
}

void GdprProvider::Initialize() {
    // An out-of-range status throws here, before any flag is set, so Initialized() stays false.
    switch (ReadGdprStatus(*_preferences)) {
        case EGdprStatus::NotInitialized:
            if (auto gdpr = GdprWebProvider::TryGetGdpr()) {
                _isGdpr = *gdpr;
                _analyticsAllowed = !*gdpr;
                // With gdpr true this stores NotAgreed (1), and the next start takes that case
                // without a request.
                Store(*gdpr ? EGdprStatus::NotAgreed : EGdprStatus::DontNeeded);
            } else {
                // Unknown region: analytics stay off and the status stays unset, so the next start asks again.
                _isGdpr = false;
                _analyticsAllowed = false;
            }
            break;
        case EGdprStatus::NotAgreed:
            _isGdpr = true;
            _analyticsAllowed = false;
            break;
        case EGdprStatus::IsAgreed:
            _isGdpr = true;
            _analyticsAllowed = true;
            break;
        case EGdprStatus::DontNeeded:
            _isGdpr = false;
            _analyticsAllowed = true;
            break;
    }
    _initialized = true;
}

void GdprProvider::Apply() {
    Store(EGdprStatus::IsAgreed);
    _isGdpr = true;
    _analyticsAllowed = true;
}

}  // namespace Tolvar::Analytics::Gdpr
