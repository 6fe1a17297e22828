/*
 * Runs scene loads, template instantiations and data loads as queued steps that Tick advances, so
 * a caller gets a handle at once and the outcome later. A starting call makes a shared state
 * through Start and queues a Pending whose step does the work. A step finishes by calling Succeed,
 * or throws, which Tick turns into a failed state. Finished scenes and instances are also recorded
 * by id, so that ReleaseInstance, ReleaseState and OnSceneUnloaded can get from an object to its
 * handle and back. The maps and the live list hold weak pointers and keep no operation alive.
 */
#include "platform/assets/AssetSystem.hpp"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

namespace Platform::Assets {

// One queued operation. It owns the state until the step reports finished, so an operation still
// completes when the caller has dropped its handle.
struct AssetSystem::Pending {
    std::shared_ptr<Detail::OperationState> state;
    int priority = 0;
    // Returns true when the operation is finished (succeeded or failed).
    std::function<bool()> step;
};

nlohmann::json DataAsset::ParseJson() const {
    try {
        return nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
        throw AssetError("'" + address + "' is not valid JSON: " + e.what());
    }
}

// The scene manager and the registry are kept by reference and must outlive this object.
// Subscribing comes in the body, when the members the callback uses are already built.
AssetSystem::AssetSystem(AssetCatalog catalog, Files::ResourceStore store, SceneManager& scenes,
                         const ComponentRegistry& registry)
    : _catalog(std::move(catalog)),
      _store(std::move(store)),
      _scenes(scenes),
      _registry(registry),
      _templates(registry) {
    _unloadToken = _scenes.SubscribeSceneUnloaded([this](Scene& scene) { OnSceneUnloaded(scene); });
}

// Both callbacks capture this, so they are detached before the members go away.
AssetSystem::~AssetSystem() {
    _ticking.Reset();
    _scenes.UnsubscribeSceneUnloaded(_unloadToken);
}

void AssetSystem::BindToLoop(PlayerLoop& loop) {
    _ticking = loop.Add(LoopPhase::Update, "Assets.Tick", [this] { Tick(); });
}

// Makes the state shared by the caller's handle and the queued step, and passes it back through
// `state`. Entries whose operation no longer exists are pruned here, which keeps the live list
// from growing with every call.
template <class T>
AsyncOperationHandle<T> AssetSystem::Start(const std::string& address, std::shared_ptr<Detail::TypedState<T>>& state) {
    state = std::make_shared<Detail::TypedState<T>>();
    state->address = address;
    std::erase_if(_live, [](const auto& w) { return w.expired(); });
    _live.push_back(state);
    return AsyncOperationHandle<T>(state);
}

namespace {
template <class T>
void Succeed(Detail::TypedState<T>& s, T value) {
    s.result = std::move(value);
    s.status = AsyncOperationStatus::Succeeded;
    s.percentComplete = 1;
    s.done = true;
}
// Progress goes to 1 on failure too, so code that waits on progress or on the done flag ends
// either way. The result stays empty and GetResult throws this text.
void Fail(Detail::OperationState& s, std::string error) {
    s.error = std::move(error);
    s.status = AsyncOperationStatus::Failed;
    s.percentComplete = 1;
    s.done = true;
}
}  // namespace

// Uses up one injected failure. With a count of 2 the first call leaves 1, the second erases the
// entry, and the third returns false.
bool AssetSystem::TakeFailure(const std::string& address) {
    auto it = _failures.find(address);
    if (it == _failures.end() || it->second <= 0) return false;
    if (--it->second == 0) _failures.erase(it);
    return true;
}

// The kind is checked before the file is touched, so asking for a data address as a scene fails
// without a read. Each failure leaves as an AssetError that names the address.
std::vector<std::uint8_t> AssetSystem::ReadFile(const std::string& address, AssetKind expected) const {
    auto entry = _catalog.Find(address);
    if (!entry) throw AssetError("Unknown address '" + address + "'.");
    if (entry->kind != expected) throw AssetError("'" + address + "' is not an asset of the requested kind.");
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = _store.Load(entry->path);
    } catch (const std::exception& e) {
        throw AssetError("'" + address + "': " + e.what());
    }
    if (!bytes) throw AssetError("'" + address + "': missing file '" + entry->path + "'.");
    return std::move(*bytes);
}

// The work is split over two Ticks: stage 0 reads and parses, stage 1 builds. Errors, a false
// `activateOnLoad` included, are thrown inside the step and so reach the caller through the
// handle, not from this call.
AsyncOperationHandle<SceneInstance> AssetSystem::LoadSceneAsync(const std::string& address, LoadSceneMode mode,
                                                                bool activateOnLoad, int priority) {
    std::shared_ptr<Detail::TypedState<SceneInstance>> state;
    auto handle = Start(address, state);
    // The document and the stage live behind shared pointers because they must survive from one
    // Tick to the next, and a copy of the step has to see the same progress.
    auto document = std::make_shared<nlohmann::json>();
    auto stage = std::make_shared<int>(0);
    std::weak_ptr<Detail::TypedState<SceneInstance>> weak = state;
    auto step = [this, weak, address, mode, activateOnLoad, document, stage]() -> bool {
        auto s = weak.lock();
        // A release while the load is queued cancels it: the step reports finished without
        // building anything.
        if (!s || s->released) return true;
        if (*stage == 0) {
            if (!activateOnLoad) throw AssetError("Loading a scene without activating it is not supported.");
            if (TakeFailure(address)) throw AssetError("Injected failure loading '" + address + "'.");
            DataAsset file{address, ReadFile(address, AssetKind::Scene)};
            *document = file.ParseJson();
            DocumentReader::CheckHeader(*document, "vv-scene", address);
            // Templates are read in this stage so that the build on the next Tick finds them in
            // the library.
            EnsureNestedTemplates(*document);
            s->percentComplete = 0.5f;
            *stage = 1;
            return false;
        }
        const std::string name = document->value("name", address);
        auto scene = _scenes.CreateScene(name, address);
        // A scene whose build throws is unloaded before the error goes on to Tick, so a failed
        // load leaves no partial scene.
        try {
            DocumentReader(_scenes, _registry, &_templates).LoadScene(*document, address, *scene);
        } catch (...) {
            _scenes.UnloadScene(*scene);
            throw;
        }
        // The other scenes go only after the new one is built and active, so a failed Single load
        // keeps them. Counting down keeps the indices still to visit valid while the list shrinks.
        if (mode == LoadSceneMode::Single) {
            _scenes.SetActiveScene(*scene);
            for (int i = _scenes.GetSceneCount() - 1; i >= 0; --i)
                if (auto other = _scenes.GetSceneAt(i); other != scene) _scenes.UnloadScene(*other);
        }
        // Lets OnSceneUnloaded find this load when the scene goes away, whoever unloads it.
        _sceneHandles[scene->GetHandle()] = s;
        Succeed(*s, SceneInstance{scene});
        return true;
    };
    _pending.push_back(std::make_unique<Pending>(Pending{state, priority, step}));
    return handle;
}

AsyncOperationHandle<bool> AssetSystem::UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& load) {
    std::shared_ptr<Detail::TypedState<bool>> state;
    auto handle = Start(load._state ? load._state->address : std::string(), state);
    std::string error;
    // A handle that is empty, released, unfinished or failed only records an error here, which the
    // queued step throws on the next Tick. Otherwise the scene is unloaded within this call. The
    // local shared pointer keeps the scene alive while OnSceneUnloaded drops the result it came
    // from.
    if (!load.IsValid() || !load.IsDone() || load.GetStatus() != AsyncOperationStatus::Succeeded)
        error = "The scene handle is not a loaded scene.";
    else if (auto scene = load.GetResult().scene; scene && scene->IsLoaded())
        _scenes.UnloadScene(*scene);  // releases `load` through OnSceneUnloaded
    std::weak_ptr<Detail::TypedState<bool>> weak = state;
    _pending.push_back(std::make_unique<Pending>(Pending{state, 0, [weak, error]() -> bool {
                                                             if (auto s = weak.lock()) {
                                                                 if (!error.empty()) throw AssetError(error);
                                                                 Succeed(*s, true);
                                                             }
                                                             return true;
                                                         }}));
    return handle;
}

namespace {
// Gathers each string under a "template" key at any depth, a node's own name before those inside
// it. {"template": "a", "children": [{"template": "b"}]} gives a, b. Duplicates stay in the list,
// since EnsureTemplate returns at once for a template it already has.
void CollectTemplateNames(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (auto t = node.find("template"); t != node.end() && t->is_string()) out.push_back(t->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectTemplateNames(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectTemplateNames(value, out);
    }
}
}  // namespace

void AssetSystem::EnsureTemplate(const std::string& address) {
    if (_templates.Has(address)) return;
    DataAsset file{address, ReadFile(address, AssetKind::Template)};
    // The template is added before its nested ones are followed. If a names b and b names a, the
    // second visit to a finds it present and the recursion ends.
    _templates.Add(address, file.ParseJson());
    EnsureNestedTemplates(*_templates.FindRoot(address));
}

void AssetSystem::EnsureNestedTemplates(const nlohmann::json& document) {
    // The names are copied out in full first, so the document is not being read while the library
    // gains templates.
    std::vector<std::string> names;
    CollectTemplateNames(document, names);
    for (const auto& name : names)
        if (_catalog.Find(name)) EnsureTemplate(name);
}

AsyncOperationHandle<Weak<GameObject>> AssetSystem::InstantiateAsync(const std::string& address, Transform* parent) {
    return Instantiate(address, parent, std::nullopt);
}

AsyncOperationHandle<Weak<GameObject>> AssetSystem::InstantiateAsync(const std::string& address, const Pose& pose,
                                                                     Transform* parent) {
    return Instantiate(address, parent, pose);
}

AsyncOperationHandle<Weak<GameObject>> AssetSystem::Instantiate(const std::string& address, Transform* parent,
                                                                std::optional<Pose> pose) {
    std::shared_ptr<Detail::TypedState<Weak<GameObject>>> state;
    auto handle = Start(address, state);
    std::weak_ptr<Detail::TypedState<Weak<GameObject>>> weak = state;
    // Remembers that a parent was asked for. A null pointer at completion could otherwise mean
    // either "no parent" or "parent destroyed", and the object would become a root by mistake.
    const bool hasParent = parent != nullptr;
    Weak<Transform> parentHandle = Weak<Transform>::From(parent);
    _pending.push_back(std::make_unique<Pending>(
        Pending{state, 0, [this, weak, address, hasParent, parentHandle, pose]() -> bool {
                    auto s = weak.lock();
                    if (!s || s->released) return true;
                    if (TakeFailure(address)) throw AssetError("Injected failure instantiating '" + address + "'.");
                    Transform* p = parentHandle.Get();
                    if (hasParent && p == nullptr)
                        throw AssetError("The parent of '" + address + "' was destroyed before it arrived.");
                    EnsureTemplate(address);
                    GameObject& object = pose ? _templates.Instantiate(address, *pose, p, _scenes)
                                              : _templates.Instantiate(address, p, _scenes);
                    // The id is stored on both sides: the state leads ReleaseState to the object,
                    // and the map leads ReleaseInstance to the state.
                    s->instanceId = object.GetInstanceId();
                    _instanceHandles[object.GetInstanceId()] = s;
                    Succeed(*s, Weak<GameObject>::From(&object));
                    return true;
                }}));
    return handle;
}

bool AssetSystem::ReleaseInstance(GameObject& instance) {
    auto it = _instanceHandles.find(instance.GetInstanceId());
    if (it == _instanceHandles.end()) return false;
    auto state = it->second.lock();
    // Erasing the entry first makes ReleaseState skip its own destroy, so the object is destroyed
    // once, below. That also covers an instance whose handle was dropped and whose state is gone.
    _instanceHandles.erase(it);
    if (state) ReleaseState(*state);
    if (!instance.IsDestroyed()) instance.Destroy();
    return true;
}

// Each call reads the file again, as data assets are not cached here. A caller that copied the
// shared pointer keeps the bytes after the handle is released.
AsyncOperationHandle<std::shared_ptr<const DataAsset>> AssetSystem::LoadAssetAsync(const std::string& address) {
    std::shared_ptr<Detail::TypedState<std::shared_ptr<const DataAsset>>> state;
    auto handle = Start(address, state);
    std::weak_ptr<Detail::TypedState<std::shared_ptr<const DataAsset>>> weak = state;
    _pending.push_back(std::make_unique<Pending>(
        Pending{state, 0, [this, weak, address]() -> bool {
                    auto s = weak.lock();
                    if (!s || s->released) return true;
                    if (TakeFailure(address)) throw AssetError("Injected failure loading '" + address + "'.");
                    auto asset = std::make_shared<DataAsset>(DataAsset{address, ReadFile(address, AssetKind::Data)});
                    Succeed(*s, std::shared_ptr<const DataAsset>(std::move(asset)));
                    return true;
                }}));
    return handle;
}

void AssetSystem::ReleaseState(Detail::OperationState& state) {
    if (state.released) return;
    // Set before anything is destroyed, so a nested release of the same state returns at once.
    state.released = true;
    if (state.instanceId != 0) {
        auto it = _instanceHandles.find(state.instanceId);
        if (it != _instanceHandles.end()) {
            _instanceHandles.erase(it);
            if (auto* s = dynamic_cast<Detail::TypedState<Weak<GameObject>>*>(&state); s && s->result)
                if (GameObject* object = s->result->Get()) object->Destroy();
        }
    }
    state.DropResult();
}

void AssetSystem::OnSceneUnloaded(Scene& scene) {
    if (auto it = _sceneHandles.find(scene.GetHandle()); it != _sceneHandles.end()) {
        if (auto state = it->second.lock()) ReleaseState(*state);
        _sceneHandles.erase(it);
    }
    // Instances destroyed with the scene give their handles back too.
    for (auto it = _instanceHandles.begin(); it != _instanceHandles.end();) {
        auto state = std::dynamic_pointer_cast<Detail::TypedState<Weak<GameObject>>>(it->second.lock());
        if (!state || !state->result || !*state->result) {
            if (state) {
                // Released by hand because ReleaseState would erase this map entry and invalidate
                // the iterator.
                state->released = true;
                state->DropResult();
            }
            it = _instanceHandles.erase(it);
        } else {
            ++it;
        }
    }
}

void AssetSystem::Tick() {
    // The queue is taken out first, so operations started by a running step land in the fresh
    // queue and wait for the next Tick.
    auto work = std::move(_pending);
    _pending.clear();
    // Higher priority runs first, and equal priorities keep their starting order. A scene load at
    // 100 runs before an instantiation at 0 that was queued earlier.
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a->priority > b->priority; });
    for (auto& p : work) {
        bool finished = true;
        // An exception ends its own operation only. `finished` is still true then, so the failed
        // step is not queued again.
        try {
            finished = p->step();
        } catch (const std::exception& e) {
            Fail(*p->state, e.what());
        }
        if (!finished) _pending.push_back(std::move(p));
    }
}

// An operation that has ended and whose handles are all gone is not counted, because its weak
// pointer has expired.
int AssetSystem::GetLiveHandleCount() const {
    return static_cast<int>(std::count_if(_live.begin(), _live.end(), [](const auto& w) {
        auto s = w.lock();
        return s && !s->released;
    }));
}

}  // namespace Platform::Assets
