// The block palette strip of the level constructor: a row of slots, each showing one block of the
// world's palette as a rendered icon with its name. The mouse wheel and the digit keys choose the
// current slot; the wheel with Left Shift held (the pipette) cycles the current slot's block through
// the palette's base blocks. Whenever the current slot changes or its block is cycled, the constructor
// is handed the chosen block.
//
// Icons are made on demand: the block is put into a one-voxel preview chunk, meshed, shown by a
// preview renderer in front of a dedicated camera, drawn into that camera's render target and read
// back into a texture, cached per block name. The palette is idle until SetWorld; it then waits 30
// frames before it reads input. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "voxels/BlockCache.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/MeshData.hpp"

namespace Platform::Render {
class Camera;
class RenderTexture;
}  // namespace Platform::Render
namespace Platform::Ui {
class Label;
class RawImage;
class Image;
}  // namespace Platform::Ui

namespace Voxels {

class VoxelWorld;
class ChunkRenderer;
class IVoxelMeshDrawer;

class BlockDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BlockDrawerBehaviour"; }

    Platform::Weak<Platform::Ui::Label> _id;
    float _size = 100.0f;
    Platform::Color _selectedColor{1.0f, 0.85f, 0.2f, 1.0f};
    Platform::Color _deselectedColor{0.2f, 0.2f, 0.2f, 0.8f};
    Platform::Weak<Platform::Ui::RawImage> _icon;
    Platform::Weak<Platform::Ui::Image> _frame;

    int32_t PalleteIndex = 0;
    std::string BlockName;
    const BlockCache* Block = nullptr;

    bool IsSelected() const { return _isSelected; }
    void SetSelected(bool selected);
    void SetTexture(std::shared_ptr<const Platform::Texture2D> texture);

    void Start() override;
    // The slot's easing toward its colour and scales.
    void Update() override;

    Platform::Color CurrentColor() const { return _currentColor; }
    float CurrentScale() const { return _currentScale; }
    float CurrentIdScale() const { return _currentIdScale; }

private:
    bool _isSelected = false;
    Platform::Color _currentColor = _deselectedColor;
    float _currentScale = 0.9f;
    float _currentIdScale = 0.9f;
};

class CreateTextureFromCameraBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CreateTextureFromCameraBehaviour"; }

    CreateTextureFromCameraBehaviour();
    ~CreateTextureFromCameraBehaviour() override;
    // Owns what it made (commands, previews); a copy would share or lose them.
    CreateTextureFromCameraBehaviour(const CreateTextureFromCameraBehaviour&) = delete;
    CreateTextureFromCameraBehaviour& operator=(const CreateTextureFromCameraBehaviour&) = delete;

    // The icon camera; its target texture is the picture's size.
    Platform::Weak<Platform::Render::Camera> _camera;
    int32_t _index = 1;
    std::string _filename = "N";
    bool _linear = false;

    // Makes the preview renderer under this object, on this object's layer.
    void Awake() override;

    void Initialize(VoxelWorld& world);
    // The preview chunk shows this block: its existing entry, else a new one (Inititalize first).
    void CreatePreview(const BlockCache& block);
    // The palette's block of this 16-bit id with variant 0 (a fence with variant 5).
    void CreatePreview(uint16_t index);
    const ChunkMesh& GenerateMesh(Chunk& chunk);
    std::shared_ptr<const Platform::Texture2D> CreateFor(const BlockCache& block);
    std::shared_ptr<Platform::Texture2D> CreateNew();
    // By hand: the icon of the palette block `_index`, kept in `_texture`.
    void Create();
    // By hand: the PNG of `_texture` is made and the texture let go; nothing is written.
    void Save();

    const std::map<std::string, std::shared_ptr<const Platform::Texture2D>>& Textures() const { return _textures; }
    const Chunk* PreviewChunk() const { return _previewChunk.get(); }
    ChunkRenderer* PreviewRenderer() const { return _previewRenderer.Get(); }
    const std::shared_ptr<Platform::Texture2D>& Texture() const { return _texture; }

private:
    Platform::Weak<ChunkRenderer> _previewRenderer;
    std::map<std::string, std::shared_ptr<const Platform::Texture2D>> _textures;
    VoxelWorld* _world = nullptr;
    std::shared_ptr<Platform::Texture2D> _texture;
    std::unique_ptr<Chunk> _previewChunk;
    ChunkMesh _chunkMesh;
    std::vector<std::unique_ptr<IVoxelMeshDrawer>> _ownedDrawers;
    std::array<IVoxelMeshDrawer*, 6> _drawers{};
    bool _drawersMade = false;
};

class BlockPalleteBehaviour : public Platform::Behaviour {
public:
    using OnAssign = std::function<void(const BlockCache*)>;

    struct IntList {
        std::vector<int32_t> List;
    };

    std::string TypeName() const override { return "BlockPalleteBehaviour"; }

    std::vector<Platform::Weak<BlockDrawerBehaviour>> _pallete;
    Platform::Weak<CreateTextureFromCameraBehaviour> _render;

    void SetWorld(VoxelWorld& world, OnAssign onAssign);
    void Save() {}
    void Update() override;

    int32_t Current() const { return _current; }
    int32_t Pause() const { return _pause; }
    bool HasWorld() const { return _hasWorld; }
    const std::vector<const BlockCache*>& PalleteCache() const { return _palleteCache; }
    // The slot range wrap of the platform's float repeat, truncated: n slots.
    static int32_t Wrap(float t, int32_t n);

private:
    void Pippete(int32_t d);
    void AssignTexture(BlockDrawerBehaviour& slot, const BlockCache& block);

    bool _isShiftPressed = false;
    std::unordered_set<const BlockDrawerBehaviour*> _waiting;
    int32_t _previousValue = -1;
    int32_t _current = 0;
    int32_t _pause = 30;
    bool _hasWorld = false;
    bool _loadStarted = false;
    VoxelWorld* _world = nullptr;
    std::vector<const BlockCache*> _palleteCache;
    OnAssign _onAssign;
};

}  // namespace Voxels
