/*
 * Translates calls from the analytics builders into calls on the platform's analytics service. The
 * settings are held from construction and reach the service only when Initialize activates it.
 * Events go out as a name, with any parameters flattened to JSON text, and a purchase receipt is
 * taken apart before its revenue record is sent. The service is checked once in the constructor,
 * so the methods use it without a null test.
 */
#include "foundation/analytics/AnalyticsServiceWrapper.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tolvar::Analytics::Wrappers {
namespace {
// Missing and null members give an empty text. A string comes back without its quotes, while other
// values become JSON text, so the number 42 gives 42.
std::string MemberText(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

AnalyticsServiceWrapper::AnalyticsServiceWrapper(AnalyticsServiceSettings settings,
                                                 std::shared_ptr<Platform::Services::IAnalyticsService> service)
    : _settings(std::move(settings)), _service(std::move(service)) {
    if (!_service) throw std::invalid_argument("AnalyticsServiceWrapper needs an analytics service");
}

void AnalyticsServiceWrapper::Initialize() {
    Platform::Services::AnalyticsConfig config;
    config.ApiKey = _settings.AndroidKey;
    config.SessionTimeoutSec = _settings.SessionTimeoutSec;
    config.Logs = _settings.Logs;
    config.LocationTracking = _settings.LocationTracking;
    _service->Activate(config);
}

void AnalyticsServiceWrapper::Log(const std::string& eventName) { _service->ReportEvent(eventName); }

// The replace handler substitutes invalid UTF-8; with the default one dump would throw and the
// event would not be sent.
void AnalyticsServiceWrapper::Log(const std::string& eventName, const AnalyticsMap& parameters) {
    // Serialized before returning: the builder empties the map right after.
    _service->ReportEvent(eventName, parameters.dump(-1, ' ', false, AnalyticsMap::error_handler_t::replace));
}

void AnalyticsServiceWrapper::Revenue(const std::string& productId, std::int64_t priceMicros,
                                      const std::string& currency, const std::string& receipt) {
    // Malformed text throws nlohmann's parse_error here, before anything is reported.
    auto parsed = nlohmann::json::parse(receipt);
    if (!parsed.is_object()) throw std::invalid_argument("Purchase receipt is not a JSON object");
    Platform::Services::AnalyticsRevenue revenue;
    // Micros are millionths of a currency unit: 1.99 is 1990000.
    revenue.PriceMicros = priceMicros;
    revenue.Currency = currency;
    revenue.ProductId = productId;
    revenue.Quantity = 1;
    revenue.Payload = MemberText(parsed, "Payload");
    // The receipt's data is the store's name, as the service has always been told.
    revenue.Receipt.Data = MemberText(parsed, "Store");
    revenue.Receipt.TransactionId = MemberText(parsed, "TransactionID");
    _service->ReportRevenue(revenue);
}

void AnalyticsServiceWrapper::AdRevenue(const std::string& adSourceName, double currency,
                                        const std::string& currencyCode) {
    _service->ReportAdRevenue(currency, currencyCode, adSourceName);
}

void AnalyticsServiceWrapper::AllowStatisticsSending(bool) {
    throw std::logic_error("AllowStatisticsSending is not implemented");
}

void AnalyticsServiceWrapper::RequestAnalyticsDeviceId(std::function<void(const std::string&)> action) {
    // The callback owns the action, since it may run after this method has returned.
    _service->RequestStartupParams(
        [action = std::move(action)](const Platform::Services::StartupParamsResult& result, const std::string&) {
            if (action) action(result.DeviceIdHash);
        },
        {});
}

}  // namespace Tolvar::Analytics::Wrappers
