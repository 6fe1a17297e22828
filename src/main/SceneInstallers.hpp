#pragma once
// The splash and game scopes as the scene objects that carry them: "SplashInstaller" in the first
// scene and "GameSceneInstaller" in the game scene. Each builds its scope when its scene loads (child
// of the project scope) and disposes it with its scene.

#include <memory>

#include "platform/scene/SceneScope.hpp"

namespace Tolvar::Composition {

class SplashSceneScope : public Platform::SceneScope {
public:
    std::string TypeName() const override { return "SplashInstaller"; }

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

class GameSceneScope : public Platform::SceneScope {
public:
    std::string TypeName() const override { return "GameSceneInstaller"; }

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

// Registers both for scene documents; `inert` registers stand-ins that build nothing (data checks).
void RegisterSceneInstallers(Platform::ComponentRegistry& registry, bool inert = false);

}  // namespace Tolvar::Composition
