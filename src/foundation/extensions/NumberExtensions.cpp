/*
 * Implements float rounding and angle maths, a moving average over a ring, and level-by-level
 * directory creation. Integer roundings round in float first and then share one saturating
 * conversion. The average depends on a write position that Add moves on and Set returns to the
 * start.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/DirectoryExtensions.hpp"
#include "foundation/extensions/FloatExtension.hpp"
#include "foundation/extensions/SmoothedValue.hpp"
#include "platform/core/Mathf.hpp"

namespace Tolvar::Extensions {

namespace {
constexpr float TwoPi = 6.2831855f;
constexpr float Pi = 3.1415927f;
}  // namespace

float FloatExtension::Round(float value) { return std::nearbyint(value); }

int FloatExtension::RoundInt(float value) { return Platform::Mathf::SaturateToInt(std::nearbyint(value)); }

float FloatExtension::Round(float value, int eps) {
    if (eps < 0 || eps > 15) throw ArgumentOutOfRangeException("eps", std::to_string(eps));
    // Scaling in double keeps the float's exact value: 0.125 with 2 digits becomes 12.5, rounds to
    // 12 and returns as 0.12.
    double v = static_cast<double>(value);
    double scale = std::pow(10.0, eps);
    double scaled = v * scale;
    // Beyond 2^52 there are no fractions left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
    return static_cast<float>(std::nearbyint(scaled) / scale);
}

int FloatExtension::FloorInt(float value) { return Platform::Mathf::SaturateToInt(std::floor(value)); }
int FloatExtension::CeilInt(float value) { return Platform::Mathf::SaturateToInt(std::ceil(value)); }

float FloatExtension::AngleClamp(float value, float min, float max) {
    // fmod leaves a value strictly between -360 and 360, so one correction by a full turn is
    // enough: 270 becomes -90.
    float v = std::fmod(value, 360.0f);
    if (v > 180.0f) v -= 360.0f;
    if (v < -180.0f) v += 360.0f;
    return Clamp(v, min, max);
}

float FloatExtension::LerpAngle(float a, float b, float t) {
    float diff = b - a;
    // The floor term moves the difference into one positive turn, and Clamp absorbs rounding error
    // at its ends. From 0.1 to 6.2 the difference is 6.1, which the next step turns into about
    // -0.18.
    float d = Clamp(diff - std::floor(diff / TwoPi) * TwoPi, 0.0f, TwoPi);
    if (d > Pi) d -= TwoPi;
    return a + d * Clamp01(t);
}

// A negative length becomes an empty ring.
SmoothedValue::SmoothedValue(int length) : _values(static_cast<std::size_t>(length > 0 ? length : 0), 0.0f) {}

void SmoothedValue::Add(float value) {
    if (_values.empty()) return;
    _values[static_cast<std::size_t>(_index)] = value;
    _index = (_index + 1) % static_cast<int>(_values.size());
}

void SmoothedValue::Set(float value) {
    for (float& v : _values) v = value;
    _index = 0;
}

SmoothedValue::operator float() const {
    if (_values.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : _values) sum += v;
    // Divides by the full ring length: after a single Add(8) on a new ring of 4, the mean is 2.
    return sum / static_cast<float>(_values.size());
}

void DirectoryExtensions::CreatePath(std::string main, std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        std::string_view piece = path.substr(start, end - start);
        if (!piece.empty()) {
            main += '/';
            main += piece;
            std::filesystem::path dir(main);
            // create_directory makes one level only, so parents must come first: "a/b" creates
            // main/a and then main/a/b. Empty pieces from doubled or trailing slashes are skipped.
            if (!std::filesystem::is_directory(dir)) std::filesystem::create_directory(dir);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
}

}  // namespace Tolvar::Extensions
