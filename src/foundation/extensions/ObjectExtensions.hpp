// Conversions and JSON reading. Real-to-integer conversions truncate toward zero and saturate at the
// 32-bit range (NaN gives 0). JSON reading fills a type through its nlohmann from_json; the caller
// includes the full JSON header (it defines that from_json); this header only declares the JSON types.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Tolvar::Extensions {

struct ObjectExtensions {
    static int ToInt(double value);
    static int ToInt(float value) { return ToInt(static_cast<double>(value)); }
    static float ToFloat(double value) { return static_cast<float>(value); }
    static int ToMilliseconds(float value) { return ToInt(static_cast<double>(value) * 1000.0); }

    // Fails with nlohmann::json::exception on malformed text or a shape T cannot take.
    // `Json` is a parameter only so that the JSON type is needed where FromJson is used, not here.
    template <class T, class Json = nlohmann::json>
    static T FromJson(std::string_view json) {
        return Json::parse(json).template get<T>();
    }

    // A default T for an empty text or exactly "{}", without reading JSON.
    template <class T>
    static T FromJsonNew(std::string_view json) {
        if (json.empty() || json == "{}") return T{};
        return FromJson<T>(json);
    }
};

}  // namespace Tolvar::Extensions
