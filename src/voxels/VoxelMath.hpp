// Vector types of the voxel world, taken from the engine layer.
#pragma once
// TEMPORARY until the engine math lands: replaced by the platform header on merge.
#include <cstdint>
#include <functional>

namespace Voxels {
struct int3 {
    int32_t x = 0, y = 0, z = 0;
    friend bool operator==(const int3&, const int3&) = default;
    int3 operator+(const int3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    int3 operator-(const int3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    int32_t& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    int32_t operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
struct int4 {
    int32_t x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const int4&, const int4&) = default;
};
struct float2 { float x = 0, y = 0; friend bool operator==(const float2&, const float2&) = default; };
struct float3 { float x = 0, y = 0, z = 0; friend bool operator==(const float3&, const float3&) = default; };
struct float4 { float x = 0, y = 0, z = 0, w = 0; friend bool operator==(const float4&, const float4&) = default; };
struct Color32 { uint8_t r = 0, g = 0, b = 0, a = 0; };

// Component 0..2 (x, y, z) of a cell coordinate carrying its linear index in w.
inline int32_t& Axis(int4& v, int32_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
inline int32_t Axis(const int4& v, int32_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace Voxels
