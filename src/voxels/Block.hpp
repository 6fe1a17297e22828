// Block definitions of the voxel engine and the block database of named mesh shapes.
//
// `Block` and `BlockId` here are the voxel engine's, not the game's block record or compact id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/AnimationCurve.hpp"
#include "voxels/MeshPrefab.hpp"

namespace Voxels {

enum class EBlockMesh : int32_t { Empty = 0, Block = 1, Mesh = 2, Vine = 3, Fence = 4, Torch = 5 };

enum class ERenderLayer : int32_t { Solid = 0, Grass = 1, Water = 2, Translucent = 3 };

// A block's id in the world palette, 1-based; 0 is empty.
struct BlockId {
    uint16_t Value = 0;
    friend bool operator==(const BlockId&, const BlockId&) = default;
    std::string ToString() const;
};

class Block {
public:
    std::string Id;
    EBlockMesh Mesh = EBlockMesh::Empty;
    ERenderLayer Layer = ERenderLayer::Solid;
    uint8_t Luminocity = 0;  // spelt as the key "Luminocity" that block list files store
    uint8_t Transparency = 0;
    uint8_t RandomizeTextureOrientation = 0;
    bool IsSymmetric = false;
    std::vector<int16_t> Textures = std::vector<int16_t>(6, 0);
    std::string Prefab;

    friend bool operator==(const Block&, const Block&) = default;
    const std::string& ToString() const { return Id; }
};

class BlocksDatabase {
public:
    float UvOffset = 0.001f;
    std::vector<std::shared_ptr<IMeshVoxelPrefab>> Meshes;

    // Authored with the asset and kept with it; nothing in the running game reads it. Empty (reading 0
    // everywhere) until the asset sets it.
    const Platform::Tweening::AnimationCurve& LightLuminosityCurve() const { return _lightLuminosityCurve; }
    void SetLightLuminosityCurve(Platform::Tweening::AnimationCurve curve) { _lightLuminosityCurve = std::move(curve); }

    // First shape whose name equals id (ordinal); throws KeyNotFoundError when there is none.
    std::shared_ptr<IMeshVoxelPrefab> GetMesh(const std::string& id) const;
    // "{0:000}\t{1}": the index with at least three digits, a tab, the shape's name.
    std::string GetMeshName(int32_t index) const;

private:
    Platform::Tweening::AnimationCurve _lightLuminosityCurve;
};

}  // namespace Voxels
