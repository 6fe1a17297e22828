// One drawable block variant, and the copy of it that a meshing job receives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/Directions.hpp"
#include "voxels/MeshPrefab.hpp"

namespace Voxels {

enum class ERenderType : int32_t { Nothing = 0, Solid = 1, Cutout = 2, CutoutMipped = 3, Translucent = 4 };

using FaceUv = std::array<float2, 4>;

// Built once by the palette and shared by reference with every chunk palette; never changed afterwards.
class BlockCache {
public:
    BlockId Id;
    std::string Name;
    uint8_t Variant = 0;
    MeshPrefab Mesh;                   // empty for a plain block
    std::array<float2, 6> Textures{};  // atlas tile (column, row) per direction-table position
    std::vector<FaceUv> Uv;            // six faces for plain blocks, empty otherwise
    EBlockMesh MeshType = EBlockMesh::Empty;
    ERenderType RenderType = ERenderType::Nothing;
    ETransparency Transparency = ETransparency::None;
    EDirectionFlags Solidity = EDirectionFlags::None;
    EDirectionFlags AllowRandomTexture = EDirectionFlags::None;
    uint8_t Luminocity = 0;  // the block's Luminocity, spelt as block list files store it
};

struct BlockJobCache {
    BlockId Id;
    uint8_t Variant = 0;
    const MeshPrefab* Mesh = nullptr;  // points into the palette, which outlives every job
    std::vector<float2> Uv;            // face k at 4k..4k+3; empty when the variant has no Uv
    EBlockMesh MeshType = EBlockMesh::Empty;
    ERenderType RenderType = ERenderType::Nothing;
    ETransparency Transparency = ETransparency::None;

    // Allocates a new Uv array for every copy.
    static BlockJobCache Create(const BlockCache& block);
    static std::vector<float2> GetUv(const BlockCache& block);
};

}  // namespace Voxels
