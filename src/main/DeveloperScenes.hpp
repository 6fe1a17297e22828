#pragma once
// The developer scenes of the voxel tools (the level constructor, the block database editor, the chunk
// generators): entries of data/scenes.json like the game's, started by name with `--scene`. Their
// content scene carries a "DeveloperSceneInstaller" object instead of the game's installer: its scope
// only takes the splash screen away once the scene is there, since no game scope will.

#include <string>

#include "app/scenes/ScenesDatabase.hpp"
#include "main/SceneInstallers.hpp"

namespace Tolvar::Composition {

class DeveloperSceneScope : public WatchedSceneScope {
public:
    DeveloperSceneScope() : WatchedSceneScope(SceneScopeKind::Developer) {}
    std::string TypeName() const override { return "DeveloperSceneInstaller"; }

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

// Makes the entry whose content scene is `scene` the one loaded at start (and no other); StartError
// naming the scenes there are when none is.
void SelectFirstScene(Ecs::Scenes::ScenesDatabaseAsset& scenes, const std::string& scene);

}  // namespace Tolvar::Composition
