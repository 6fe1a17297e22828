/*
 * Runs a strip of block slots: the wheel and digit keys select a slot, and shift with the wheel
 * changes the block inside it. For each assignment the icon maker puts the block into a one-voxel
 * preview chunk, renders it through a camera and caches the picture by block name. SetWorld has to
 * come first, as it fills the list of choices and initializes the icon maker, which throws without
 * a world. Slots and strip keep plain pointers into the world's palette, so that palette must
 * outlive their use. The chosen block is reported through the assign callback.
 */
#include "voxels/tools/BlockPalleteBehaviour.hpp"

#include <cmath>

#include "foundation/extensions/FloatExtension.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelMeshDrawers.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

using Platform::Color;

// ---------------------------------------------------------------- one slot

void BlockDrawerBehaviour::SetSelected(bool selected) {
    // Sets targets only; Update moves the visible color and sizes towards them.
    _isSelected = selected;
    _currentColor = selected ? _selectedColor : _deselectedColor;
    _currentScale = selected ? 1.2f : 0.9f;
    _currentIdScale = selected ? 1.2f : 0.5f;
}

void BlockDrawerBehaviour::Start() {
    // An empty slot shows its frame only, not a blank picture.
    if (Platform::Ui::RawImage* icon = _icon.Get()) icon->SetEnabled(icon->texture != nullptr);
}

void BlockDrawerBehaviour::SetTexture(std::shared_ptr<const Platform::Texture2D> texture) {
    if (Platform::Ui::RawImage* icon = _icon.Get()) {
        icon->texture = std::move(texture);
        // Tests the stored texture, because the parameter was moved from just above. A null
        // texture hides the icon.
        icon->SetEnabled(icon->texture != nullptr);
        icon->SetVerticesDirty();
    }
}

void BlockDrawerBehaviour::Update() {
    if (Platform::Ui::Image* frame = _frame.Get()) {
        const Color c = frame->color;
        // Each frame covers a quarter of what is left: from 0 towards 1 it goes 0.25, 0.4375 and
        // so on. All the easing here is per frame, not per second.
        frame->SetColor(c + (_currentColor - c) * 0.25f);
    }
    if (auto* rect = GetComponent<Platform::Ui::RectTransform>()) {
        const float s = rect->GetRect().width;
        // With a current width of 100 and a target of 120 the new edge is 100 + 20 * 0.125 =
        // 102.5.
        const float edge = s + (_size * _currentScale - s) * 0.125f;
        rect->SetSizeDelta({edge, edge});
    }
    if (Platform::Ui::RawImage* icon = _icon.Get()) {
        Platform::Transform& t = icon->GetTransform();
        // Only x is read, since the scale is written back equal on all three axes.
        const float k = t.GetLocalScale().x;
        const float scale = k + (_currentScale - k) * 0.1f;
        t.SetLocalScale({scale, scale, scale});
    }
    if (Platform::Ui::Label* label = _id.Get()) {
        Platform::Transform& t = label->GetTransform();
        const float k = t.GetLocalScale().x;
        const float scale = k + (_currentIdScale - k) * 0.1f;
        t.SetLocalScale({scale, scale, scale});
        // Compared first, so the text is not set again on every frame.
        if (label->GetText() != BlockName) label->SetText(BlockName);
    }
}

// ---------------------------------------------------------------- the icon maker

namespace {
// Sets the whole subtree, since a child does not take its parent's layer by itself.
void SetLayer(Platform::GameObject& object, int layer) {
    object.SetLayer(layer);
    Platform::Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) SetLayer(t.GetChild(i).GetGameObject(), layer);
}

// The standard sRGB encoding: a straight line near black and a power curve above it. 0.5 becomes
// about 0.735.
float LinearToGamma(float v) {
    if (v <= 0.0031308f) return v * 12.92f;
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}
}  // namespace

CreateTextureFromCameraBehaviour::CreateTextureFromCameraBehaviour() = default;
CreateTextureFromCameraBehaviour::~CreateTextureFromCameraBehaviour() = default;

void CreateTextureFromCameraBehaviour::Awake() {
    // The preview renderer hangs below this object and takes its layer. Only a weak reference is
    // kept, so later uses must allow for it being gone.
    ChunkRenderer& renderer = ChunkRenderer::Create(GetGameObject().GetManager(), &GetTransform());
    SetLayer(renderer.GetGameObject(), GetGameObject().GetLayer());
    renderer.GetGameObject().SetActive(true);
    _previewRenderer = Platform::Weak<ChunkRenderer>::From(&renderer);
}

void CreateTextureFromCameraBehaviour::Initialize(VoxelWorld& world) {
    _world = &world;
    // Sized to the world's chunk volume, because GenerateMesh walks it with the world's index
    // calculator. The world's palette must hold at least one block for `front`.
    _previewChunk = std::make_unique<Chunk>(int3{0, 0, 0}, world.Index().Volume, &world.Pallete().Blocks().front(), 0);
    _previewChunk->Blocks[0] = Voxel{1, 0, 0, 0};
}

void CreateTextureFromCameraBehaviour::CreatePreview(const BlockCache& block) {
    if (!_previewChunk || _world == nullptr) throw VoxelError("Inititalize first");
    Chunk& chunk = *_previewChunk;
    // 0 stands for "not in the palette yet"; GenerateMesh likewise skips voxels whose Id is 0.
    uint8_t index = chunk.IndexOf(block.Id.Value, block.Variant);
    if (index == 0) {
        // The preview keeps every block it showed; a full palette starts over rather than refuse.
        if (chunk.PalleteLength >= Chunk::MaxPalleteLength) chunk.ClearPallete();
        index = chunk.AddBlockToPallete(block);
    }
    // Every preview reuses cell 0, so the new block replaces the last one.
    chunk.Blocks[0] = Voxel{index, 63, 0, 0};
    const ChunkMesh& mesh = GenerateMesh(chunk);
    if (ChunkRenderer* renderer = _previewRenderer.Get()) renderer->RenderMesh(mesh);
}

void CreateTextureFromCameraBehaviour::CreatePreview(uint16_t index) {
    if (_world == nullptr) throw VoxelError("Inititalize first");
    const BlockCache& base = _world->Pallete().GetBlock(index, 0);
    // Here a fence is shown in its variant 5 instead of the base. The strip does not pass through
    // this overload; it previews the variant 0 blocks it lists.
    CreatePreview(base.MeshType == EBlockMesh::Fence ? _world->Pallete().GetBlock(index, 5) : base);
}

const ChunkMesh& CreateTextureFromCameraBehaviour::GenerateMesh(Chunk& chunk) {
    // The drawers are made at the first preview and kept for all later ones.
    if (!_drawersMade) {
        _ownedDrawers.push_back(std::make_unique<SolidVoxelNoAoMeshDrawer>());
        _ownedDrawers.push_back(std::make_unique<GenericVoxelMeshDrawer>());
        // Indexed by the numeric value of the block's mesh kind: 0 draws nothing, 1 uses the solid
        // drawer, and 2 to 5 share the generic one. A kind past the end is skipped below, so a new
        // kind needs an entry here to show up.
        _drawers = {nullptr,
                    _ownedDrawers[0].get(),
                    _ownedDrawers[1].get(),
                    _ownedDrawers[1].get(),
                    _ownedDrawers[1].get(),
                    _ownedDrawers[1].get()};
        _drawersMade = true;
    }
    // The result is a reference to this one member, so the next call overwrites it.
    _chunkMesh.Clear();
    const VoxelIndexCalculator& index = _world->Index();
    for (int32_t i = 0; i < index.Volume && i < static_cast<int32_t>(chunk.Blocks.size()); ++i) {
        Voxel& voxel = chunk.Blocks[static_cast<size_t>(i)];
        if (voxel.Visibility == 0 || voxel.Id == 0) continue;
        const BlockCache* block = nullptr;
        if (!chunk.TryGet(voxel.Id, block) || block == nullptr) continue;
        const auto kind = static_cast<size_t>(block->MeshType);
        IVoxelMeshDrawer* drawer = kind < _drawers.size() ? _drawers[kind] : nullptr;
        if (drawer == nullptr) continue;
        const int4 p = index.GetPositionFromIndex(i);
        // The fourth component carries the cell's linear index along with its position.
        drawer->Draw(*_world, chunk, voxel, *block, _chunkMesh, int4{p.x, p.y, p.z, i});
    }
    return _chunkMesh;
}

// Photographs whatever the preview shows now, so CreatePreview must run for the same block first.
// The cache key is the name alone: blocks that share a name share a picture. Nothing is stored if
// rendering throws.
std::shared_ptr<const Platform::Texture2D> CreateTextureFromCameraBehaviour::CreateFor(const BlockCache& block) {
    if (auto found = _textures.find(block.Name); found != _textures.end()) return found->second;
    std::shared_ptr<const Platform::Texture2D> texture = CreateNew();
    _textures.emplace(block.Name, texture);
    return texture;
}

std::shared_ptr<Platform::Texture2D> CreateTextureFromCameraBehaviour::CreateNew() {
    Platform::Render::Camera* camera = _camera.Get();
    if (camera == nullptr || !camera->targetTexture) throw VoxelError("The icon camera has no render target");
    Platform::Render::RenderTexture& target = *camera->targetTexture;
    // Has to match the render target's size, as its pixels are read straight into this texture.
    auto texture = std::make_shared<Platform::Texture2D>(target.Width(), target.Height());
    Platform::Render::RenderToTexture(GetGameObject().GetManager(), *camera, true, Color::Clear());
    Platform::Render::ReadPixels(target, *texture);
    if (_linear) {
        std::vector<Color> pixels = texture->GetPixels();
        // Alpha is left as it is, because only the color channels are gamma encoded.
        for (Color& c : pixels) c = {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a};
        texture->SetPixels(pixels);
    }
    // Comes after the conversion, so that the texture is applied with its final pixels.
    texture->Apply();
    // Leaves no picture behind in the target, which is used again for the next icon.
    target.Clear(Color::Clear());
    return texture;
}

void CreateTextureFromCameraBehaviour::Create() {
    // Turns on the gamma conversion inside CreateNew for this command.
    _linear = true;
    CreatePreview(static_cast<uint16_t>(_index));
    _texture = CreateNew();
    _linear = false;
}

void CreateTextureFromCameraBehaviour::Save() {
    // The picture has nowhere settled to go: it is let go, as the manual command always did.
    _texture.reset();
}

// ---------------------------------------------------------------- the strip

int32_t BlockPalleteBehaviour::Wrap(float t, int32_t n) {
    // Guards an empty strip. Otherwise the value wraps both ways: for n = 5, -1 gives 4 and 5
    // gives 0.
    if (n <= 0) return 0;
    return static_cast<int32_t>(Platform::Mathf::Repeat(t, static_cast<float>(n)));
}

void BlockPalleteBehaviour::SetWorld(VoxelWorld& world, OnAssign onAssign) {
    _world = &world;
    _onAssign = std::move(onAssign);
    _hasWorld = true;
    // The old pointers belong to the previous world's palette and must not be mixed with the new
    // ones.
    _palleteCache.clear();
    // Only variant 0 is offered, so a block with several variants appears once.
    for (const BlockCache& block : world.Pallete().Blocks())
        if (block.Variant == 0) _palleteCache.push_back(&block);
    if (CreateTextureFromCameraBehaviour* render = _render.Get()) render->Initialize(world);
}

void BlockPalleteBehaviour::Update() {
    if (_pause >= 1) {
        // The countdown runs only once a world is set. With `_pause` at 2, two frames end here and
        // the third is the first to read input.
        if (_hasWorld && --_pause == 0 && !_loadStarted) {
            _loadStarted = true;
            // The strip's choices are not kept between runs: what an older build stored goes.
            Platform::Services::Preferences preferences = Platform::Services::Preferences::OpenDefault();
            if (preferences.HasKey("Pallete.Editor")) {
                preferences.DeleteKey("Pallete.Editor");
                preferences.Save();
            }
        }
        return;
    }
    const Platform::InputState& input = Platform::InputState::Current();
    const auto n = static_cast<int32_t>(_pallete.size());
    // Held H (chunk height) or C (fly speed) takes the wheel for itself.
    const bool wheelTaken = input.GetKey(Platform::KeyCode::H) || input.GetKey(Platform::KeyCode::C);
    // One wheel step serves both the slot selection and the block change, so setting it to 0 here
    // holds back both.
    const auto d =
        wheelTaken
            ? 0
            : static_cast<int32_t>(Tolvar::Extensions::FloatExtension::SignZero(input.MouseScrollDelta().y, 0.01f));
    if (input.GetKey(Platform::KeyCode::LeftShift)) {
        _isShiftPressed = true;
    } else {
        _isShiftPressed = false;
        // Digits count only without shift, and on release. Key 1 picks slot 0 and key 9 slot 8,
        // while key 0 gives -1 and wraps to the last slot. In a strip of 5, key 7 gives 6 and
        // wraps to slot 1.
        for (int v = 0; v <= 9; ++v)
            if (input.GetKeyUp(static_cast<Platform::KeyCode>(static_cast<int>(Platform::KeyCode::Alpha0) + v))) {
                _current = Wrap(static_cast<float>(v - 1), n);
                break;
            }
    }
    if (_isShiftPressed) {
        Pippete(d);
        return;
    }
    // Subtracted, so a positive step moves towards slot 0 and from there on to the last slot.
    if (d != 0) _current = Wrap(static_cast<float>(_current - d), n);
    // The rest runs only when the selection changed. The test of `n` also protects the indexing
    // below.
    if (_current == _previousValue || n == 0) return;
    _previousValue = _current;
    for (int32_t i = 0; i < n; ++i)
        if (BlockDrawerBehaviour* slot = _pallete[static_cast<size_t>(i)].Get()) slot->SetSelected(i == _current);
    BlockDrawerBehaviour* slot = _pallete[static_cast<size_t>(_current)].Get();
    if (slot == nullptr) return;
    // A slot without a block gets the first choice when it is first selected, so that selecting it
    // has something to report.
    if (slot->BlockName.empty() && !_palleteCache.empty()) {
        AssignTexture(*slot, *_palleteCache.front());
        slot->BlockName = _palleteCache.front()->Name;
        slot->Block = _palleteCache.front();
        slot->PalleteIndex = 0;
    }
    if (_onAssign) _onAssign(slot->Block);
}

void BlockPalleteBehaviour::Pippete(int32_t d) {
    if (d == 0 || _pallete.empty() || _palleteCache.empty()) return;
    BlockDrawerBehaviour* slot = _pallete[static_cast<size_t>(_current)].Get();
    if (slot == nullptr) return;
    const auto m = static_cast<int32_t>(_palleteCache.size());
    // With 4 choices, index 0 and a step of 1, this gives Wrap(-1, 4) = 3, the last block.
    const int32_t k = Wrap(static_cast<float>(slot->PalleteIndex - d), m);
    const BlockCache& block = *_palleteCache[static_cast<size_t>(k)];
    AssignTexture(*slot, block);
    slot->BlockName = block.Name;
    slot->Block = &block;
    slot->PalleteIndex = k;
    if (_onAssign) _onAssign(&block);
}

void BlockPalleteBehaviour::AssignTexture(BlockDrawerBehaviour& slot, const BlockCache& block) {
    // Stops a nested call for a slot whose icon is still being made; other slots are not held up.
    if (!_waiting.insert(&slot).second) return;
    try {
        if (CreateTextureFromCameraBehaviour* render = _render.Get()) {
            // The order matters: CreateFor takes its picture of what this call put into the
            // preview.
            render->CreatePreview(block);
            slot.SetTexture(render->CreateFor(block));
        }
    } catch (...) {
        // The mark has to go on failure too, or this slot would be turned away at every later
        // assignment.
        _waiting.erase(&slot);
        throw;
    }
    _waiting.erase(&slot);
}

}  // namespace Voxels
