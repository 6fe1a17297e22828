/*
 * Starts a reference's load on first request, answers later requests from the held handle, and
 * forgets it on release.
 */
#include "platform/assets/AssetReference.hpp"

namespace Platform::Assets {

AsyncOperationHandle<std::shared_ptr<const DataAsset>> AssetReference::LoadAssetAsync(AssetSystem& assets) {
    if (!_handle.IsValid()) _handle = assets.LoadAssetAsync(_address);
    return _handle;
}

void AssetReference::ReleaseAsset(AssetSystem& assets) {
    assets.Release(_handle);
    _handle = {};
}

}  // namespace Platform::Assets
