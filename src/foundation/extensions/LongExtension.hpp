/*
 * Picks the larger or smaller of two 64-bit integers and scales byte counts.
 */
#pragma once
// Signed 64-bit helpers. Pure; nothing allocates.

#include <cstdint>

namespace Tolvar::Extensions {

struct LongExtension {
    static std::int64_t Max(std::int64_t min, std::int64_t max) { return min > max ? min : max; }
    static std::int64_t Min(std::int64_t min, std::int64_t max) { return min < max ? min : max; }
    // Dividing in float keeps fractions: 1572864 bytes give 1.5.
    static float ToMegabytes(std::int64_t bytes) { return static_cast<float>(bytes) / 1048576.0f; }
};

}  // namespace Tolvar::Extensions
