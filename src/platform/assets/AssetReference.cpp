#include "platform/assets/AssetReference.hpp"

namespace Platform::Assets {

AsyncOperationHandle<std::shared_ptr<const DataAsset>> AssetReference::LoadAssetAsync(AssetSystem& assets) {
    if (!handle_.IsValid()) handle_ = assets.LoadAssetAsync(address_);
    return handle_;
}

void AssetReference::ReleaseAsset(AssetSystem& assets) {
    assets.Release(handle_);
    handle_ = {};
}

}  // namespace Platform::Assets
