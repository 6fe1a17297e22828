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
    explicit AssetReference(std::string address) : address_(std::move(address)) {}

    const std::string& GetAddress() const { return address_; }
    // An address is set.
    bool RuntimeKeyIsValid() const { return !address_.empty(); }
    AsyncOperationHandle<std::shared_ptr<const DataAsset>> LoadAssetAsync(AssetSystem& assets);
    // True when never loaded, else whether the load finished (succeeded or failed).
    bool IsDone() const { return !handle_.IsValid() || handle_.IsDone(); }
    // A load was started and not released.
    bool IsValid() const { return handle_.IsValid(); }
    const AsyncOperationHandle<std::shared_ptr<const DataAsset>>& GetOperationHandle() const { return handle_; }
    void ReleaseAsset(AssetSystem& assets);

private:
    std::string address_;
    AsyncOperationHandle<std::shared_ptr<const DataAsset>> handle_;
};

}  // namespace Platform::Assets
