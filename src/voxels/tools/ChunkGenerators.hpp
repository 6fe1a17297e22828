// Developer generators that fill the voxel world with procedural terrain instead of a model file.
//
// `ChunkGeneratorBehaviour` is a chunk source the world driver takes in place of the model file: each
// chunk column's height is seeded 2D noise (seed 1337, a chosen noise type and frequency) clamped to
// 0..1 and scaled by `_up` (at most 15 blocks). It also samples a grid of that noise and shows it as a
// preview texture. The `AChunkGenerator` family writes voxels straight into a given chunk; the noise
// layers (Perlin noise at an offset and scale) and their weighted compound feed grey preview
// textures. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/spatial/Noise.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "voxels/ChunkSource.hpp"

namespace Voxels {

class INoiseLayer {
public:
    virtual ~INoiseLayer() = default;
    virtual float GetNoise(float x, float y) const = 0;
};

struct NoiseLayer final : INoiseLayer {
    Platform::Vector2 Offset;
    float Scale = 1.0f;
    // The engine's Perlin noise at (Offset.x + x / Scale, Offset.y + y / Scale).
    float GetNoise(float x, float y) const override;
};

class CompoundNoiseLayer final : public INoiseLayer {
public:
    // The layers are not owned: they live with whoever set them.
    void SetLayers(std::vector<const INoiseLayer*> layers, std::vector<float> thresholds,
                   Platform::Tweening::AnimationCurve curve);
    // The curve at the weighted sum of the layers; IndexOutOfRangeError with fewer weights than layers.
    float GetNoise(float x, float y) const override;

private:
    std::vector<const INoiseLayer*> _layers;
    std::vector<float> _thresholds;
    Platform::Tweening::AnimationCurve _curve;
};

// A grey picture of noise in a size × size texture.
class NoisePreview {
public:
    explicit NoisePreview(int32_t size);
    const std::shared_ptr<Platform::Texture2D>& Texture() const { return _texture; }
    // Pixel (i, j) is the layer's noise at (i, j), not clamped.
    void Refresh(const INoiseLayer& layer);
    // Pixel (i, j) is grid[i, j] (column i of `width` columns) clamped to 0..1; pixels beyond the grid
    // are black.
    void Refresh(const std::vector<float>& grid, int32_t width, int32_t height);

private:
    std::shared_ptr<Platform::Texture2D> _texture;
    std::vector<Platform::Color> _pixels;
};

// Shows a preview texture on an instance of a template object: on its mesh renderer, else its raw image.
void ShowTexture(Platform::GameObject& instance, std::shared_ptr<const Platform::Texture2D> texture);

class ChunkGeneratorBehaviour : public Platform::Behaviour, public IChunkGeneratorBehaviour {
public:
    static constexpr int32_t Seed = 1337;
    static constexpr int32_t PreviewSize = 256;

    std::string TypeName() const override { return "ChunkGeneratorBehaviour"; }

    int32_t _x = 0;
    int32_t _y = 0;
    int32_t _up = 10;
    int32_t _width = 256;
    int32_t _height = 256;
    uint8_t _blockId = 1;
    Platform::Spatial::NoiseType Type = Platform::Spatial::NoiseType::Perlin;
    // The preview's template object (kept inactive in the scene) and where its copy goes.
    Platform::Weak<Platform::GameObject> _prefab;
    Platform::Weak<Platform::Transform> _previewParent;
    float _frequency = 0.5f;
    Platform::Color _gridColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float3 _gridOffset;

    void Awake() override;
    void Refresh();
    void Generate(VoxelWorld& world, VoxelRenderingQueue& queue, int3 chunkId) override;
    // Every cell of the sampled grid at (_x, _y), forcing chunks into being.
    void Generate(VoxelWorld& world);
    void DrawGrid(const ChunkCoordinates* grid, const ChunkCoordinates* dead) override {
        _grid = grid;
        _dead = dead;
    }
    void OnDrawGizmos() override;

    const std::vector<float>& NoiseData() const { return _noiseData; }
    const NoisePreview* Preview() const { return _preview.get(); }
    const Platform::Spatial::NoiseGenerator* Noise() const { return _noise.get(); }
    Platform::GameObject* PreviewObject() const { return _previewObject.Get(); }

private:
    void Create();
    int32_t ColumnHeight(float noise) const;

    std::unique_ptr<Platform::Spatial::NoiseGenerator> _noise;
    std::vector<float> _noiseData;
    std::unique_ptr<NoisePreview> _preview;
    Platform::Weak<Platform::GameObject> _previewObject;
    const ChunkCoordinates* _grid = nullptr;
    const ChunkCoordinates* _dead = nullptr;
};

class AChunkGenerator : public Platform::Behaviour {
public:
    virtual void Generate(VoxelWorld& world, Chunk& chunk, int3 coordinates) = 0;
};

class BoxBlockChunkGenerator final : public AChunkGenerator {
public:
    std::string TypeName() const override { return "BoxBlockChunkGenerator"; }
    uint8_t _blockId = 1;
    uint8_t _light = 15;
    int3 _start;
    int3 _size;
    // IndexOutOfRangeError, before anything is written, when the box leaves the chunk.
    void Generate(VoxelWorld& world, Chunk& chunk, int3 coordinates) override;
};

class SingleBlockChunkGenerator final : public AChunkGenerator {
public:
    std::string TypeName() const override { return "SingleBlockChunkGenerator"; }
    int32_t _index = 0;
    uint8_t _blockId = 1;
    uint8_t _light = 15;
    void Generate(VoxelWorld& world, Chunk& chunk, int3 coordinates) override;
};

class SphereChunkGenerator final : public AChunkGenerator {
public:
    std::string TypeName() const override { return "SphereChunkGenerator"; }
    float _radius = 0.0f;
    float _innerRadius = 0.0f;
    std::vector<int32_t> _blockId;
    void Generate(VoxelWorld&, Chunk&, int3) override {}
};

class BiomeChunkGenerator final : public AChunkGenerator {
public:
    static constexpr int32_t RefreshEveryFrames = 30;

    std::string TypeName() const override { return "BiomeChunkGenerator"; }

    BiomeChunkGenerator() = default;
    // Owns what it made (commands, previews); a copy would share or lose them.
    BiomeChunkGenerator(const BiomeChunkGenerator&) = delete;
    BiomeChunkGenerator& operator=(const BiomeChunkGenerator&) = delete;
    std::vector<NoiseLayer> _layers;
    std::vector<float> _thresholds;
    Platform::Tweening::AnimationCurve _curve;
    float _radius = 0.0f;
    int32_t _textureSize = 64;
    int32_t _layersCount = 0;
    Platform::Weak<Platform::GameObject> _prefab;

    void Start() override;
    void Update() override;
    void Generate(VoxelWorld&, Chunk&, int3) override {}
    // Every preview from its layer, then the compound's.
    void RefreshPreviews();

    const std::vector<std::unique_ptr<NoisePreview>>& Previews() const { return _previews; }
    const CompoundNoiseLayer* Compound() const { return _compoundLayer.get(); }

private:
    std::vector<std::unique_ptr<NoisePreview>> _previews;
    std::unique_ptr<CompoundNoiseLayer> _compoundLayer;
};

}  // namespace Voxels
