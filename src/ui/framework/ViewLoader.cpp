/*
 * Starts an asset instantiation, waits for it and takes the panel's view from the resulting
 * object. Load fills the handle, the weak instance and the view pointer; Rearrange works on that
 * view, and Dispose gives the same instance and handle back to the asset system.
 */
#include "ui/framework/ViewLoader.hpp"

#include <exception>

#include "foundation/extensions/ArrayExtensions.hpp"

namespace Tolvar::Quendle {

Platform::Task<> BasicViewLoader::Load(Platform::Transform& parent) {
    if (_state != ELoaderState::Undefined) co_return;
    // Set before the first suspension, so a second Load during the wait returns at the check
    // above.
    _state = ELoaderState::Loading;
    Platform::Weak<Platform::GameObject> made;
    std::exception_ptr failure;
    try {
        _handle = _assets->InstantiateAsync(_reference, &parent);
        made = co_await _handle.Wait();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A failed load leaves nothing behind and can be tried again.
        _assets->Release(_handle);
        _handle = {};
        _state = ELoaderState::Undefined;
        std::rethrow_exception(failure);
    }
    _instance = made;
    Platform::GameObject* object = made.Get();
    _view = object != nullptr ? object->GetComponent<IPanelView>() : nullptr;
    _state = ELoaderState::Complete;
}

void BasicViewLoader::Rearrange(int index) {
    auto* component = dynamic_cast<Platform::Component*>(_view);
    if (component == nullptr || component->IsDestroyed())
        throw Extensions::NullReferenceException("Object reference not set to an instance of an object.");
    component->GetTransform().SetSiblingIndex(index);
}

void BasicViewLoader::Dispose() {
    // The view pointer cleared below makes a second Dispose stop here.
    if (_view == nullptr || !_handle.IsValid()) return;
    if (Platform::GameObject* object = _instance.Get()) _assets->ReleaseInstance(*object);
    _assets->Release(_handle);
    _instance = {};
    _view = nullptr;
}

}  // namespace Tolvar::Quendle
