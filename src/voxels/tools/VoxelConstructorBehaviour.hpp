// The in-app level editor of the block world: the developer flies the camera, aims with the centre of
// the view, adds or removes single voxels or boxes, picks a block from the world, turns mesh blocks in
// quarter turns, lets fences join their neighbours, raises or lowers a chunk's up offset and undoes or
// redoes up to 30 edits; labels show the aimed position, the camera speed, the undo and redo counts and
// the instrument. K saves the edited world through the level file on the world driver's object.
//
// An edit is a press-release pair of one mouse button: the press records the aim and the action, the
// release builds a command; commands are applied in the same frame after undo and redo, and only they
// enter the undo list. Block ids here are the low byte of the palette's block id. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "voxels/BlockCache.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/VoxelRaycast.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Platform::Render {
class Camera;
}
namespace Platform::Ui {
class Label;
}

namespace Voxels {

class VoxelWorldBehaviour;
class BlockPalleteBehaviour;
class FlyCameraBehaviour;
class VoxelLevelFileBehaviour;

enum class EControlState : uint8_t { Released = 0, JustReleased = 1, JustPressed = 2, Pressed = 3 };

struct ControlValues {
    EControlState Add = EControlState::Released;
    EControlState Remove = EControlState::Released;
    EControlState Rotate = EControlState::Released;
    EControlState Undo = EControlState::Released;
    EControlState Redo = EControlState::Released;
    EControlState Instrument = EControlState::Released;
    EControlState WheelUp = EControlState::Released;
    EControlState WheelDown = EControlState::Released;
    EControlState Save = EControlState::Released;
    EControlState Load = EControlState::Released;
    EControlState Shift = EControlState::Released;
    EControlState AddChunk = EControlState::Released;
    EControlState SpeedModificator = EControlState::Released;
    EControlState HeightModificator = EControlState::Released;
    EControlState Pick = EControlState::Released;

    // Every input from the frame's keyboard, mouse and wheel.
    void Update();
    static void UpdateState(EControlState& previous, bool isPressed);
    static bool IsActive(EControlState state) { return state != EControlState::Released; }
    // 0 beyond epsilon, else the sign (1 or -1): the reverse of the shared SignZero. Nothing calls it.
    static float SignZero(float value, float epsilon);
};

enum class EInstrument : uint8_t { Point = 0, Volume = 1 };
enum class EAction : uint8_t { None = 0, Add = 1, Remove = 2 };

using TouchedCells = std::unordered_set<int3, Int3Hash>;

class Command {
public:
    virtual ~Command() = default;
    virtual void Apply(VoxelWorld& world, TouchedCells& touched) = 0;
    virtual void Rollback(VoxelWorld& world, TouchedCells& touched) = 0;
    // The six face neighbours (z + 1, z - 1, y + 1, y - 1, x + 1, x - 1), not the cell itself.
    static void TouchNeighbors(TouchedCells& touched, int3 coordinate);
};

class PutVoxelCommand final : public Command {
public:
    int3 Coordinate;
    uint8_t BlockId = 0;
    uint8_t Variant = 0;
    uint8_t PreviousBlockId = 0;
    uint8_t PreviousVariant = 0;

    // The cell's block and variant now become the previous ones (0 and 0 where it is empty or has no chunk).
    static std::unique_ptr<PutVoxelCommand> Create(VoxelWorld& world, int3 coordinate, uint8_t blockId,
                                                   uint8_t variant);
    void Apply(VoxelWorld& world, TouchedCells& touched) override;
    void Rollback(VoxelWorld& world, TouchedCells& touched) override;
};

class PutVoxelVolumeCommand final : public Command {
public:
    int3 Min;
    int3 Max;
    uint8_t BlockId = 0;
    uint8_t Variant = 0;

    // The box between the cells holding the corners (component-wise minimum and maximum, cells centred
    // on whole numbers, inclusive), recording every cell's block and variant, X outermost, Z innermost.
    static std::unique_ptr<PutVoxelVolumeCommand> Create(VoxelWorld& world, float3 a, float3 b, uint8_t blockId,
                                                         uint8_t variant);
    static void GetBounds(float3 a, float3 b, int3& min, int3& max);
    void Apply(VoxelWorld& world, TouchedCells& touched) override;
    void Rollback(VoxelWorld& world, TouchedCells& touched) override;
    const std::vector<uint16_t>& Previous() const { return _previous; }

private:
    std::vector<uint16_t> _previous;  // block id × 256 + variant per cell
};

class VoxelConstructorBehaviour : public Platform::Behaviour {
public:
    static constexpr size_t UndoLimit = 30;
    static constexpr float MaxDistance = 64.0f;

    std::string TypeName() const override { return "VoxelConstructorBehaviour"; }

    VoxelConstructorBehaviour() = default;
    // Owns what it made (commands, previews); a copy would share or lose them.
    VoxelConstructorBehaviour(const VoxelConstructorBehaviour&) = delete;
    VoxelConstructorBehaviour& operator=(const VoxelConstructorBehaviour&) = delete;

    Platform::Weak<VoxelWorldBehaviour> _worldBehaviour;
    Platform::Weak<BlockPalleteBehaviour> _pallete;
    Platform::Weak<Platform::Render::Camera> _camera;
    Platform::Weak<FlyCameraBehaviour> _cameraControl;
    Platform::Weak<Platform::Ui::Label> _undoRedoState;
    Platform::Weak<Platform::Ui::Label> _currentInstrumentState;
    Platform::Weak<Platform::Ui::Label> _positionLabel;
    Platform::Weak<Platform::Ui::Label> _speedLabel;
    // Where K writes the edited world (absent: K does nothing).
    Platform::Weak<VoxelLevelFileBehaviour> _levelFile;

    void Update() override;
    void OnDrawGizmos() override;

    // The palette's choice; none is ignored.
    void OnPalleteAssign(const BlockCache* blockCache);

    // Read access for the labels, the drawing and tests.
    VoxelWorld* World() const { return _world; }
    const ControlValues& Controls() const { return _controls; }
    size_t UndoCount() const { return _undo.size(); }
    size_t RedoCount() const { return _redo.size(); }
    int32_t CurrentBlockId() const { return _blockId; }
    const BlockCache* CurrentBlock() const { return _block; }
    int32_t Rotation() const { return _rotation; }
    EInstrument Instrument() const { return _instrument; }
    EAction Action() const { return _action; }
    bool IsRaycastHit() const { return _isRaycastHit; }
    const VoxelRaycastHit& RaycastHit() const { return _raycastHit; }
    uint8_t LastHeight() const { return _lastHeight; }

    static uint8_t GetFenceVariant(VoxelWorld& world, int3 position);
    // The placement turn (0..3) from the aimed face and, for a top or bottom face, from where the
    // camera stands relative to the hit point.
    static int32_t GetStairsVariant(float3 hitPoint, float3 faceNormal, float3 cameraPosition);
    // The volume edit's corners: the cells in front of the face aimed at the press and of the one
    // aimed now (during a removal drag the press corner steps back along a side face's normal, as the
    // drawing shows).
    void GetVolume(float3& a, float3& b, bool whileDragging) const;

private:
    void Begin();
    void Frame();
    void HeightControls(EControlState state, bool up, bool down);
    void SetChunkOffset(Chunk& chunk, uint8_t value);
    void Construction();
    void AddButton(int3 target, uint8_t blockId, uint8_t variant);
    void RemoveButton();
    void AddVolumeCommand(uint8_t blockId, uint8_t variant);
    void UndoRedo();
    void ApplyCommands();
    void UpdateFences();
    void ProbeDown();
    void UpdateLabels();
    static bool HoldsVoxel(VoxelWorld& world, int3 cell);

    // Scene-view drawing pieces.
    void DrawCameraChunk(float3 camera) const;
    void DrawGrid(float3 camera) const;
    void DrawLightingLevel() const;
    // How far above its voxels the aimed chunk is drawn (its UpOffset), for gizmos at the aim.
    float3 AimRaise() const;
    void DrawInstrumentVolume() const;
    static void DrawBrush(const MeshPrefab& brush, float3 offset);

    ControlValues _controls;
    VoxelWorld* _world = nullptr;
    std::deque<std::unique_ptr<Command>> _commands;
    std::deque<std::unique_ptr<Command>> _undo;
    std::vector<std::unique_ptr<Command>> _redo;
    int32_t _blockId = 1;
    const BlockCache* _block = nullptr;
    int32_t _rotation = 0;
    EInstrument _instrument = EInstrument::Point;
    EAction _action = EAction::None;
    bool _isRaycastHit = false;
    VoxelRaycastHit _raycastHit;
    VoxelRaycastHit _pressed;
    VoxelRaycastHit _released;
    TouchedCells _touched;
    uint8_t _lastHeight = 0;
    float3 _probeOrigin;
    float _probeDistance = 0.0f;
    VoxelRaycastHit _probeHit;
    std::string _lastError;
    std::string _text;
};

}  // namespace Voxels
