/*
 * Draws wireframe debug shapes in the world: circles for the player and spawners, cubes for
 * prefabs and boxes for the camera's bounds. The constructor sets up two queries that the query
 * methods reuse, while DrawGizmos draws the player's circle alone. The gizmo colour is shared
 * state that stays until it is set again.
 */
#include "debug/gizmos/GizmoFeature.hpp"

#include "foundation/drawing/Drawlet.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "platform/render/Gizmos.hpp"

namespace Ecs::Game {

namespace Gizmos = Platform::Render::Gizmos;
using Platform::Color;
using Platform::Vector3;

namespace {
constexpr float PlayerRadius = 6.0f;
constexpr float FootprintMargin = 5.0f;
constexpr Color Green{0, 1, 0, 1};

void Circle(Vector3 center, float radius) {
    // The angles run from 0 to two pi, a full turn.
    Tolvar::Extensions::Graffen::Drawlet::Circle(center, radius, 0.0f, 6.2831855f, 40);
}
}  // namespace

GizmoFeature::GizmoFeature(std::shared_ptr<Tolvar::Cameras::CameraGeometry> cameraGeometry, GameContext& game)
    : _cameraGeometry(std::move(cameraGeometry)), _game(game.World) {
    _prefabQuery.WithAll<Position, Prefab>();
    _spawnerQuery.WithAll<Position, Radius, Spawner, Shape>();
}

void GizmoFeature::DrawGizmos() {
    Gizmos::SetColor({0, 0, 0, 1});
    const Entity player = GameExtensions::GetPlayer(_game);
    if (player.IsNull()) return;
    Gizmos::SetColor(Color::White());
    Circle(_game.Get<Position>(player).Vector, PlayerRadius);
}

void GizmoFeature::DrawPrefab(Vector3 position) {
    Gizmos::SetColor(Green);
    Gizmos::DrawWireCube(position, Vector3::One());
}

void GizmoFeature::DrawSpawner(Vector3 position, float radius) {
    Gizmos::SetColor(Green);
    Circle(position, radius);
}

void GizmoFeature::DrawCameraFrustumIntersection() {
    const Platform::Bounds box = _cameraGeometry->GetBounds();
    const Vector3 size = box.extents * 2.0f;
    // No colour is set here, so both boxes take the one used last. Extents are half sizes: 4 gives
    // an edge of 8, and the outer box has 13, which is 2.5 more on each side.
    Gizmos::DrawWireCube(box.center, size);
    Gizmos::DrawWireCube(box.center, size + Vector3{FootprintMargin, FootprintMargin, FootprintMargin});
}

void GizmoFeature::DrawPrefabQuery(World& world) {
    world.ForEach<Position>(_prefabQuery, [this](Position& position) { DrawPrefab(position.Vector); });
}

void GizmoFeature::DrawSpawnerQuery(World& world) {
    world.ForEach<Position, Radius>(
        _spawnerQuery, [this](Position& position, Radius& radius) { DrawSpawner(position.Vector, radius.Value); });
}

void RegisterGizmoFeature(Platform::Di::ContainerBuilder& builder) {
    builder.RegisterEntryPoint<GizmoFeature>([](Platform::Di::Resolver& r) {
        // The feature keeps only a reference to the context's world, so the context must outlive
        // it.
        return std::make_shared<GizmoFeature>(r.Resolve<Tolvar::Cameras::CameraGeometry>(), *r.Resolve<GameContext>());
    });
}

}  // namespace Ecs::Game
