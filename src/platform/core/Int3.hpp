// Integer vectors int3 (voxel cells, chunk coordinates) and int4.
//
// Value types with exact equality and a hash (usable as map keys). Arithmetic wraps like int; callers that
// can overflow check first. Text form "int3(x, y, z)" via ToString.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>  // also declares std::hash

#include "platform/core/Vector3.hpp"

namespace Platform {

struct int3 {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr int3() = default;
    constexpr int3(int _x, int _y, int _z) : x(_x), y(_y), z(_z) {}

    static constexpr int3 Zero() { return {0, 0, 0}; }
    static constexpr int3 One() { return {1, 1, 1}; }

    constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Cell containing a world point: floor per axis, in 32-bit float as the voxel code expects.
    static int3 FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    constexpr Vector3 ToVector3() const { return {float(x), float(y), float(z)}; }

    friend constexpr int3 operator+(int3 a, int3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr int3 operator-(int3 a, int3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr int3 operator-(int3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr int3 operator*(int3 a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr int3 operator*(int3 a, int3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    constexpr int3& operator+=(int3 b) { return *this = *this + b; }
    constexpr int3& operator-=(int3 b) { return *this = *this - b; }
    friend constexpr bool operator==(int3 a, int3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    std::string ToString() const;
};

struct int4 {
    int x = 0;
    int y = 0;
    int z = 0;
    int w = 0;

    constexpr int4() = default;
    constexpr int4(int _x, int _y, int _z, int _w) : x(_x), y(_y), z(_z), w(_w) {}
    constexpr int4(int3 v, int _w) : x(v.x), y(v.y), z(v.z), w(_w) {}

    constexpr int3 XYZ() const { return {x, y, z}; }
    friend constexpr int4 operator+(int4 a, int4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr int4 operator-(int4 a, int4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr bool operator==(int4 a, int4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

    std::string ToString() const;
};

}  // namespace Platform

template <>
struct std::hash<Platform::int3> {
    std::size_t operator()(Platform::int3 v) const noexcept {
        std::uint64_t h = std::uint32_t(v.x) * 0x9E3779B97F4A7C15ull;
        h ^= (std::uint32_t(v.y) + 0x7F4A7C15ull + (h << 6) + (h >> 2)) * 0xBF58476D1CE4E5B9ull;
        h ^= (std::uint32_t(v.z) + 0x94D049BBull + (h << 6) + (h >> 2)) * 0x94D049BB133111EBull;
        return std::size_t(h ^ (h >> 31));
    }
};

template <>
struct std::hash<Platform::int4> {
    std::size_t operator()(Platform::int4 v) const noexcept {
        std::size_t h = std::hash<Platform::int3>{}(v.XYZ());
        return h ^ ((std::uint32_t(v.w) + 0x9E3779B9u) * 0xBF58476D1CE4E5B9ull + (h << 6) + (h >> 2));
    }
};
