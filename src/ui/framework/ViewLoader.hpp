// Loads one panel's view asynchronously, from a view document by asset address, as a child of the
// window's root, and releases it again.
//
// States: Undefined -> Loading (at Load) -> Complete (the instance exists and its view was taken). A load
// that fails goes back to Undefined, so the next open of the window tries again; the failure reaches the
// awaiter of Load. Load on a loader that is Loading or Complete completes at once and changes nothing.
// Dispose destroys the loaded instance and forgets the view; the state stays Complete, so nothing is
// loaded again. Main thread only.
#pragma once

#include <string>

#include "platform/assets/AssetSystem.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/Panels.hpp"

namespace Tolvar::Quendle {

class BasicViewLoader : public IViewLoader, public Platform::Di::IDisposable {
public:
    // `assets` must outlive the loader.
    BasicViewLoader(Platform::Assets::AssetSystem& assets, std::string reference)
        : _assets(&assets), _reference(std::move(reference)) {}
    ~BasicViewLoader() override = default;

    IPanelView* View() const override { return _view; }
    ELoaderState State() const override { return _state; }
    const std::string& Reference() const { return _reference; }
    // The loaded view's object, or nullptr.
    Platform::GameObject* Instance() const { return _instance.Get(); }

    Platform::Task<> Load(Platform::Transform& parent) override;
    // Fails with NullReferenceException before the view is loaded or when the view is no scene object.
    void Rearrange(int index) override;
    void Dispose() override;

private:
    Platform::Assets::AssetSystem* _assets;
    std::string _reference;
    IPanelView* _view = nullptr;
    ELoaderState _state = ELoaderState::Undefined;
    Platform::Weak<Platform::GameObject> _instance;
    Platform::Assets::AsyncOperationHandle<Platform::Weak<Platform::GameObject>> _handle;
};

// The loader of panel type T's view: one registration per panel type, each with its own reference.
template <class T>
class ViewLoader final : public BasicViewLoader {
public:
    using BasicViewLoader::BasicViewLoader;
};

}  // namespace Tolvar::Quendle
