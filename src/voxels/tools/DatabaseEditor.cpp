/*
 * Ties a canvas of controls to observable values, writes their changes into the selected block and
 * shows that block in a small voxel world. A control sets a property, and the property's listeners
 * let the model edit the block and raise _refresh. The next Frame then builds a new variant, puts
 * it in palette slot 1 and fires Scene to lay the arrangement again. Selecting a row runs the
 * other way: OnSelected copies the block into the properties, which update the controls. Start
 * subscribes before Load fills the list, and builds the palette and world after it.
 */
#include "voxels/tools/DatabaseEditor.hpp"

#include <charconv>
#include <filesystem>

#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/Directions.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/VoxelWorldRenderer.hpp"

namespace Voxels::DatabaseEditor {

// ---------------------------------------------------------------- presenter and model

Block* DatabaseEditorPresenter::GetSelected() {
    const int32_t index = Selected.Value();
    std::vector<Block>& list = List.Mutable();
    // An index of -1, as left by removing the first row, means that nothing is selected.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    // The pointer leads into the list's own storage, so it must not be kept across an add or a
    // remove, which can move the blocks.
    return &list[static_cast<size_t>(index)];
}

// The block is changed through a pointer, which the list property cannot notice, so List is fired
// by hand for its listeners, the row control among them.
void DatabaseEditorModel::OnIdChanged(const std::string& text) {
    Block* block = _presenter.GetSelected();
    if (block == nullptr) return;
    block->Id = text;
    _presenter.List.Fire();
}

// The dropdown's option index is cast straight to the enum, so the options must stand in the order
// of the enum's values. OnLayerChanged relies on the same.
void DatabaseEditorModel::OnMeshTypeChanged(const int32_t& value) {
    if (Block* block = _presenter.GetSelected()) block->Mesh = static_cast<EBlockMesh>(value);
}

void DatabaseEditorModel::OnLayerChanged(const int32_t& value) {
    if (Block* block = _presenter.GetSelected()) block->Layer = static_cast<ERenderLayer>(value);
}

void DatabaseEditorModel::OnLuminocityChanged(const uint8_t& value) {
    if (Block* block = _presenter.GetSelected()) block->Luminocity = value;
}

// Eight corner bits fit the byte: bit 0 to bit 7 are the corners listed in OnDrawGizmos.
void DatabaseEditorModel::OnTransparencyValueChanged(const int32_t& value) {
    if (Block* block = _presenter.GetSelected()) block->Transparency = static_cast<uint8_t>(value);
}

// Writes one atlas index to every side whose flag is contained in the TextureSide mask, so a mask
// holding two sides' flags changes two entries and leaves the others. With no side chosen the
// value is only kept in the property.
void DatabaseEditorModel::OnTextureValueChanged(const uint8_t& value) {
    const int32_t mask = _presenter.TextureSide.Value();
    if (mask == 0) return;
    std::vector<int32_t> list = _presenter.Textures.Value();
    // Six entries must exist before the loop writes by direction index; entry i of the list
    // belongs to DirectionConsts[i].
    if (list.size() < 6) list.assign(6, 0);
    Block* block = _presenter.GetSelected();
    for (size_t i = 0; i < VoxelsConstants::DirectionConsts.size(); ++i) {
        const auto flag = static_cast<int32_t>(VoxelsConstants::DirectionConsts[i].Flag);
        if ((mask & flag) != flag) continue;
        list[i] = value;
        if (block != nullptr) {
            if (block->Textures.size() < 6) block->Textures.resize(6, 0);
            block->Textures[i] = value;
        }
    }
    // Texture edits reach the preview through this property, whose listener raises _refresh;
    // TextureValue has no refresh listener of its own.
    _presenter.Textures.SetValue(std::move(list));
}

// The block keeps the mesh's name, not its index, so the stored choice does not depend on the
// order of Meshes.
void DatabaseEditorModel::OnMeshSelected(const int32_t& index) {
    Block* block = _presenter.GetSelected();
    const auto& meshes = _presenter.Meshes.Value();
    if (block == nullptr || index < 0 || static_cast<size_t>(index) >= meshes.size()) return;
    block->Prefab = meshes[static_cast<size_t>(index)]->Name();
}

// The flag's value is ignored, since a click on Add only needs to cause a change. List fires
// before Selected moves, so its listeners know the new row by the time it is chosen: with three
// blocks listed, the new one gets index 3.
void DatabaseEditorModel::OnAdd(const bool&) {
    Block block;
    block.Id = "Noname";
    _presenter.List.Mutable().push_back(std::move(block));
    _presenter.List.Fire();
    _presenter.Selected.SetValue(static_cast<int32_t>(_presenter.List.Value().size()) - 1);
}

void DatabaseEditorModel::OnRemove(const bool&) {
    const int32_t index = _presenter.Selected.Value();
    std::vector<Block>& list = _presenter.List.Mutable();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    list.erase(list.begin() + index);
    // Moved before List fires, so the list's listeners never meet the old index. Removing row 3 of
    // four leaves three blocks, where 3 is out of range and 2 is the last. Removing row 0 gives
    // -1, and Frame then clears the preview.
    _presenter.Selected.SetValue(index - 1);
    _presenter.List.Fire();
}

void DatabaseEditorModel::OnSelected(const int32_t& index) {
    const auto& list = _presenter.List.Value();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    // A copy: every assignment below writes the same values back into the listed block.
    const Block block = list[static_cast<size_t>(index)];
    _presenter.Id.SetValue(block.Id);
    _presenter.MeshType.SetValue(static_cast<int32_t>(block.Mesh));
    _presenter.Layer.SetValue(static_cast<int32_t>(block.Layer));
    _presenter.Luminocity.SetValue(block.Luminocity);
    // The three sub-editors close on each selection, so none of them stays open from the block
    // chosen before.
    _presenter.Transparency.SetValue(false);
    _presenter.TransparencyValue.SetValue(block.Transparency);
    _presenter.Mesh.SetValue(false);
    _presenter.Texture.SetValue(false);
    // Filled in place without a Fire; the refresh listener on Selected already asks for the new
    // preview.
    std::vector<int32_t>& textures = _presenter.Textures.Mutable();
    textures.assign(block.Textures.begin(), block.Textures.end());
    _presenter.TextureSide.SetValue(0);
}

// Sets the properties and not the block, so the model, the controls and the preview follow as if
// the user had made each choice. Opening Texture at the end also closes the other two sub-editors.
void DatabaseEditorModel::OnTemplateBlock() {
    if (_presenter.GetSelected() == nullptr) return;
    _presenter.MeshType.SetValue(static_cast<int32_t>(EBlockMesh::Block));
    _presenter.Layer.SetValue(static_cast<int32_t>(ERenderLayer::Solid));
    _presenter.TransparencyValue.SetValue(static_cast<int32_t>(ETransparency::All));
    _presenter.Texture.SetValue(true);
}

// ---------------------------------------------------------------- behaviour: bindings

namespace {
std::optional<uint8_t> ParseByte(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a plain decimal from 0 to 255. "255" passes, while an empty text,
    // "256", "-1", " 7" and "12a" all give no value.
    if (text.empty() || error != std::errc() || at != end || value > 255) return std::nullopt;
    return static_cast<uint8_t>(value);
}

// Keeps a handler alive as long as the behaviour, so a listener can be bound to it.
template <class T, class F>
Listener<T> Hold(std::vector<std::shared_ptr<void>>& holders, F function) {
    // The listener is made from the object in the shared pointer, so that object must stay at its
    // address. A shared_ptr<void> still destroys it as an F, which lets handlers of different
    // types share one vector.
    auto held = std::make_shared<F>(std::move(function));
    holders.push_back(held);
    return Listener<T>::Of(*held);
}
}  // namespace

// The presenter exists from construction, but the model is made in Start, so Model() may be called
// only after that.
DatabaseEditorBehaviour::DatabaseEditorBehaviour() : _presenter(std::make_unique<DatabaseEditorPresenter>()) {}

// Covers a behaviour that is destroyed without OnDestroy having run; resetting an empty pointer
// does nothing.
DatabaseEditorBehaviour::~DatabaseEditorBehaviour() { _voxelWorldRenderer.reset(); }

template <class T>
T& DatabaseEditorBehaviour::Get(const std::string& name) const {
    // A missing canvas, object or component all end in the same exception. Thrown during Start, it
    // leaves _started false, so Update, the save on quitting and the gizmos stay idle.
    Platform::Transform* canvas = _canvasTransform.Get();
    Platform::Transform* found = canvas != nullptr ? canvas->Find(name) : nullptr;
    T* component = found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
    if (component == nullptr) throw VoxelError("The editor's canvas has no control at '" + name + "'");
    return *component;
}

// Binds both ways: the field sets the property, and the property writes the field without
// notifying, so a change does not echo back and forth. The lambdas hold a reference to the
// property and a raw pointer to the field, so both must outlive the binding.
void DatabaseEditorBehaviour::SubscribeInput(const std::string& name, MutableProperty<std::string>& property) {
    auto& field = Get<Platform::Ui::InputField>(name);
    auto assign = [&property](const std::string& text) { property.SetValue(text); };
    field.onSubmit.AddListener(assign);
    field.onEndEdit.AddListener(assign);
    auto* target = &field;
    property.Subscribe(
        Hold<std::string>(_holders, [target](const std::string& value) { target->SetTextWithoutNotify(value); }),
        false);
}

void DatabaseEditorBehaviour::SubscribeInput(const std::string& name, MutableProperty<uint8_t>& property) {
    auto& field = Get<Platform::Ui::InputField>(name);
    auto assign = [&property](const std::string& text) {
        // Text that is no byte leaves the property as it was, and nothing is written back to the
        // field.
        if (const auto value = ParseByte(text)) property.SetValue(*value);
    };
    field.onSubmit.AddListener(assign);
    field.onEndEdit.AddListener(assign);
    auto* target = &field;
    property.Subscribe(
        Hold<uint8_t>(_holders,
                      [target](const uint8_t& value) { target->SetTextWithoutNotify(std::to_string(value)); }),
        false);
}

void DatabaseEditorBehaviour::SubscribeDropdown(const std::string& name, MutableProperty<int32_t>& property) {
    auto& dropdown = Get<Platform::Ui::Dropdown>(name);
    dropdown.onValueChanged.AddListener([&property](int value) { property.SetValue(value); });
    auto* target = &dropdown;
    property.Subscribe(
        Hold<int32_t>(_holders, [target](const int32_t& value) { target->SetValueWithoutNotify(value); }), false);
}

// A path without a button throws through Get, so a wrong canvas shows up in Start and not at the
// first click.
void DatabaseEditorBehaviour::SubscribeButton(const std::string& name, std::function<void()> action) {
    Get<Platform::Ui::Button>(name).onClick.AddListener(std::move(action));
}

// For Add and Remove the flip itself is the signal and the value means nothing. For Transparency,
// Texture and Mesh it is the open state of the sub-editor.
void DatabaseEditorBehaviour::SubscribeFlip(const std::string& name, MutableProperty<bool>& property) {
    SubscribeButton(name, [&property] { property.SetValue(!property.Value()); });
}

void DatabaseEditorBehaviour::SubscribeButtonGroup(const std::string& name, MutableProperty<int32_t>& property) {
    Get<ButtonGroupBehaviour>(name).Subscribe(property);
}

void DatabaseEditorBehaviour::SubscribeIntInput(const std::string& name, MutableProperty<int32_t>& property) {
    Get<IntInputBehaviour>(name).Subscribe(property);
}

TexturePickerBehaviour& DatabaseEditorBehaviour::GetTexturePicker() const {
    return Get<TexturePickerBehaviour>("Panel/Data/TextureEditor/TexturePicker");
}

// Unlike Get, a panel that is not on the canvas is passed over without an error.
void DatabaseEditorBehaviour::ShowPanel(const std::string& name, bool shown) {
    Platform::Transform* canvas = _canvasTransform.Get();
    if (Platform::Transform* panel = canvas != nullptr ? canvas->Find(name) : nullptr)
        panel->GetGameObject().SetActive(shown);
}

// ---------------------------------------------------------------- behaviour: start

void DatabaseEditorBehaviour::Start() {
    DatabaseEditorPresenter& p = *_presenter;
    // The listeners below are bound to this model's address, so it must not be replaced while the
    // presenter can still fire.
    _model = std::make_unique<DatabaseEditorModel>(p);
    DatabaseEditorModel& m = *_model;
    using P = DatabaseEditorBehaviour;
    using M = DatabaseEditorModel;

    SubscribeInput("Panel/Main/Id", p.Id);
    SubscribeButton("Panel/Main/Template.Block", [&m] { m.OnTemplateBlock(); });
    SubscribeInput("Panel/Main/Luminocity/Luminocity", p.Luminocity);
    SubscribeDropdown("Panel/Main/MeshType/Dropdown", p.MeshType);
    SubscribeDropdown("Panel/Main/LayerType/Dropdown", p.Layer);
    SubscribeFlip("Panel/ListPanel/Controls/Add", p.Add);
    SubscribeFlip("Panel/ListPanel/Controls/Remove", p.Remove);
    SubscribeFlip("Panel/Data/Transparency", p.Transparency);
    // Three button groups share one value, so together they edit a single mask of corners.
    SubscribeButtonGroup("Panel/Data/TransparencyEditor/Sides", p.TransparencyValue);
    SubscribeButtonGroup("Panel/Data/TransparencyEditor/Top", p.TransparencyValue);
    SubscribeButtonGroup("Panel/Data/TransparencyEditor/Bottom", p.TransparencyValue);
    SubscribeButtonGroup("Scenes", p.Scene);
    SubscribeFlip("Panel/Data/Texture", p.Texture);
    SubscribeButtonGroup("Panel/Data/TextureEditor/TextureSide", p.TextureSide);
    SubscribeInput("Panel/Data/TextureEditor/TextureIndex/Input", p.TextureValue);
    GetTexturePicker().Subscribe([this](std::optional<Platform::Vector2> point) { OnTexturePick(point); });
    SubscribeFlip("Panel/Data/Mesh", p.Mesh);

    // Without a row prefab the list control is left unbound, and the rest of the editor still
    // starts.
    if (ListElementBehaviour* row = _listItemPrefab.Get()) _blocks.Subscribe(*row, p.List, p.Selected);

    p.Id.Subscribe(Listener<std::string>::Bind<&M::OnIdChanged>(&m), false);
    p.MeshType.Subscribe(Listener<int32_t>::Bind<&M::OnMeshTypeChanged>(&m), false);
    // The handler only raises a flag. Selecting a block sets several properties in a row, yet they
    // cost one rebuild in the next Frame.
    auto refresh = [this](const auto&) { RefreshMesh(); };
    p.MeshType.Subscribe(Hold<int32_t>(_holders, refresh), false);
    p.Layer.Subscribe(Listener<int32_t>::Bind<&M::OnLayerChanged>(&m), false);
    p.Layer.Subscribe(Hold<int32_t>(_holders, refresh), false);
    p.Luminocity.Subscribe(Listener<uint8_t>::Bind<&M::OnLuminocityChanged>(&m), false);
    p.Scene.Subscribe(Listener<int32_t>::Bind<&P::OnSceneChanged>(this), false);
    p.Transparency.Subscribe(Listener<bool>::Bind<&P::OnTransparencyChanged>(this), false);
    p.TransparencyValue.Subscribe(Listener<int32_t>::Bind<&M::OnTransparencyValueChanged>(&m), false);
    p.TransparencyValue.Subscribe(Hold<int32_t>(_holders, refresh), false);
    p.Texture.Subscribe(Listener<bool>::Bind<&P::OnTextureChanged>(this), false);
    p.Textures.Subscribe(Listener<std::vector<int32_t>>::Bind<&P::OnTexturesChanged>(this), false);
    p.TextureSide.Subscribe(Listener<int32_t>::Bind<&P::OnTextureSideChanged>(this), false);
    p.TextureValue.Subscribe(Listener<uint8_t>::Bind<&M::OnTextureValueChanged>(&m), false);
    p.Mesh.Subscribe(Listener<bool>::Bind<&P::OnMeshChanged>(this), false);

    if (ListElementBehaviour* row = _meshListItemPrefab.Get()) _meshes.Subscribe(*row, p.Meshes, p.MeshSelected);
    p.MeshSelected.Subscribe(Listener<int32_t>::Bind<&M::OnMeshSelected>(&m), false);
    p.MeshSelected.Subscribe(Hold<int32_t>(_holders, refresh), false);
    // The order of _database->Meshes is kept, so a row's index is also the index that
    // OnMeshSelected looks up. The single Fire after the loop announces them all.
    for (const auto& mesh : _database->Meshes) p.Meshes.Mutable().push_back(mesh);
    p.Meshes.Fire();

    p.Add.Subscribe(Listener<bool>::Bind<&M::OnAdd>(&m), false);
    p.Remove.Subscribe(Listener<bool>::Bind<&M::OnRemove>(&m), false);
    p.Selected.Subscribe(Listener<int32_t>::Bind<&M::OnSelected>(&m), false);
    p.Selected.Subscribe(Hold<int32_t>(_holders, refresh), false);

    // Must follow the subscriptions, so that the rows hear List fire, and precede the palette,
    // which is built from the loaded list.
    Load();

    const int3 size{ChunkLength, ChunkHeight, ChunkWidth};
    const VoxelIndexCalculator index(size);
    _chunksRenderer = std::make_unique<ChunksRenderer>(GetGameObject().GetManager(), index);
    _pallete = std::make_shared<Pallete>(_database, p.List.Value());
    _renderingQueue = std::make_shared<VoxelRenderingQueue>();
    _world = std::make_unique<VoxelWorld>(_database, size, _pallete, _renderingQueue);
    // The preview is looked at from every side.
    _voxelWorldRenderer = std::make_unique<VoxelWorldRenderer>(*_world, *_chunksRenderer, *_renderingQueue,
                                                               MeshingWorkers, EMeshFaces::All);
    // Frame writes the preview into the chunk at the origin and expects it to exist, so it is made
    // before _started lets Update in.
    _world->CreateChunkAt({0, 0, 0});
    _started = true;
    // The first row shows as chosen from the start, so its fields and preview must show too.
    if (p.GetSelected() != nullptr) p.Selected.Fire();
}

// Fills the list from the block file or, failing that, from the scene's Blocks, and remembers the
// outcome in _loaded and _loadFailed, from which Save decides whether to write.
void DatabaseEditorBehaviour::Load() {
    std::vector<Block> blocks;
    try {
        blocks = BlockListFile::LoadBlocks(Platform::Files::DataFolders::Persistent());
        // A list the game's world could not build is not offered for editing either.
        if (!blocks.empty()) PrepareBlocks(*_database, blocks, Platform::Files::ResourceStore::Default());
        _lastError.clear();
    } catch (const BlockListFileError& error) {
        // The scene's blocks are edited instead; the broken file is moved aside, not written over, when
        // the list is saved.
        _lastError = std::string(error.what()) + "; the scene's own blocks are edited";
        _loadFailed = true;
        Platform::Log::Error(_lastError);
    }
    // Both tests are needed: when PrepareBlocks is what throws, blocks already holds the rejected
    // list and is not empty.
    if (_loadFailed || blocks.empty()) blocks = Blocks;
    // Copied before the loop below moves the blocks out. It also holds the scene's blocks when
    // those are used, so leaving them unedited writes no file.
    _loaded = blocks;
    if (blocks.empty()) return;
    auto& list = _presenter->List.Mutable();
    for (Block& block : blocks) list.push_back(std::move(block));
    _presenter->List.Fire();
}

void DatabaseEditorBehaviour::Save() {
    // An unedited list is left where it came from: the game goes on reading its shipped blocks.
    if (!_loadFailed && _presenter->List.Value() == _loaded) return;
    try {
        const std::filesystem::path folder = Platform::Files::DataFolders::Persistent();
        // After a failed load this point is reached even with an unedited list. The unreadable
        // file is renamed first, because writing would otherwise replace it.
        if (_loadFailed) {
            const std::filesystem::path file = BlockListFile::PathIn(folder);
            std::filesystem::rename(file, file.string() + ".broken");
            // Cleared as soon as the file has moved, so a later Save does not try to rename it a
            // second time.
            _loadFailed = false;
        }
        Platform::Files::EnsureDirectory(folder);
        BlockListFile::SaveBlocks(folder, _presenter->List.Value());
        // Updated only once the write has succeeded; after a failure an edited list still differs
        // from _loaded and the next Save tries again.
        _loaded = _presenter->List.Value();
        _lastError.clear();
    } catch (const std::exception& error) {
        // The edited list stays in memory; saying so is all a quitting editor can do.
        _lastError = std::string("the block list could not be written: ") + error.what();
        Platform::Log::Error(_lastError);
    }
}

void DatabaseEditorBehaviour::OnApplicationQuit() {
    // If Start threw part way, nothing is written.
    if (_started) Save();
}

void DatabaseEditorBehaviour::OnDestroy() {
    // Workers stop before the world and renderers they were handed go.
    _voxelWorldRenderer.reset();
}

// ---------------------------------------------------------------- behaviour: frames and handlers

void DatabaseEditorBehaviour::Update() {
    if (!_started) return;
    try {
        Frame();
    } catch (const std::exception& error) {
        // A failing frame is logged and the editor goes on, so the edited list can still be saved
        // on quitting.
        Platform::Log::Error(std::string("Block editor: ") + error.what());
    }
}

void DatabaseEditorBehaviour::Frame() {
    Block* selected = _presenter->GetSelected();
    if (selected == nullptr) {
        uint8_t id = 0, variant = 0;
        // With nothing selected, a block found at the origin is removed and the frame ends there.
        // Once the query finds none, frames pass on to the mesher again.
        if (_world->TryGetVoxelBlock({0, 0, 0}, id, variant)) {
            _world->ForceSetVoxel({0, 0, 0}, 0, 0);
            return;
        }
    }
    if (_refresh) {
        // Lowered before the build, so a block whose cache cannot be built throws once per edit
        // and not on every frame.
        _refresh = false;
        if (selected != nullptr) {
            Chunk* chunk = _world->GetChunk({0, 0, 0});
            _pallete->CreateCache(_buffer, *selected);
            // With no variant built, the chunk keeps the entry it had.
            if (_buffer.empty()) return;
            // Only the first variant is previewed. A deque does not move its elements on
            // push_back, so _preview and the palette pointers to earlier entries stay valid; a
            // vector could leave them dangling.
            _shown.push_back(std::move(_buffer.front()));
            _buffer.clear();
            _preview = &_shown.back();
            chunk->Pallete[1] = _preview;
            // Slot 1 counts only when the length covers it: a length of 1 becomes 2, while 5 stays
            // 5.
            if (chunk->PalleteLength < 2) chunk->PalleteLength = 2;
            // Runs OnSceneChanged, which reads the block id from slot 1, so the slot must be
            // filled first. The mesher below then sees the new arrangement in the same frame.
            _presenter->Scene.Fire();
        }
    }
    _voxelWorldRenderer->Update();
}

void DatabaseEditorBehaviour::RefreshMesh() { _refresh = true; }

void DatabaseEditorBehaviour::OnTexturesChanged(const std::vector<int32_t>&) { _refresh = true; }

// Puts one block of an arrangement. When forced, a missing chunk is created, which positions with
// negative coordinates need because they lie beside the origin chunk; otherwise a missing chunk
// means nothing is placed.
void DatabaseEditorBehaviour::Place(int3 position, uint8_t blockId, bool forced) {
    const int3 c = _world->GetChunkCoordinatesFromPosition(position);
    Chunk* chunk = nullptr;
    if (!_world->TryGetChunk(c, chunk)) {
        if (!forced) return;
        chunk = _world->CreateChunkAt(c);
    }
    // Every chunk of the arrangement shows the edited variant, not the one the palette started with.
    if (_preview != nullptr && chunk->IndexOf(_preview->Id.Value, _preview->Variant) == 0) {
        if (chunk->PalleteLength < 2) chunk->PalleteLength = 2;
        chunk->Pallete[1] = _preview;
    }
    if (forced)
        _world->ForceSetVoxel(position, blockId, 0);
    else
        _world->SetVoxel(position, blockId, 0);
}

void DatabaseEditorBehaviour::OnSceneChanged(const int32_t& sceneId) {
    // These four positions lie in the four chunks that meet at the origin's vertical edge. At the
    // default size of 16, arrangements 1 and 2 stay inside them, so no block of either is left
    // over.
    for (const int3 p : {int3{0, 0, 0}, int3{-1, 0, 0}, int3{0, 0, -1}, int3{-1, 0, -1}})
        _world->ClearChunkAtWorldPosition(p);
    Chunk* origin = nullptr;
    if (!_world->TryGetChunk({0, 0, 0}, origin) || origin == nullptr) return;
    const BlockCache* entry = origin->PalleteLength > 1 ? origin->Pallete[1] : nullptr;
    // Until Frame has filled slot 1 there may be no entry to place, and the chunks just stay
    // cleared.
    if (entry == nullptr) return;
    const auto id = static_cast<uint8_t>(entry->Id.Value & 0xFF);
    switch (sceneId) {
        case 0:
            // Not forced, as the origin chunk was found above.
            Place({0, 0, 0}, id, false);
            break;
        case 1:
            for (const int3 p : {int3{0, 0, 0}, int3{1, 0, 0}, int3{0, 0, 1}, int3{0, 1, 0}}) Place(p, id, true);
            break;
        case 2:
            for (const int3 p : {int3{0, 0, 0}, int3{-1, 1, 0}, int3{0, 0, -1}}) Place(p, id, true);
            break;
        case 3:
            // The positions of this arrangement come from the scene settings.
            for (const int3 p : _scene) Place(p, id, true);
            break;
        // An unknown id leaves the preview empty, since the clearing has already happened.
        default:
            break;
    }
}

// Keeps at most one sub-editor open, together with the handlers for Texture and Mesh. Closing
// another calls its handler with false, which hides its panel and returns, so the three do not
// call each other in circles.
void DatabaseEditorBehaviour::OnTransparencyChanged(const bool& open) {
    ShowPanel("Panel/Data/TransparencyEditor", open);
    if (!open) return;
    if (_presenter->Texture.Value()) _presenter->Texture.SetValue(false);
    if (_presenter->Mesh.Value()) _presenter->Mesh.SetValue(false);
}

void DatabaseEditorBehaviour::OnTextureChanged(const bool& open) {
    ShowPanel("Panel/Data/TextureEditor", open);
    if (!open) return;
    if (_presenter->Transparency.Value()) _presenter->Transparency.SetValue(false);
    if (_presenter->Mesh.Value()) _presenter->Mesh.SetValue(false);
}

void DatabaseEditorBehaviour::OnMeshChanged(const bool& open) {
    ShowPanel("Panel/Data/MeshEditor", open);
    if (!open) return;
    if (_presenter->Transparency.Value()) _presenter->Transparency.SetValue(false);
    if (_presenter->Texture.Value()) _presenter->Texture.SetValue(false);
}

// The picker shows only while a side is chosen, since a pick without a side has nowhere to go.
void DatabaseEditorBehaviour::OnTextureSideChanged(const int32_t& mask) {
    GetTexturePicker().GetGameObject().SetActive(mask != 0);
}

void DatabaseEditorBehaviour::OnTexturePick(std::optional<Platform::Vector2> point) {
    if (!point || _presenter->TextureSide.Value() == 0) return;
    // The atlas is read as rows of 16 tiles, each 16 units wide and high. A point at (40, 20) is
    // column 2, row 1, which gives index 2 + 16 * 1 = 18; the last tile, column 15 of row 15, is
    // 255 and still fits the byte.
    const auto column = static_cast<int32_t>(point->x / 16.0f);
    const auto row = static_cast<int32_t>(point->y / 16.0f);
    // Must come before the mask is reset, because OnTextureValueChanged reads TextureSide and does
    // nothing when it is 0.
    _presenter->TextureValue.SetValue(static_cast<uint8_t>(column + 16 * row));
    _presenter->TextureSide.SetValue(0);
    GetTexturePicker().GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- debug drawing

namespace {
namespace Gizmos = Platform::Render::Gizmos;

// Marks one side of the block by a short line pointing outwards and a flat frame. For v = (0, 1,
// 0) the line runs from 0.625 to 0.75 in y, and the frame lies at y = 0.525 with size (1.1, 0,
// 1.1), as the extent along v becomes 0.
void DrawSide(float3 v) {
    Gizmos::SetColor({0.33f, 0.33f, 0.33f, 1.0f});
    Gizmos::DrawLine(v * 0.625f, v * 0.75f);
    Gizmos::DrawWireCube(
        v * 0.525f, {(1.0f - std::fabs(v.x)) * 1.1f, (1.0f - std::fabs(v.y)) * 1.1f, (1.0f - std::fabs(v.z)) * 1.1f});
    Gizmos::SetColor(Platform::Color::White());
}

void DrawTransparency(bool set, float3 corner) {
    // The corner's coordinates are -1 or 1, so each marker sits 0.25 from the centre on every
    // axis, in the middle of its eighth of the block.
    const float3 at = corner * 0.25f;
    if (set) {
        Gizmos::SetColor({1.0f, 1.0f, 0.0f, 1.0f});
        Gizmos::DrawCube(at, {0.25f, 0.25f, 0.25f});
    } else {
        Gizmos::SetColor({0.33f, 0.33f, 0.33f, 1.0f});
        Gizmos::DrawWireCube(at, {0.4f, 0.4f, 0.4f});
    }
    // The gizmo colour is shared state, so it is put back to white for whatever is drawn next.
    Gizmos::SetColor(Platform::Color::White());
}

float3 ToFloat(int3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
}  // namespace

void DatabaseEditorBehaviour::OnDrawGizmos() {
    if (!_started || _presenter->GetSelected() == nullptr) return;
    const int32_t mask = _presenter->TextureSide.Value();
    if (_presenter->Texture.Value() && mask != 0) {
        for (const auto& entry : VoxelsConstants::DirectionConsts) {
            const auto flag = static_cast<int32_t>(entry.Flag);
            if ((mask & flag) == flag) DrawSide(ToFloat(entry.Vector));
        }
        if (_preview != nullptr && static_cast<int32_t>(_preview->MeshType) >= 2) {
            for (size_t i = 0; i < _preview->Mesh.Sides.size(); ++i) {
                // Sides and DirectionConsts are read with the same index, so both must keep the
                // same order of directions.
                const auto& entry = VoxelsConstants::DirectionConsts[i];
                const auto flag = static_cast<int32_t>(entry.Flag);
                if ((mask & flag) != flag) continue;
                const FaceMesh& face = _preview->Mesh.Sides[i];
                // Moved slightly outwards, so the lines do not coincide with the face they
                // outline.
                const float3 shift = ToFloat(entry.Vector) * 0.05f;
                // Indices come in threes, and an incomplete last triple is skipped: with 7
                // indices, only t = 0 and t = 3 are drawn.
                for (size_t t = 0; t + 2 < face.Triangles.size(); t += 3)
                    for (int k = 0; k < 3; ++k) {
                        const auto a = static_cast<size_t>(face.Triangles[t + k]);
                        // The remainder closes the triangle, giving the edges 0-1, 1-2 and 2-0.
                        const auto b = static_cast<size_t>(face.Triangles[t + (k + 1) % 3]);
                        // An edge whose index lies outside the vertex list is left out and the
                        // others are still drawn.
                        if (a < face.Vertices.size() && b < face.Vertices.size())
                            Gizmos::DrawLine(face.Vertices[a] + shift, face.Vertices[b] + shift);
                    }
            }
        }
    }
    if (_presenter->Transparency.Value()) {
        // The position in this table is the bit number, top corners first, so its order must match
        // the stored masks. A value of 5 has bits 0 and 2 set and fills (-1, 1, 1) and (-1, 1,
        // -1), leaving six hollow.
        static constexpr float3 corners[8] = {{-1, 1, 1},  {1, 1, 1},  {-1, 1, -1},  {1, 1, -1},
                                              {-1, -1, 1}, {1, -1, 1}, {-1, -1, -1}, {1, -1, -1}};
        const int32_t value = _presenter->TransparencyValue.Value();
        for (int bit = 0; bit < 8; ++bit) DrawTransparency((value & (1 << bit)) != 0, corners[bit]);
    }
}

}  // namespace Voxels::DatabaseEditor
