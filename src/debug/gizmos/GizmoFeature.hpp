// The developer drawings of the game world as gizmos: a marker per entity made from an object template,
// a circle per spawner area, a circle of radius 6 around the player and the footprint of the camera's
// view on the ground. Its initialize step is empty: the drawings run only when a gizmo pass calls them.
#pragma once

#include <memory>

#include "app/camera/CameraConversion.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContext.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

class GizmoFeature final : public Platform::Di::IInitializable {
public:
    GizmoFeature(std::shared_ptr<Tolvar::Cameras::CameraGeometry> cameraGeometry, GameContext& game);
    void Initialize() override {}

    void DrawGizmos();
    void DrawPrefab(Platform::Vector3 position);
    void DrawSpawner(Platform::Vector3 position, float radius);
    void DrawCameraFrustumIntersection();
    void DrawPrefabQuery(World& world);
    void DrawSpawnerQuery(World& world);

private:
    std::shared_ptr<Tolvar::Cameras::CameraGeometry> _cameraGeometry;
    World& _game;
    QueryDescription _prefabQuery;
    QueryDescription _spawnerQuery;
};

// The feature as a singleton of the game scope under the initialize entry point.
void RegisterGizmoFeature(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game
