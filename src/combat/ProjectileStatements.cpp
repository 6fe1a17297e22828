/*
 * Carries out the authored projectile statements for a combat request. The creating ones read the
 * request's components from its own world and record a new entity in the command buffer, where
 * builders, damage area, power and enhances add to it before playback. The others act at once on
 * the camera, particles, sound or the request's current target. Jolts run in two stages: the
 * per-request Execute queues one in a list kept by the game scope, and the static Execute moves
 * the targets each frame until their time is up. Statements that need the current target rely on
 * CombatResources::Targets holding an entry for the request.
 */
#include "combat/ProjectileStatements.hpp"

#include <cmath>

#include "app/ecs/Parent.hpp"
#include "app/game/GameState.hpp"
#include "audio/SoundContext.hpp"
#include "combat/CombatBehaviours.hpp"
#include "combat/CombatContext.hpp"
#include "combat/DamagePowers.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Combat {

namespace {

using Platform::Vector3;

// An entity carries only the id of its world, so the world is looked up on each use. A world that
// no longer exists throws here, before anything is read from it.
World& WorldOf(Entity entity) {
    World* world = World::Get(entity.WorldId);
    if (!world) throw MissingComponentException("The world of " + entity.ToString() + " is gone");
    return *world;
}

// The request is the key, not the target. A request without an entry throws, so its target must be
// stored before a jolt or punch statement runs.
const MultiplierEntityReference& CurrentTarget(Entity request) {
    auto found = CombatResources::Targets().find(request);
    if (found == CombatResources::Targets().end())
        throw Platform::KeyNotFoundException("The given key '" + request.ToString() +
                                             "' was not present in the dictionary.");
    return found->second;
}

// Without a current sound context the sound is dropped silently.
void Play(const SoundEventId& id) {
    if (Ecs::Sounds::SoundContext* sound = Ecs::Sounds::SoundContext::Current()) sound->Play(id);
}

// Builds the shape once directly and once through the buffer, so both ways of creating it have run
// before play needs them. Target goes on as a separate last step because the statements treat it
// as optional. Both entities are destroyed again, so none stays behind. Playback also runs
// whatever the buffer already held, so pass one with no pending commands.
template <class... Ts>
void PrewarmShape(World& world, CommandBuffer& buffer) {
    const Entity direct = world.Create(Ts()...);
    world.Add(direct, Target{});
    world.Destroy(direct);
    const Entity buffered = buffer.Create();
    (buffer.Add(buffered, Ts()), ...);
    buffer.Add(buffered, Target{});
    buffer.Destroy(buffered);
    buffer.Playback(world);
}

}  // namespace

// ---------------------------------------------------------------- creating statements

Entity CreatePrefabStatement::Execute(CommandBuffer& buffer, Entity request) {
    World& combat = WorldOf(request);
    // The request must carry these four components; only Target, further down, is optional. They
    // are copied into locals before anything is recorded.
    const ProjectileId id = combat.Get<ProjectileId>(request);
    const Parent parent = combat.Get<Parent>(request);
    const Game::Position position = combat.Get<Game::Position>(request);
    const Game::Normal normal = combat.Get<Game::Normal>(request);
    const Entity projectile = buffer.Create();
    buffer.Add(projectile, id);
    buffer.Add(projectile, parent);
    buffer.Add(projectile, position);
    buffer.Add(projectile, normal);
    buffer.Add(projectile, Game::Prefab(Prefab));
    // Builders run in authored order after the base components. The projectile is still only a
    // buffer entity here, so a builder must add to it through the buffer and not through a world.
    for (const auto& builder : Builders) builder->Build(buffer, request, projectile);
    if (const Target* target = combat.TryGet<Target>(request)) buffer.Add(projectile, *target);
    return projectile;
}

bool CreatePrefabStatement::Check(World& combat, Entity request) {
    for (const auto& condition : Conditions)
        if (!condition->Check(combat, request)) return false;
    return true;
}

void CreatePrefabStatement::Prewarm(World& world, CommandBuffer& commandBuffer) {
    // This list mirrors what Execute adds. A component added there must be added here too, or the
    // prewarmed shape is no longer the one used in play.
    PrewarmShape<ProjectileId, Parent, Game::Position, Game::Normal, Game::Prefab>(world, commandBuffer);
}

Entity CreateProjectileStatement::Execute(CommandBuffer& buffer, Entity request) {
    World& combat = WorldOf(request);
    const Parent parent = combat.Get<Parent>(request);
    const Game::Position position = combat.Get<Game::Position>(request);
    const Game::Normal normal = combat.Get<Game::Normal>(request);
    const Entity made = buffer.Create();
    // The id comes from the statement's own field, not from the request, so a request of one
    // projectile can start a different one.
    buffer.Add(made, ProjectileId);
    buffer.Add(made, ECombatEffectType::Projectile);
    buffer.Add(made, parent);
    buffer.Add(made, position);
    buffer.Add(made, normal);
    if (const Target* target = combat.TryGet<Target>(request)) buffer.Add(made, *target);
    return made;
}

Entity DealDamageStatement::Execute(CommandBuffer& buffer, Entity request) {
    World& combat = WorldOf(request);
    const ProjectileId id = combat.Get<ProjectileId>(request);
    const Parent parent = combat.Get<Parent>(request);
    const Game::Position position = combat.Get<Game::Position>(request);
    const Game::Normal normal = combat.Get<Game::Normal>(request);
    const Entity damage = buffer.Create();
    buffer.Add(damage, id);
    buffer.Add(damage, ECombatEffectType::Damage);
    // The area type and the empty curve are recorded before area, power and enhances run, so those
    // find the full base shape already in the buffer.
    buffer.Add(damage, EAreaType::Target);
    buffer.Add(damage, parent);
    buffer.Add(damage, Game::AnimationCurveHandle{});
    buffer.Add(damage, position);
    buffer.Add(damage, normal);
    // Area and power may be left unset, in which case their step is skipped. Enhances come last,
    // after the power has been recorded.
    if (_area) _area->Build(buffer, request, damage);
    if (_power) _power->Calculate(buffer, request, damage);
    for (const auto& enhance : _enhances) enhance->Enhance(buffer, request, damage);
    return damage;
}

void DealDamageStatement::Prewarm(World& world, CommandBuffer& commandBuffer) {
    // The same seven components that Execute records before area, power and enhances.
    PrewarmShape<ProjectileId, ECombatEffectType, EAreaType, Parent, Game::AnimationCurveHandle, Game::Position,
                 Game::Normal>(world, commandBuffer);
}

// ---------------------------------------------------------------- statements that act at once

Platform::Vector2 CreateImpact::ForceRange(Vector3 n) const {
    // The signs do not matter, and a tie goes to the vertical range. A normal of (0.8, 0, 0.6)
    // picks the horizontal one, by default 0.025 to 0.05.
    return std::abs(n.x) > std::abs(n.z) ? _horizontalForce : _verticalForce;
}

Entity CreateImpact::Execute(CommandBuffer&, Entity request) {
    World& combat = WorldOf(request);
    const Vector3 p = combat.Get<Game::Position>(request).Vector;
    const Vector3 n = combat.Get<Game::Normal>(request).Vector;
    const Platform::Vector2 range = ForceRange(n);
    // Drawn before the camera check, so the shared random sequence advances even when there is no
    // camera to shake.
    const float force = Platform::Random::Shared().Range(range.x, range.y);
    // One source shakes for every impact: the rig on the main camera.
    Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
    if (camera == nullptr) return Entity::Null;
    if (auto* rig = camera->GetGameObject().GetComponent<Platform::Render::CameraRig>())
        rig->GenerateImpulse(p + Vector3::Up(), Vector3{n.x * force, 0.0f, n.z * force});
    return Entity::Null;
}

namespace {
// Wrapped in its own type so that the game scope can keep the list by type.
struct Jolts {
    std::vector<CreateJolt::Target> Running;
};
}  // namespace

std::vector<CreateJolt::Target>& CreateJolt::Targets() { return Game::GameState::Of<Jolts>().Running; }

Entity CreateJolt::Execute(CommandBuffer&, Entity request) {
    const Vector3 n = WorldOf(request).Get<Game::Normal>(request).Vector;
    const MultiplierEntityReference& t = CurrentTarget(request);
    const float power = Platform::Random::Shared().Range(MinimalPower, MaximumPower);
    // A jolt without a length of time would divide by zero every frame: there is none.
    if (Duration <= 0.0f) return Entity::Null;
    // Nothing is merged: a second hit on the same target adds a second entry, and their pushes add
    // up. Start time is real time, the same clock the static Execute compares against.
    Targets().push_back(
        {t.Reference.Entity, CombatDependencies::RequireTime().RealtimeSinceStartup(), n, power, Duration});
    return Entity::Null;
}

void CreateJolt::Execute() {
    std::vector<Target>& targets = Targets();
    if (targets.empty()) return;
    Tolvar::ITime& time = CombatDependencies::RequireTime();
    const float now = time.RealtimeSinceStartup();
    const float delta = time.Delta();
    // Walks from the back so that erasing an entry does not shift one that is still to be visited.
    for (std::size_t i = targets.size(); i > 0;) {
        --i;
        Target& jolt = targets[i];
        // The share of the duration that has passed: started at 10.0 with duration 0.5, at 10.2 it
        // is 0.4.
        const float k = (now - jolt.Timestamp) / jolt.Duration;
        // World and entity are checked again each frame, since either may have gone since the hit.
        // A missing Position ends the jolt just as running out of time does.
        World* world = World::Get(jolt.Reference.WorldId);
        Game::Position* position =
            world && world->IsAlive(jolt.Reference) ? world->TryGet<Game::Position>(jolt.Reference) : nullptr;
        if (position == nullptr || k > 1.0f) {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The push fades linearly. At k = 0.4 with power 5 and a delta of 0.02, the step is 0.6 ×
        // 5 × 0.02 = 0.06 units along the normal.
        const Vector3 to = position->Vector + jolt.Normal * ((1.0f - k) * (jolt.Power * delta));
        // A hit agent slides along the walkable ground, never off it: knocked past the ground's edge (the
        // shaman against his camp's border) it would stand where the player cannot follow to strike.
        Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
        Platform::Nav::NavMeshHit ground;
        Vector3 slid;
        // Sliding needs walkable ground within 1 unit of the current position. Without a mesh, or
        // when either call fails, the target takes the full step unconstrained.
        if (mesh && mesh->SamplePosition(position->Vector, ground, 1.0f) &&
            mesh->MoveAlongSurface(position->Vector, to, slid))
            position->Vector = {slid.x, to.y, slid.z};
        else
            position->Vector = to;
    }
}

Entity CreateParticles::Execute(CommandBuffer&, Entity request) {
    World& combat = WorldOf(request);
    Execute(combat.Get<Game::Position>(request).Vector, combat.Get<Game::Normal>(request).Vector);
    return Entity::Null;
}

void CreateParticles::Execute(Vector3 sourcePosition, Vector3 normal) {
    Game::ParticlesContext* particles = Game::ParticlesContext::Instance();
    if (particles == nullptr) return;
    Platform::Render::ParticleSystem& system = particles->GetSystem(_particleType);
    // The offset follows the original normal even when the emission is inverted. With the
    // defaults, a hit at (0, 1, 0) with normal (1, 0, 0) emits from (0.8, 1.5, 0).
    const Vector3 at = sourcePosition + normal * _offsetForward + Vector3::Up() * _offsetUp;
    // Turned before emitting, so this burst leaves in the new direction.
    system.GetGameObject().GetTransform().LookAlong(_invertNormal ? normal * -1.0f : normal);
    system.Emit(Platform::Random::Shared().Range(_particlesCountRandom.x, _particlesCountRandom.y), at);
}

Entity PlaySoundStatement::Execute(CommandBuffer&, Entity) {
    Play(_id);
    return Entity::Null;
}

Entity PunchRootStatement::Execute(CommandBuffer&, Entity request) {
    const MultiplierEntityReference& t = CurrentTarget(request);
    World& game = WorldOf(t.Reference.Entity);
    Game::AArchBehaviour& behaviour = Game::GameResources::GetArchBehaviour(game, t.Reference.Entity);
    Platform::Transform& root = behaviour.GetGameObject().GetTransform();
    // The model is the root's first child; a root without children has nothing to punch.
    if (root.GetChildCount() == 0) return Entity::Null;
    Platform::Transform* model = &root.GetChild(0);
    Platform::Tweening::TweenRunner* tweens = Platform::Tweening::TweenRunner::Current();
    if (tweens == nullptr) return Entity::Null;
    // The tween goes on after this call and the model may be destroyed meanwhile. Through the weak
    // handle the getter then gives zero angles and the setter does nothing.
    const auto weak = Platform::Weak<Platform::Transform>::From(model);
    tweens->Punch(
        [weak] {
            const Platform::Transform* m = weak.Get();
            return m ? m->GetLocalEulerAngles() : Vector3{};
        },
        [weak](Vector3 euler) {
            if (Platform::Transform* m = weak.Get()) m->SetLocalEulerAngles(euler);
        },
        Vector3{_power, 0.0f, _power}, _duration, 10.0f, true, 0.0f);
    return Entity::Null;
}

// ---------------------------------------------------------------- builders and condition

void AttachToBodyProjectileBuilder::Build(CommandBuffer& buffer, Entity request, Entity projectile) {
    World& combat = WorldOf(request);
    const EntityReference target = combat.Get<Target>(request).Reference;
    World& game = WorldOf(target.Entity);
    Game::AArchBehaviour& behaviour = Game::GameResources::GetArchBehaviour(game, target.Entity);
    auto* pincushion = behaviour.GetGameObject().GetComponentInChildren<PincushionBehaviour>(true);
    if (pincushion == nullptr) return;
    BboxColliderBehaviour* box = pincushion->FindCollider(combat.Get<Game::Position>(request).Vector);
    if (box == nullptr) return;
    buffer.Add(projectile, CombatResources::BboxColliders().Add({Platform::Weak<BboxColliderBehaviour>::From(box)}));
}

// Sounds while the projectile is being recorded, before the buffer is played back.
void PlaySoundProjectileBuilder::Build(CommandBuffer&, Entity, Entity) { Play(_id); }

// Depends only on the visual settings; neither the world nor the request affects the answer.
bool CheckVisualSettingsCondition::Check(World&, Entity) {
    return CombatResources::VisualEffects()->IsEnabled(std::span<const EVisualEffectsSettings>(_enabled));
}

}  // namespace Ecs::Combat
