// Conversions and JSON reading. Real-to-integer conversions truncate toward zero and saturate at the
// 32-bit range (NaN gives 0). JSON reading fills a type through its nlohmann from_json.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace Tolvar::Extensions {

struct ObjectExtensions {
    static int ToInt(double value);
    static int ToInt(float value) { return ToInt(static_cast<double>(value)); }
    static float ToFloat(double value) { return static_cast<float>(value); }
    static int ToMilliseconds(float value) { return ToInt(static_cast<double>(value) * 1000.0); }

    // Fails with nlohmann::json::exception on malformed text or a shape T cannot take.
    template <class T>
    static T FromJson(std::string_view json) {
        return nlohmann::json::parse(json).get<T>();
    }

    // A default T for an empty text or exactly "{}", without reading JSON.
    template <class T>
    static T FromJsonNew(std::string_view json) {
        if (json.empty() || json == "{}") return T{};
        return FromJson<T>(json);
    }
};

}  // namespace Tolvar::Extensions
