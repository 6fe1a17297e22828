// The block database editor: a canvas of controls (the block list, identity and look fields, three
// mutually exclusive sub-editors for corner transparency, side textures and mesh shapes, a texture
// atlas picker, the preview arrangements) beside a small voxel world that shows the edited block with
// an orbiting camera.
//
// The presenter holds the editor's state as observable values, the model applies their changes to the
// selected block, the behaviour binds the canvas's controls (found by path under the canvas) to the
// values, owns the preview world and keeps the list: it reads "/blocks_database.json" of the
// application data folder when it starts (without the file, or when the file cannot be read, the
// scene's own blocks are edited; a broken file is reported and kept as "blocks_database.json.broken"
// when the list is written) and writes it when the application quits. Main thread only, except the
// preview world's meshing workers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "voxels/Block.hpp"
#include "voxels/BlockCache.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/tools/EditorControls.hpp"

namespace Platform {
class Transform;
}

namespace Voxels {
class VoxelWorld;
class VoxelRenderingQueue;
class VoxelWorldRenderer;
class ChunksRenderer;
}  // namespace Voxels

namespace Voxels::DatabaseEditor {

class DatabaseEditorPresenter {
public:
    MutableProperty<std::string> Id;
    MutableProperty<uint8_t> Luminocity;
    MutableProperty<int32_t> MeshType;
    MutableProperty<int32_t> Layer;
    MutableProperty<bool> Add;
    MutableProperty<bool> Remove;
    MutableProperty<int32_t> Selected;
    MutableProperty<std::vector<Block>> List;
    MutableProperty<bool> Transparency;
    MutableProperty<int32_t> TransparencyValue;
    MutableProperty<int32_t> Scene;
    MutableProperty<bool> Texture;
    MutableProperty<int32_t> TextureSide;
    MutableProperty<uint8_t> TextureValue;
    MutableProperty<std::vector<int32_t>> Textures;
    MutableProperty<bool> Mesh;
    MutableProperty<std::vector<std::shared_ptr<IMeshVoxelPrefab>>> Meshes;
    MutableProperty<int32_t> MeshSelected;

    // The block at Selected, or null outside the list.
    Block* GetSelected();
};

class DatabaseEditorModel {
public:
    explicit DatabaseEditorModel(DatabaseEditorPresenter& presenter) : _presenter(presenter) {}

    void OnIdChanged(const std::string& text);
    void OnMeshTypeChanged(const int32_t& value);
    void OnLayerChanged(const int32_t& value);
    void OnLuminocityChanged(const uint8_t& value);
    void OnTransparencyValueChanged(const int32_t& value);
    void OnTextureValueChanged(const uint8_t& value);
    void OnMeshSelected(const int32_t& index);
    void OnAdd(const bool& value);
    void OnRemove(const bool& value);
    void OnSelected(const int32_t& index);
    void OnTemplateBlock();

private:
    DatabaseEditorPresenter& _presenter;
};

class DatabaseEditorBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DatabaseEditorBehaviour"; }

    DatabaseEditorBehaviour();
    ~DatabaseEditorBehaviour() override;

    // Scene settings.
    std::shared_ptr<BlocksDatabase> _database = std::make_shared<BlocksDatabase>();
    Platform::Weak<Platform::Transform> _canvasTransform;
    Platform::Weak<ListElementBehaviour> _listItemPrefab;
    Platform::Weak<ListElementBehaviour> _meshListItemPrefab;
    std::vector<int3> _scene;
    int32_t ChunkLength = 16;
    int32_t ChunkHeight = 16;
    int32_t ChunkWidth = 16;
    int32_t MeshingWorkers = 2;
    // The scene's own blocks: edited when there is no readable block list file.
    std::vector<Block> Blocks;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

    void Load();
    void Save();

    // Behaviour handlers.
    void OnSceneChanged(const int32_t& sceneId);
    void RefreshMesh();
    void OnMeshChanged(const bool& open);
    void OnTransparencyChanged(const bool& open);
    void OnTextureChanged(const bool& open);
    void OnTextureSideChanged(const int32_t& mask);
    void OnTexturesChanged(const std::vector<int32_t>& list);
    void OnTexturePick(std::optional<Platform::Vector2> point);

    DatabaseEditorPresenter& Presenter() { return *_presenter; }
    DatabaseEditorModel& Model() { return *_model; }
    VoxelWorld* World() const { return _world.get(); }
    VoxelWorldRenderer* Mesher() const { return _voxelWorldRenderer.get(); }
    bool RefreshPending() const { return _refresh; }
    const ListControl<Block>& BlockList() const { return _blocks; }
    const ListControl<std::shared_ptr<IMeshVoxelPrefab>>& MeshList() const { return _meshes; }
    // What the last load or save could not do; empty after a success.
    const std::string& LastError() const { return _lastError; }

    // The component of type T on the object at the slash-separated path under the canvas; VoxelError
    // naming the path when there is none.
    template <class T>
    T& Get(const std::string& name) const;

private:
    void SubscribeInput(const std::string& name, MutableProperty<std::string>& property);
    void SubscribeInput(const std::string& name, MutableProperty<uint8_t>& property);
    void SubscribeDropdown(const std::string& name, MutableProperty<int32_t>& property);
    void SubscribeButton(const std::string& name, std::function<void()> action);
    void SubscribeFlip(const std::string& name, MutableProperty<bool>& property);
    void SubscribeButtonGroup(const std::string& name, MutableProperty<int32_t>& property);
    void SubscribeIntInput(const std::string& name, MutableProperty<int32_t>& property);
    TexturePickerBehaviour& GetTexturePicker() const;
    void ShowPanel(const std::string& name, bool shown);
    void Place(int3 position, uint8_t blockId, bool forced);
    void Frame();

    // The handlers bound as listeners, kept as long as the properties that call them.
    std::vector<std::shared_ptr<void>> _holders;
    std::unique_ptr<DatabaseEditorPresenter> _presenter;
    std::unique_ptr<DatabaseEditorModel> _model;
    ListControl<Block> _blocks;
    ListControl<std::shared_ptr<IMeshVoxelPrefab>> _meshes;
    std::vector<BlockCache> _buffer;
    // Every preview variant stays alive while meshing jobs may still point at its geometry.
    std::deque<BlockCache> _shown;
    const BlockCache* _preview = nullptr;
    bool _refresh = false;
    bool _started = false;
    bool _loadFailed = false;
    // The list as read or last written.
    std::vector<Block> _loaded;
    std::shared_ptr<Pallete> _pallete;
    std::shared_ptr<VoxelRenderingQueue> _renderingQueue;
    std::unique_ptr<VoxelWorld> _world;
    std::unique_ptr<ChunksRenderer> _chunksRenderer;
    std::unique_ptr<VoxelWorldRenderer> _voxelWorldRenderer;
    std::string _lastError;
};

}  // namespace Voxels::DatabaseEditor
