// The four-byte voxel: palette index, baked face visibility, occlusion marker and two light nibbles.
#pragma once

#include <cstdint>

namespace Voxels {

// Packs a cell into four bytes, with skylight in the low nibble of _Luminosity and torchlight in
// the high one, and compares voxels by all four bytes.
struct Voxel {
    uint8_t Id = 0;
    uint8_t Visibility = 0;
    uint8_t NeighbourAmbientOcclusion = 0;
    uint8_t _Luminosity = 0;

    uint8_t Skylight() const { return _Luminosity & 0x0F; }
    // The mask keeps a value above 15 out of the torchlight: 17 stores 1.
    void Skylight(uint8_t value) { _Luminosity = static_cast<uint8_t>((_Luminosity & 0xF0) | (value & 0x0F)); }
    uint8_t Torchlight() const { return _Luminosity >> 4; }
    void Torchlight(uint8_t value) { _Luminosity = static_cast<uint8_t>((_Luminosity & 0x0F) | ((value & 0x0F) << 4)); }
    uint8_t Luminosity() const { return Skylight() > Torchlight() ? Skylight() : Torchlight(); }

    friend bool operator==(const Voxel&, const Voxel&) = default;
};

static_assert(sizeof(Voxel) == 4, "voxel arrays are packed at four bytes per voxel");

}  // namespace Voxels
