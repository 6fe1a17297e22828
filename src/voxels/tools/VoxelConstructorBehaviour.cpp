/*
 * Lets a user edit the voxel world through a camera, with undo and redo. Update finds the world
 * through its driver and runs Frame, which reads the controls, casts a ray from the screen centre
 * and turns clicks into commands. Commands wait in _commands until ApplyCommands runs them and
 * moves them to _undo. As they write cells they also collect the neighbours in _touched, from
 * which UpdateFences re-joins the fences. The last ray result stays in _raycastHit and is shared
 * by the height control, the labels and the gizmos.
 */
#include "voxels/tools/VoxelConstructorBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "foundation/drawing/Drawlet.hpp"
#include "foundation/extensions/IntExtension.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphics.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/tools/BlockPalleteBehaviour.hpp"
#include "voxels/tools/FlyCameraBehaviour.hpp"
#include "voxels/tools/VoxelLevelFileBehaviour.hpp"

namespace Voxels {

using Platform::InputState;
using Platform::KeyCode;
using Platform::MouseButton;

// ---------------------------------------------------------------- controls

void ControlValues::UpdateState(EControlState& previous, bool isPressed) {
    // A control held for three updates and then let go reads JustPressed, Pressed, Pressed,
    // JustReleased, Released. JustReleased is reached only from Pressed.
    if (isPressed)
        previous = previous == EControlState::Released ? EControlState::JustPressed : EControlState::Pressed;
    else
        previous = previous == EControlState::Pressed ? EControlState::JustReleased : EControlState::Released;
}

// A call moves the states one step on, so it must run once per frame: a second call would turn
// JustPressed into Pressed before the edit code had seen it.
void ControlValues::Update() {
    const InputState& input = InputState::Current();
    const float scroll = input.MouseScrollDelta().y;
    UpdateState(Add, input.GetMouseButton(MouseButton::Left));
    UpdateState(Remove, input.GetMouseButton(MouseButton::Right));
    UpdateState(Rotate, input.GetKey(KeyCode::R));
    UpdateState(Undo, input.GetKey(KeyCode::Z));
    UpdateState(Redo, input.GetKey(KeyCode::Y));
    UpdateState(Instrument, input.GetKey(KeyCode::T));
    // The wheel has no button to hold, so each direction is treated as one that is down during
    // updates with scroll that way.
    UpdateState(WheelUp, scroll > 0.0f);
    UpdateState(WheelDown, scroll < 0.0f);
    UpdateState(Save, input.GetKey(KeyCode::K));
    UpdateState(Load, input.GetKey(KeyCode::L));
    UpdateState(Shift, input.GetKey(KeyCode::LeftShift));
    UpdateState(AddChunk, input.GetKey(KeyCode::X));
    UpdateState(SpeedModificator, input.GetKey(KeyCode::C));
    UpdateState(HeightModificator, input.GetKey(KeyCode::H));
    UpdateState(Pick, input.GetMouseButton(MouseButton::Middle));
}

float ControlValues::SignZero(float value, float epsilon) {
    if (std::fabs(value) > epsilon) return 0.0f;
    return value > 0.0f ? 1.0f : -1.0f;
}

// ---------------------------------------------------------------- commands

namespace {

// The cell whose drawn cube holds v: cells are centred on whole numbers (floor, at negative ones too).
int3 CellAt(float3 v) {
    // 2.4 gives 2, 2.5 gives 3 and -0.6 gives -1. A plain cast would cut -0.6 + 0.5 to 0 and pick
    // the wrong cell.
    return int3{static_cast<int32_t>(std::floor(v.x + 0.5f)), static_cast<int32_t>(std::floor(v.y + 0.5f)),
                static_cast<int32_t>(std::floor(v.z + 0.5f))};
}

// World coordinates of hits are whole numbers held in floats.
int3 Whole(float3 v) { return CellAt(v); }

// The chunk column whose drawn cells hold v.
int3 ColumnAt(float3 v) {
    // 0.0625 is 1/16, the width of a column. The half-cell shift puts the border at 15.5: x = 15.4
    // is in column 0, 15.5 in column 1 and -0.6 in column -1. Columns are addressed with y = 0.
    return int3{static_cast<int32_t>(std::floor((v.x + 0.5f) * 0.0625f)), 0,
                static_cast<int32_t>(std::floor((v.z + 0.5f) * 0.0625f))};
}

float3 ToFloat(int3 v) { return float3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

uint8_t LowByte(BlockId id) { return static_cast<uint8_t>(id.Value & 0xFF); }

}  // namespace

// Adds the six cells that share a face with c, not c itself. A fence placed at c already got its
// variant in Construction; it is the cells around it that may have to change.
void Command::TouchNeighbors(TouchedCells& touched, int3 c) {
    touched.insert({c.x, c.y, c.z + 1});
    touched.insert({c.x, c.y, c.z - 1});
    touched.insert({c.x, c.y + 1, c.z});
    touched.insert({c.x, c.y - 1, c.z});
    touched.insert({c.x + 1, c.y, c.z});
    touched.insert({c.x - 1, c.y, c.z});
}

std::unique_ptr<PutVoxelCommand> PutVoxelCommand::Create(VoxelWorld& world, int3 coordinate, uint8_t blockId,
                                                         uint8_t variant) {
    auto command = std::make_unique<PutVoxelCommand>();
    command->Coordinate = coordinate;
    command->BlockId = blockId;
    command->Variant = variant;
    // Taken before the command is applied, as Apply overwrites the cell. Rollback writes this pair
    // back.
    world.TryGetVoxelBlock(coordinate, command->PreviousBlockId, command->PreviousVariant);
    return command;
}

void PutVoxelCommand::Apply(VoxelWorld& world, TouchedCells& touched) {
    world.SetVoxel(Coordinate, BlockId, Variant);
    TouchNeighbors(touched, Coordinate);
}

void PutVoxelCommand::Rollback(VoxelWorld& world, TouchedCells& touched) {
    world.SetVoxel(Coordinate, PreviousBlockId, PreviousVariant);
    TouchNeighbors(touched, Coordinate);
}

void PutVoxelVolumeCommand::GetBounds(float3 a, float3 b, int3& min, int3& max) {
    // Orders the corners on each axis separately, so a drag may go in any direction: (5, 0, 2) and
    // (3, 1, 2) give the minimum (3, 0, 2) and the maximum (5, 1, 2).
    min = CellAt(float3::Min(a, b));
    max = CellAt(float3::Max(a, b));
}

std::unique_ptr<PutVoxelVolumeCommand> PutVoxelVolumeCommand::Create(VoxelWorld& world, float3 a, float3 b,
                                                                     uint8_t blockId, uint8_t variant) {
    auto command = std::make_unique<PutVoxelVolumeCommand>();
    GetBounds(a, b, command->Min, command->Max);
    command->BlockId = blockId;
    command->Variant = variant;
    // Both corners belong to the box, hence the added 1: from (3, 0, 2) to (5, 1, 2) it is 3 by 2
    // by 1, six cells.
    const int3 size = command->Max - command->Min + int3{1, 1, 1};
    // Each factor is widened before multiplying, so the product is not formed in 32-bit integers.
    command->_previous.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z));
    for (int32_t x = command->Min.x; x <= command->Max.x; ++x)
        for (int32_t y = command->Min.y; y <= command->Max.y; ++y)
            for (int32_t z = command->Min.z; z <= command->Max.z; ++z) {
                // Fresh zeros for each cell, so no value is carried over from the cell before it.
                uint8_t id = 0, v = 0;
                world.TryGetVoxelBlock({x, y, z}, id, v);
                // Packs both bytes into one number: id 3 with variant 2 becomes 770, and Rollback
                // gets 3 back from the high byte and 2 from the low one.
                command->_previous.push_back(static_cast<uint16_t>(id * 256 + v));
            }
    return command;
}

void PutVoxelVolumeCommand::Apply(VoxelWorld& world, TouchedCells& touched) {
    for (int32_t x = Min.x; x <= Max.x; ++x)
        for (int32_t y = Min.y; y <= Max.y; ++y)
            for (int32_t z = Min.z; z <= Max.z; ++z) {
                world.SetVoxel({x, y, z}, BlockId, Variant);
                TouchNeighbors(touched, {x, y, z});
            }
}

void PutVoxelVolumeCommand::Rollback(VoxelWorld& world, TouchedCells& touched) {
    // _previous has no coordinates, only an order, so these loops must nest exactly as in Create:
    // x outermost, z innermost.
    size_t i = 0;
    for (int32_t x = Min.x; x <= Max.x; ++x)
        for (int32_t y = Min.y; y <= Max.y; ++y)
            for (int32_t z = Min.z; z <= Max.z; ++z) {
                const uint16_t previous = _previous[i++];
                world.SetVoxel({x, y, z}, static_cast<uint8_t>(previous >> 8), static_cast<uint8_t>(previous & 0xFF));
                TouchNeighbors(touched, {x, y, z});
            }
}

// ---------------------------------------------------------------- the constructor

void VoxelConstructorBehaviour::OnPalleteAssign(const BlockCache* blockCache) {
    // A null block keeps the current selection instead of clearing it.
    if (blockCache == nullptr) return;
    _block = blockCache;
    _blockId = LowByte(blockCache->Id);
}

void VoxelConstructorBehaviour::Begin() {
    VoxelWorldBehaviour* driver = _worldBehaviour.Get();
    // Leaving early keeps _world null, so Update calls Begin again next frame until the driver has
    // a world.
    if (driver == nullptr || driver->World() == nullptr) return;
    _world = driver->World();
    // The origin's chunk exists, so the first edit has somewhere to start from. Only made when
    // missing: writing an empty voxel there would erase the loaded level's block at the origin.
    Chunk* origin = nullptr;
    if (!_world->TryGetChunk({0, 0, 0}, origin)) _world->ForceSetVoxel({0, 0, 0}, 0, 0);
    if (BlockPalleteBehaviour* pallete = _pallete.Get())
        pallete->SetWorld(*_world, [this](const BlockCache* block) { OnPalleteAssign(block); });
}

void VoxelConstructorBehaviour::Update() {
    // The world goes with its driver; a constructor outliving it edits nothing.
    VoxelWorldBehaviour* driver = _worldBehaviour.Get();
    // Also catches a driver that has changed its world: the old pointer is dropped, Begin takes
    // the new one in this same update, and editing goes on in the next.
    if (driver == nullptr || driver->World() != _world) _world = nullptr;
    if (_world == nullptr) {
        Begin();
        return;
    }
    try {
        Frame();
        // Forgotten after a good frame, so the same error is logged again if it comes back later.
        _lastError.clear();
    } catch (const std::exception& error) {
        // An unplaceable block stays selected and aimed for many frames: one line, not one a frame.
        if (_lastError != error.what()) Platform::Log::Error(std::string("Voxel constructor: ") + error.what());
        _lastError = error.what();
    }
}

void VoxelConstructorBehaviour::Frame() {
    // Has to come first, since the steps below act on the states it sets.
    _controls.Update();
    if (FlyCameraBehaviour* camera = _cameraControl.Get();
        camera && _controls.SpeedModificator == EControlState::Pressed) {
        const float up = ControlValues::IsActive(_controls.WheelUp) ? 1.0f : 0.0f;
        const float down = ControlValues::IsActive(_controls.WheelDown) ? 1.0f : 0.0f;
        // With a multiplier of 1 and an increment of 0.5, one step up gives 1.5, while a step down
        // is held at 1. Scrolling both ways at once would cancel out.
        camera->_additionalMultiplier =
            std::max(camera->_additionalMultiplier + camera->_additionalMultiplierIncrement * (up - down), 1.0f);
    }
    // Runs before Construction casts this frame's ray, so it works on the column aimed at in the
    // frame before.
    HeightControls(_controls.HeightModificator, ControlValues::IsActive(_controls.WheelUp),
                   ControlValues::IsActive(_controls.WheelDown));
    // Counts quarter turns from 0 to 3, and 3 goes back to 0.
    if (_controls.Rotate == EControlState::JustPressed) _rotation = (_rotation + 1) % 4;
    if (_controls.Instrument == EControlState::JustReleased)
        _instrument = _instrument == EInstrument::Point ? EInstrument::Volume : EInstrument::Point;
    // The order matters. Commands queued here are run by ApplyCommands in the same frame, and
    // UpdateFences follows both it and UndoRedo so that it sees the cells touched by either.
    Construction();
    UndoRedo();
    ApplyCommands();
    UpdateFences();
    // Saved after the fence pass, so the level is handed over with its fences already joined to
    // this frame's edits.
    if (_controls.Save == EControlState::JustReleased)
        if (VoxelLevelFileBehaviour* file = _levelFile.Get()) file->Save(*_world);
    ProbeDown();
    UpdateLabels();
}

void VoxelConstructorBehaviour::HeightControls(EControlState state, bool up, bool down) {
    if (!_isRaycastHit) return;
    if (state != EControlState::JustPressed && state != EControlState::Pressed) return;
    Chunk* chunk = nullptr;
    if (!_world->TryGetChunk(_raycastHit.Chunk, chunk) || chunk == nullptr) return;
    // Exactly one direction makes a step. The offset is wrapped over 16 values, so it goes round
    // instead of stopping at an end.
    if (up != down) {
        const int value = Tolvar::Extensions::IntExtension::Repeat(
            chunk->UpOffset + static_cast<int>(up) - static_cast<int>(down), 16);
        SetChunkOffset(*chunk, static_cast<uint8_t>(value));
        // Remembered here as well, because SetChunkOffset returns early when the value has not
        // changed.
        _lastHeight = chunk->UpOffset;
    } else if (state == EControlState::JustPressed) {
        // Pressing the key without scrolling gives the aimed column the last height used. Set one
        // column to 5, aim at another and press, and that one becomes 5 too.
        SetChunkOffset(*chunk, _lastHeight);
    }
}

void VoxelConstructorBehaviour::SetChunkOffset(Chunk& chunk, uint8_t value) {
    // An equal value is skipped so that no needless redraw is queued.
    if (value == chunk.UpOffset) return;
    _lastHeight = value;
    chunk.UpOffset = value;
    // Setting the field alone does not rebuild the picture; the column has to be queued for
    // redrawing.
    _world->Queue().EnqueueRedraw(chunk.Position);
}

void VoxelConstructorBehaviour::Construction() {
    Platform::Render::Camera* camera = _camera.Get();
    if (camera == nullptr) return;
    const float3 position = camera->GetTransform().GetPosition();
    const int3 column = ColumnAt(position);
    Chunk* chunk = nullptr;
    // Flying into a column that does not exist creates it and ends the step, so aiming and clicks
    // there start in a later frame.
    if (!_world->TryGetChunk(column, chunk)) {
        _world->CreateChunkAt(column);
        return;
    }
    const Platform::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    // With nothing in reach the step ends before the button handlers, so a drag already begun
    // stays as it is.
    if (!Raycast(*_world, ray.origin, ray.direction, _raycastHit, MaxDistance)) {
        _isRaycastHit = false;
        return;
    }
    _isRaycastHit = true;
    if (_controls.Pick == EControlState::JustPressed) {
        // The shell and empty cells hold no block to copy. The return also skips the button
        // handling for this frame.
        if (_raycastHit.CollideWithShell || _raycastHit.Voxel.Id == 0) return;
        uint8_t id = 0, variant = 0;
        _world->TryGetVoxelBlock(Whole(_raycastHit.WorldCoordinate), id, variant);
        _blockId = id;
    }
    // Fetched with variant 0 at first, just to learn the mesh type. Fences and meshes then work
    // out their variant and fetch the block again.
    _block = &_world->Pallete().GetBlock(static_cast<uint16_t>(_blockId), 0);
    // The cell in front of the aimed face: cell (4, 0, 7) hit from above, with normal (0, 1, 0),
    // gives (4, 1, 7).
    const int3 target = Whole(_raycastHit.WorldCoordinate + _raycastHit.Normal);
    uint8_t variant = 0;
    switch (_block->MeshType) {
        case EBlockMesh::Block:
            break;
        case EBlockMesh::Fence:
            variant = GetFenceVariant(*_world, target);
            _block = &_world->Pallete().GetBlock(static_cast<uint16_t>(_blockId), variant);
            break;
        case EBlockMesh::Mesh:
            // The variant chosen from the aim is turned on by the user's quarter turns and kept
            // within 0 to 3: variant 3 with rotation 2 gives 5 % 4 = 1.
            variant = static_cast<uint8_t>(
                (GetStairsVariant(_raycastHit.Point, _raycastHit.Normal, position) + _rotation) % 4);
            _block = &_world->Pallete().GetBlock(static_cast<uint16_t>(_blockId), variant);
            break;
        default:
            // Caught in Update, which logs it. Neither button handler is reached in such a frame,
            // so nothing is placed.
            throw ArgumentOutOfRangeError("MeshType", std::to_string(static_cast<int32_t>(_block->MeshType)));
    }
    // Both handlers share _action, and this one goes first. If both buttons go down in one frame,
    // removal starts here and AddButton cancels it straight away.
    RemoveButton();
    AddButton(target, LowByte(_block->Id), _block->Variant);
}

void VoxelConstructorBehaviour::AddButton(int3 target, uint8_t blockId, uint8_t variant) {
    switch (_controls.Add) {
        case EControlState::JustPressed:
            // A press during a drag cancels that drag instead of starting a new one. With the left
            // button held, a right press sets None, and letting go of the left then does nothing.
            if (_action != EAction::None) {
                _action = EAction::None;
            } else {
                _action = EAction::Add;
                _pressed = _raycastHit;
            }
            break;
        case EControlState::JustReleased:
            if (_action != EAction::Add) break;
            // May be cleared before the box is read, because GetVolume treats any action other
            // than Remove as placing.
            _action = EAction::None;
            _released = _raycastHit;
            if (_instrument == EInstrument::Point)
                _commands.push_back(PutVoxelCommand::Create(*_world, target, blockId, variant));
            else
                AddVolumeCommand(blockId, variant);
            break;
        default:
            break;
    }
}

void VoxelConstructorBehaviour::RemoveButton() {
    switch (_controls.Remove) {
        case EControlState::JustPressed:
            if (_action != EAction::None) {
                _action = EAction::None;
            } else {
                _action = EAction::Remove;
                _pressed = _raycastHit;
            }
            break;
        case EControlState::JustReleased:
            // The release counts only if the drag was started by this button and has not been
            // cancelled since.
            if (_action != EAction::Remove) break;
            _released = _raycastHit;
            if (_instrument == EInstrument::Point) {
                _action = EAction::None;
                // Removing is writing id 0 into the aimed cell itself, not the one in front of it,
                // so undo works as it does for a placed block.
                _commands.push_back(PutVoxelCommand::Create(*_world, Whole(_raycastHit.WorldCoordinate), 0, 0));
            } else {
                // The corners are read while the action still says removal.
                AddVolumeCommand(0, 0);
                _action = EAction::None;
            }
            break;
        default:
            break;
    }
}

void VoxelConstructorBehaviour::GetVolume(float3& a, float3& b, bool whileDragging) const {
    if (_action == EAction::Remove) {
        // A removal box spans the aimed cells themselves, as the player sees them: the cells in front
        // of the faces would be the empty ones.
        a = _pressed.WorldCoordinate;
        b = _raycastHit.WorldCoordinate;
        (void)whileDragging;
        return;
    }
    // Placing spans the cells in front of both faces. Pressed on top of (2, 0, 2) and now aiming
    // at the top of (5, 0, 2), the corners are (2, 1, 2) and (5, 1, 2), a row of four.
    a = _pressed.WorldCoordinate + _pressed.Normal;
    b = _raycastHit.WorldCoordinate + _raycastHit.Normal;
}

void VoxelConstructorBehaviour::AddVolumeCommand(uint8_t blockId, uint8_t variant) {
    float3 a, b;
    GetVolume(a, b, false);
    _commands.push_back(PutVoxelVolumeCommand::Create(*_world, a, b, blockId, variant));
}

void VoxelConstructorBehaviour::UndoRedo() {
    // Acts on the release, so holding the key undoes one step and does not run through the
    // history.
    if (_controls.Undo == EControlState::JustReleased && !_undo.empty()) {
        std::unique_ptr<Command> command = std::move(_undo.back());
        _undo.pop_back();
        command->Rollback(*_world, _touched);
        _redo.push_back(std::move(command));
    }
    if (_controls.Redo == EControlState::JustReleased && !_redo.empty()) {
        std::unique_ptr<Command> command = std::move(_redo.back());
        _redo.pop_back();
        // Applied again as it is. Its saved previous cells still fit, because undo and redo walk
        // the same history in strict order.
        command->Apply(*_world, _touched);
        _undo.push_back(std::move(command));
    }
}

void VoxelConstructorBehaviour::ApplyCommands() {
    while (!_commands.empty()) {
        std::unique_ptr<Command> command = std::move(_commands.front());
        _commands.pop_front();
        command->Apply(*_world, _touched);
        // The newest command is at the back; beyond UndoLimit the oldest are dropped from the
        // front and can no longer be undone.
        _undo.push_back(std::move(command));
        while (_undo.size() > UndoLimit) _undo.pop_front();
        // A new edit ends the undone branch: those commands saved cells of a world state that this
        // edit has replaced.
        _redo.clear();
    }
}

bool VoxelConstructorBehaviour::HoldsVoxel(VoxelWorld& world, int3 cell) {
    Voxel voxel;
    Chunk* chunk = nullptr;
    // A cell that cannot be found counts as empty, the same as one with id 0.
    return world.TryGetVoxel(cell, voxel, chunk) && voxel.Id != 0;
}

uint8_t VoxelConstructorBehaviour::GetFenceVariant(VoxelWorld& world, int3 p) {
    // One bit per side: 1 for +z, 2 for +x, 4 for -z and 8 for -x. Neighbours at +z and -x give 9,
    // and the result lies between 0 and 15. Any filled cell counts, not just another fence.
    uint8_t mask = 0;
    if (HoldsVoxel(world, {p.x, p.y, p.z + 1})) mask |= 1;
    if (HoldsVoxel(world, {p.x + 1, p.y, p.z})) mask |= 2;
    if (HoldsVoxel(world, {p.x, p.y, p.z - 1})) mask |= 4;
    if (HoldsVoxel(world, {p.x - 1, p.y, p.z})) mask |= 8;
    return mask;
}

int32_t VoxelConstructorBehaviour::GetStairsVariant(float3 hitPoint, float3 n, float3 cameraPosition) {
    if (n == float3{0, 0, 1}) return 0;
    if (n == float3{1, 0, 0}) return 1;
    if (n == float3{0, 0, -1}) return 2;
    if (n == float3{-1, 0, 0}) return 3;
    // On a floor or ceiling the face gives no direction, so the stronger horizontal part of the
    // view decides. Looking along (1, -2, -3), z wins and is negative, giving 0, the same as for a
    // wall facing +z. When x and z are equal in size, x decides.
    if (n == float3{0, 1, 0} || n == float3{0, -1, 0}) {
        const float3 d = hitPoint - cameraPosition;
        if (std::fabs(d.z) > std::fabs(d.x)) return d.z < 0.0f ? 0 : 2;
        return d.x < 0.0f ? 1 : 3;
    }
    return 0;
}

void VoxelConstructorBehaviour::UpdateFences() {
    // One pass is enough: a new variant does not change whether a cell is filled, so it cannot
    // alter the mask of another fence.
    for (const int3 cell : _touched) {
        Voxel voxel;
        Chunk* chunk = nullptr;
        if (!_world->TryGetVoxel(cell, voxel, chunk) || voxel.Id == 0) continue;
        const BlockCache* block = nullptr;
        if (!chunk->TryGet(voxel.Id, block) || block == nullptr || block->MeshType != EBlockMesh::Fence) continue;
        const uint8_t variant = GetFenceVariant(*_world, cell);
        // Directly, not as a command: undoing a neighbour's edit joins the fence back the same way.
        if (variant != block->Variant) _world->SetVoxel(cell, LowByte(block->Id), variant);
    }
    // Emptied so that the next frame checks only cells near its own edits.
    _touched.clear();
}

void VoxelConstructorBehaviour::ProbeDown() {
    Platform::Render::Camera* camera = _camera.Get();
    if (camera == nullptr) return;
    _probeOrigin = camera->GetTransform().GetPosition();
    // Looks straight down from the camera. The hit supplies the position label and the vertical
    // line in the gizmos.
    Raycast(*_world, _probeOrigin, {0.0f, -1.0f, 0.0f}, _probeHit, MaxDistance);
    _probeDistance = _probeHit.Distance;
}

void VoxelConstructorBehaviour::UpdateLabels() {
    // Written into one kept buffer and set only when changed: a frame of labels allocates nothing.
    auto show = [this](const Platform::Weak<Platform::Ui::Label>& target) {
        if (Platform::Ui::Label* label = target.Get(); label != nullptr && label->GetText() != _text)
            label->SetText(_text);
    };
    if (_positionLabel.Get() != nullptr) {
        _text.clear();
        const int3 cell = Whole(_probeHit.WorldCoordinate);
        Chunk* chunk = nullptr;
        // The label joins two places: the coordinates belong to the cell found below the camera,
        // the height to the column being aimed at. Without such a column it shows N/A.
        if (_isRaycastHit && _world->TryGetChunk(_raycastHit.Chunk, chunk) && chunk != nullptr)
            fmt::format_to(std::back_inserter(_text), "{0}:{1} H:{2}", cell.x, cell.z, chunk->UpOffset);
        else
            fmt::format_to(std::back_inserter(_text), "{0}:{1} H:N/A", cell.x, cell.z);
        show(_positionLabel);
    }
    if (_speedLabel.Get() != nullptr) {
        const FlyCameraBehaviour* camera = _cameraControl.Get();
        _text.clear();
        fmt::format_to(std::back_inserter(_text), "SPEED:{0:.1f}",
                       camera != nullptr ? camera->_additionalMultiplier : 1.0f);
        show(_speedLabel);
    }
    if (_undoRedoState.Get() != nullptr) {
        _text.clear();
        fmt::format_to(std::back_inserter(_text), "U:{0}/R:{1}", _undo.size(), _redo.size());
        show(_undoRedoState);
    }
    if (_currentInstrumentState.Get() != nullptr) {
        _text.clear();
        // Quarter turns are shown in degrees, so rotation 3 reads 270.
        fmt::format_to(std::back_inserter(_text), "{0} {1}\u00b0",
                       _instrument == EInstrument::Point ? "Point" : "Volume", _rotation * 90);
        show(_currentInstrumentState);
    }
}

// ---------------------------------------------------------------- scene-view drawing

namespace Gizmos = Platform::Render::Gizmos;
using Platform::Color;

void VoxelConstructorBehaviour::OnDrawGizmos() {
    Platform::Render::Camera* camera = _camera.Get();
    // The driver is checked as well as _world, because the world goes with it and drawing may
    // happen before Update has dropped the pointer.
    if (_world == nullptr || camera == nullptr || _worldBehaviour.Get() == nullptr) return;
    const float3 position = camera->GetTransform().GetPosition();
    // Drawn before the hit test, since a missing column should be marked even when nothing is
    // aimed at.
    DrawCameraChunk(position);
    if (!_isRaycastHit) return;
    DrawGrid(position);
    DrawLightingLevel();
    Gizmos::DrawLine(_probeOrigin, _probeOrigin + float3{0.0f, -_probeDistance, 0.0f});
    Gizmos::DrawSphere(_probeOrigin, 0.1f);
    Gizmos::DrawSphere(_probeOrigin + float3{0.0f, -_probeDistance, 0.0f}, 0.1f);

    const float3 centre = _raycastHit.WorldCoordinate + AimRaise();
    Gizmos::SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    // A shell hit has no block to outline, so a flat plate is drawn instead. It lies 0.425 to
    // 0.475 above the centre, just under the cell's top at 0.5.
    if (_raycastHit.CollideWithShell)
        Gizmos::DrawWireCube(centre + float3{0.0f, 0.45f, 0.0f}, {0.9f, 0.05f, 0.9f});
    else
        Gizmos::DrawWireCube(centre, {0.95f, 0.95f, 0.95f});
    Gizmos::SetColor(Color::White());
    Gizmos::DrawSphere(_raycastHit.Point, _raycastHit.CollideWithShell ? 0.005f : 0.01f);
    Gizmos::DrawLine(_raycastHit.Point, _raycastHit.Point + _raycastHit.Normal * 0.25f);
    DrawInstrumentVolume();

    // Stays null until the palette or Construction has chosen a block.
    if (_block == nullptr) return;
    const float3 o = centre + _raycastHit.Normal;
    const Platform::Quaternion turn =
        Platform::Quaternion::AngleAxis(static_cast<float>(_rotation) * 90.0f, float3::Up());
    float3 d;
    // A plain block shows its turn as an arrow that starts along +z. Other meshes turn the face
    // normal instead, which on a floor stays upright, since the turn is about the same axis.
    if (_block->MeshType == EBlockMesh::Block) {
        Gizmos::DrawWireCube(o, {0.95f, 0.95f, 0.95f});
        d = turn * float3{0.0f, 0.0f, 1.0f};
    } else {
        DrawBrush(_block->Mesh, o);
        d = turn * _raycastHit.Normal;
    }
    Tolvar::Extensions::Graffen::Drawlet::Arrow(o, o + d, 0.2f, 20.0f);
}

float3 VoxelConstructorBehaviour::AimRaise() const {
    Chunk* chunk = nullptr;
    // The drawn blocks of a column are lifted by its UpOffset, so markers need the same lift to
    // meet them. Shell hits and missing columns get none.
    if (_raycastHit.CollideWithShell || !_world->TryGetChunk(_raycastHit.Chunk, chunk) || chunk == nullptr) return {};
    return float3{0.0f, static_cast<float>(chunk->UpOffset), 0.0f};
}

void VoxelConstructorBehaviour::DrawCameraChunk(float3 camera) const {
    const int3 column = ColumnAt(camera);
    Chunk* chunk = nullptr;
    if (_world->TryGetChunk(column, chunk)) return;
    Gizmos::SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Cell centres run from 0 to 15, so their middle is 7.5: column 2 is marked around 39.5, from
    // 32 to 47.
    Gizmos::DrawCube({16.0f * static_cast<float>(column.x) + 7.5f, 0.0f, 16.0f * static_cast<float>(column.z) + 7.5f},
                     {15.0f, 1.0f, 15.0f});
    Gizmos::SetColor(Color::White());
}

void VoxelConstructorBehaviour::DrawGrid(float3 camera) const {
    Gizmos::SetColor({0.5f, 0.5f, 0.5f, 0.4f});
    // The lines run between cells, half a cell off their centres.
    const float3 c = ToFloat(ColumnAt(camera)) * 16.0f - float3{0.5f, 0.0f, 0.5f};
    const float3 right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    // For column 0 the lines lie at -0.5, 0.5 and so on up to 14.5, each 16 long.
    for (int i = 0; i < 16; ++i) {
        const float f = static_cast<float>(i);
        Gizmos::DrawLine(c + right * f, c + right * f + forward * 16.0f);
        Gizmos::DrawLine(c + forward * f, c + forward * f + right * 16.0f);
    }
    Gizmos::SetColor(Color::White());
}

void VoxelConstructorBehaviour::DrawLightingLevel() const {
    const int3 front = Whole(_raycastHit.WorldCoordinate + _raycastHit.Normal);
    Voxel voxel;
    Chunk* chunk = nullptr;
    _world->TryGetVoxel(front, voxel, chunk);
    // Skylight becomes a grey shade: level 15 gives 240 / 255, about 0.94, and level 0 gives
    // black.
    const float grey = static_cast<float>(16 * voxel.Skylight()) / 255.0f;
    Gizmos::SetColor({grey, grey, grey, 1.0f});
    const float3 a = _raycastHit.WorldCoordinate + AimRaise();
    Gizmos::DrawLine(a, a + _raycastHit.Normal);
    Gizmos::DrawCube(a + _raycastHit.Normal, {0.125f, 0.125f, 0.125f});
    Gizmos::DrawCube(a, {0.125f, 0.125f, 0.125f});
    Chunk* aimed = nullptr;
    if (!_world->TryGetChunk(_raycastHit.Chunk, aimed) || aimed == nullptr) return;
    const VoxelIndexCalculator& index = _world->Index();
    for (int32_t i = 0; i < static_cast<int32_t>(aimed->Blocks.size()); ++i) {
        const uint8_t occlusion = aimed->Blocks[static_cast<size_t>(i)].NeighbourAmbientOcclusion;
        if (occlusion == 0) continue;
        const int4 p = index.GetPositionFromIndex(i);
        // Green marks an occlusion of exactly 1 and red a higher value; cells with 0 were skipped
        // above.
        Gizmos::SetColor(occlusion == 1 ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color{1.0f, 0.0f, 0.0f, 1.0f});
        Gizmos::DrawCube(ToFloat(int3{p.x, p.y, p.z}), {0.125f, 0.125f, 0.125f});
    }
}

void VoxelConstructorBehaviour::DrawInstrumentVolume() const {
    if (_action == EAction::None) return;
    Gizmos::SetColor(_action == EAction::Add ? Color{0.0f, 1.0f, 0.0f, 1.0f} : Color{0.0f, 0.0f, 0.0f, 1.0f});
    if (_instrument == EInstrument::Volume) {
        float3 a, b;
        GetVolume(a, b, true);
        const float3 centre = (a + b) * 0.5f + AimRaise();
        const float3 delta = a - b;
        // The corners are cell centres, so half a cell is added at each end. From x = 2 to x = 5
        // the size is 4 around 3.5, which covers 1.5 to 5.5.
        const float3 size{std::fabs(delta.x) + 1.0f, std::fabs(delta.y) + 1.0f, std::fabs(delta.z) + 1.0f};
        Gizmos::DrawWireCube(centre, size);
        // Four more boxes, slightly smaller and larger, make the outline look thicker.
        for (const float k : {-0.01f, -0.02f, 0.01f, 0.02f}) Gizmos::DrawWireCube(centre, size + float3{k, k, k});
    }
    Gizmos::SetColor(Color::White());
}

void VoxelConstructorBehaviour::DrawBrush(const MeshPrefab& mesh, float3 offset) {
    // The brush lines are only shifted to the cell, not turned; the rotation is already in the
    // chosen block variant.
    for (const auto& [from, to] : mesh.Brush) Gizmos::DrawLine(from + offset, to + offset);
}

}  // namespace Voxels
