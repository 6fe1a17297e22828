// An authored reference to a data asset by address, with its own load state: `IsDone` is true for a
// reference that was never loaded (as the engine's references answer), then follows its load. A second
// load while one is held returns the same handle.
#pragma once

#include <string>

#include "platform/assets/AssetSystem.hpp"

namespace Platform::Assets {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string address) : _address(std::move(address)) {}

    const std::string& GetAddress() const { return _address; }
    // An address is set.
    bool RuntimeKeyIsValid() const { return !_address.empty(); }
    AsyncOperationHandle<std::shared_ptr<const DataAsset>> LoadAssetAsync(AssetSystem& assets);
    // True when never loaded, else whether the load finished (succeeded or failed).
    bool IsDone() const { return !_handle.IsValid() || _handle.IsDone(); }
    // A load was started and not released.
    bool IsValid() const { return _handle.IsValid(); }
    const AsyncOperationHandle<std::shared_ptr<const DataAsset>>& GetOperationHandle() const { return _handle; }
    void ReleaseAsset(AssetSystem& assets);

private:
    std::string _address;
    AsyncOperationHandle<std::shared_ptr<const DataAsset>> _handle;
};

}  // namespace Platform::Assets
