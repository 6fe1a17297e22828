// Vector types of the voxel world, from the engine layer, under the names the voxel code uses.
#pragma once

#include <cstdint>

#include "platform/core/Color.hpp"
#include "platform/core/Int3.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace Voxels {

using Platform::Color32;
using Platform::float2;
using Platform::float3;
using Platform::float4;
using Platform::int3;
using Platform::int4;

// Component 0..2 (x, y, z) of a cell coordinate carrying its linear index in w.
inline int32_t& Axis(int4& v, int32_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
inline int32_t Axis(const int4& v, int32_t axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace Voxels
