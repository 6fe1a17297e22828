/*
 * Turns 2D noise into grey preview textures and into columns of voxels. For the noise chunk
 * source, Create makes the preview once and Refresh builds the seeded noise and its sampled grid;
 * both Generate overloads call Create first when the noise is absent or of another type. The
 * per-chunk overload samples the noise directly, while the whole-grid overload reads the stored
 * samples. The biome generator wires its layers, their compound and the previews together in
 * Start, and Update then redraws them periodically. The box and single-block generators keep no
 * state between calls and write straight into the chunk they are given.
 */
#include "voxels/tools/ChunkGenerators.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphics.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

using Platform::Mathf::Clamp;
using Platform::Mathf::Clamp01;

// ---------------------------------------------------------------- noise layers and previews

float NoiseLayer::GetNoise(float x, float y) const {
    // A larger Scale stretches the pattern: with Offset.x 3 and Scale 10, x = 20 samples at 5.
    return Platform::Spatial::PerlinNoise(Offset.x + x / Scale, Offset.y + y / Scale);
}

void CompoundNoiseLayer::SetLayers(std::vector<const INoiseLayer*> layers, std::vector<float> thresholds,
                                   Platform::Tweening::AnimationCurve curve) {
    _layers = std::move(layers);
    _thresholds = std::move(thresholds);
    _curve = std::move(curve);
}

float CompoundNoiseLayer::GetNoise(float x, float y) const {
    // Each layer needs its own weight; surplus weights are ignored. The sum is not normalised, so
    // layers of 0.5 and 0.2 with weights 0.6 and 1 put the curve at 0.5.
    if (_thresholds.size() < _layers.size()) throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    float sum = 0.0f;
    for (size_t i = 0; i < _layers.size(); ++i) sum += _layers[i]->GetNoise(x, y) * _thresholds[i];
    return _curve.Evaluate(sum);
}

NoisePreview::NoisePreview(int32_t size)
    : _texture(std::make_shared<Platform::Texture2D>(size, size)),
      _pixels(static_cast<size_t>(size) * static_cast<size_t>(size)) {}

void NoisePreview::Refresh(const INoiseLayer& layer) {
    const int32_t width = _texture->Width(), height = _texture->Height();
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            const float v = layer.GetNoise(static_cast<float>(i), static_cast<float>(j));
            // Pixels are stored row by row, so in a texture 256 wide pixel (2, 3) is at 2 + 256 *
            // 3 = 770.
            _pixels[static_cast<size_t>(i) + static_cast<size_t>(width) * static_cast<size_t>(j)] = {v, v, v, 1.0f};
        }
    _texture->SetPixels(_pixels);
    _texture->Apply();
}

void NoisePreview::Refresh(const std::vector<float>& grid, int32_t gridWidth, int32_t gridHeight) {
    const int32_t width = _texture->Width(), height = _texture->Height();
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            float v = 0.0f;
            if (i < gridWidth && j < gridHeight) {
                // The grid is stored column by column, unlike the pixels: with gridHeight 100,
                // cell (2, 3) is at 2 * 100 + 3 = 203. Swapping the two layouts would transpose
                // the picture.
                const size_t at = static_cast<size_t>(i) * static_cast<size_t>(gridHeight) + static_cast<size_t>(j);
                if (at < grid.size()) v = Clamp01(grid[at]);
            }
            _pixels[static_cast<size_t>(i) + static_cast<size_t>(width) * static_cast<size_t>(j)] = {v, v, v, 1.0f};
        }
    _texture->SetPixels(_pixels);
    _texture->Apply();
}

void ShowTexture(Platform::GameObject& instance, std::shared_ptr<const Platform::Texture2D> texture) {
    if (auto* renderer = instance.GetComponentInChildren<Platform::Render::MeshRenderer>(true)) {
        renderer->mainTexture = std::move(texture);
        return;
    }
    if (auto* image = instance.GetComponentInChildren<Platform::Ui::RawImage>(true)) {
        image->texture = std::move(texture);
        image->SetVerticesDirty();
    }
}

namespace {
// Gives null when the template is gone, and callers then go without a displayed copy. The copy is
// activated because the template itself may be kept inactive.
Platform::GameObject* CopyOf(const Platform::Weak<Platform::GameObject>& prefab, Platform::Transform* parent) {
    Platform::GameObject* original = prefab.Get();
    if (original == nullptr) return nullptr;
    Platform::GameObject& copy = Platform::Instantiate(*original, parent);
    copy.SetActive(true);
    return &copy;
}
}  // namespace

// ---------------------------------------------------------------- the noise chunk source

void ChunkGeneratorBehaviour::Awake() { Create(); }

void ChunkGeneratorBehaviour::Create() {
    // The preview and its scene object are made only once, so later calls just resample the noise
    // instead of adding another copy.
    if (!_preview) {
        _preview = std::make_unique<NoisePreview>(PreviewSize);
        Platform::Transform* parent = _previewParent.Get();
        if (Platform::GameObject* copy = CopyOf(_prefab, parent != nullptr ? parent : &GetTransform())) {
            ShowTexture(*copy, _preview->Texture());
            _previewObject = Platform::Weak<Platform::GameObject>::From(copy);
        }
    }
    Refresh();
}

void ChunkGeneratorBehaviour::Refresh() {
    if (!_preview) return;
    _noise = std::make_unique<Platform::Spatial::NoiseGenerator>(Seed, Type, _frequency);
    // Negative sizes become zero here, as converting them to size_t would ask for an enormous
    // grid.
    const int32_t width = std::max(_width, 0), height = std::max(_height, 0);
    _noiseData.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    for (int32_t col = 0; col < width; ++col)
        for (int32_t row = 0; row < height; ++row)
            _noiseData[static_cast<size_t>(col) * static_cast<size_t>(height) + static_cast<size_t>(row)] =
                Clamp01(_noise->GetNoise(static_cast<float>(col), static_cast<float>(row)));
    _preview->Refresh(_noiseData, width, height);
}

// Rounding up gives any positive product at least one block. With _up 10, noise 0.42 gives 4.2 and
// so 5 blocks; with _up 20, noise 0.9 gives 18, cut to 15. Zero or negative noise leaves the
// column empty.
int32_t ChunkGeneratorBehaviour::ColumnHeight(float noise) const {
    return static_cast<int32_t>(std::ceil(Clamp(Clamp01(noise) * static_cast<float>(_up), 0.0f, 15.0f)));
}

void ChunkGeneratorBehaviour::Generate(VoxelWorld& world, VoxelRenderingQueue&, int3 chunkId) {
    // Only a changed Type is noticed here; a new _frequency takes effect at the next Refresh.
    if (!_noise || _noise->Type() != Type) Create();
    const int3 size = world.Index().Size;
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t z = 0; z < size.z; ++z) {
            // Sampling at world columns keeps the terrain continuous across chunk borders: chunk
            // 2, x = 3 samples at 35. chunkId.y plays no part, so chunks stacked above one another
            // get the same heights.
            const float noise =
                _noise->GetNoise(static_cast<float>(chunkId.x * 16 + x), static_cast<float>(chunkId.z * 16 + z));
            const int32_t n = ColumnHeight(noise);
            for (int32_t y = 0; y < n; ++y) world.SetVoxel(chunkId, {x, y, z}, _blockId, 0);
        }
}

void ChunkGeneratorBehaviour::Generate(VoxelWorld& world) {
    if (!_noise || _noise->Type() != Type) Create();
    for (int32_t col = 0; col < _width; ++col)
        for (int32_t row = 0; row < _height; ++row) {
            // The index relies on _noiseData having been sampled with the present _width and
            // _height, so Refresh must follow a change to either.
            const int32_t n = ColumnHeight(
                _noiseData[static_cast<size_t>(col) * static_cast<size_t>(_height) + static_cast<size_t>(row)]);
            // _x and _y move the finished terrain along world x and z without changing which noise
            // it shows.
            for (int32_t y = 0; y < n; ++y) world.ForceSetVoxel({col + _x, y, row + _y}, _blockId, 0);
        }
}

void ChunkGeneratorBehaviour::OnDrawGizmos() {
    if (_grid == nullptr) return;
    namespace Gizmos = Platform::Render::Gizmos;
    for (const int3 cell : *_grid) {
        // Cell x = 1 is centred at 23.5 and spans 15.5 to 31.5, which encloses voxels 16 to 31.
        const float3 centre = float3{16.0f * static_cast<float>(cell.x), 16.0f * static_cast<float>(cell.y),
                                     16.0f * static_cast<float>(cell.z)} +
                              float3{7.5f, 7.5f, 7.5f} + _gridOffset;  // cells are centred on whole numbers
        Gizmos::SetColor(_dead != nullptr && _dead->contains(cell) ? Platform::Color{0.0f, 0.0f, 0.0f, 1.0f}
                                                                   : _gridColor);
        Gizmos::DrawWireCube(centre, {16.0f, 0.1f, 16.0f});
    }
    Gizmos::SetColor(Platform::Color::White());
}

// ---------------------------------------------------------------- chunk generators

void BoxBlockChunkGenerator::Generate(VoxelWorld& world, Chunk& chunk, int3) {
    const VoxelIndexCalculator& index = world.Index();
    const int3 end = _start + _size;
    for (int a = 0; a < 3; ++a)
        if (_size[a] > 0 && (_start[a] < 0 || end[a] > index.Size[a]))
            throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    for (int32_t i = 0; i < _size.x; ++i)
        for (int32_t j = 0; j < _size.y; ++j)
            for (int32_t k = 0; k < _size.z; ++k) {
                Voxel voxel{_blockId, 0, 0, 0};
                voxel.Skylight(_light);
                chunk
                    .Blocks[static_cast<size_t>(index.GetIndexFromPosition(_start.x + i, _start.y + j, _start.z + k))] =
                    voxel;
            }
}

void SingleBlockChunkGenerator::Generate(VoxelWorld& world, Chunk& chunk, int3) {
    // Checked before the palette is touched, so a bad index leaves the chunk unchanged.
    if (_index < 0 || static_cast<size_t>(_index) >= chunk.Blocks.size())
        throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    const BlockCache* existing = nullptr;
    uint8_t id = _blockId;
    // When the chunk has no entry for _blockId, the world's block with variant 0 is added and the
    // voxel takes the id returned by that call.
    if (!chunk.TryGet(_blockId, existing)) id = chunk.AddBlockToPallete(world.Pallete().GetBlock(_blockId, 0));
    Voxel voxel{id, 0, 0, 0};
    voxel.Skylight(_light);
    chunk.Blocks[static_cast<size_t>(_index)] = voxel;
}

void BiomeChunkGenerator::Start() {
    for (size_t i = 0; i < _layers.size(); ++i) {
        auto preview = std::make_unique<NoisePreview>(_textureSize);
        if (Platform::GameObject* copy = CopyOf(_prefab, &GetTransform())) {
            copy->GetTransform().SetPosition(GetTransform().GetPosition() +
                                             float3{static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
            ShowTexture(*copy, preview->Texture());
        }
        // Stored even when no copy was made, so that _previews[i] keeps matching _layers[i].
        _previews.push_back(std::move(preview));
    }
    // The compound's preview must come last, because RefreshPreviews finds it with back().
    _previews.push_back(std::make_unique<NoisePreview>(_textureSize));
    std::vector<const INoiseLayer*> layers;
    // These pointers lead into _layers, so that vector must not be resized or replaced after
    // Start. Editing a layer in place shows at the next refresh, whereas _thresholds and _curve
    // are copied and later edits to them do not reach the compound.
    for (const NoiseLayer& layer : _layers) layers.push_back(&layer);
    _compoundLayer = std::make_unique<CompoundNoiseLayer>();
    _compoundLayer->SetLayers(std::move(layers), _thresholds, _curve);
    _layersCount = static_cast<int32_t>(_layers.size());
    if (Platform::GameObject* copy = CopyOf(_prefab, &GetTransform())) {
        copy->GetTransform().SetPosition(GetTransform().GetPosition() + float3{0.0f, 0.0f, 10.0f});
        ShowTexture(*copy, _previews.back()->Texture());
    }
}

void BiomeChunkGenerator::Update() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    if (loop == nullptr || loop->Time().FrameCount % RefreshEveryFrames != 0) return;
    RefreshPreviews();
}

void BiomeChunkGenerator::RefreshPreviews() {
    // The compound is created after the previews, so its presence also guarantees that back() has
    // an element.
    if (!_compoundLayer) return;
    for (size_t i = 0; i < _layers.size() && i < _previews.size(); ++i) _previews[i]->Refresh(_layers[i]);
    _previews.back()->Refresh(*_compoundLayer);
}

}  // namespace Voxels
