/*
 * Turns entities whose Alive flag is cleared into loot pickups. MineResourceFeature finds spent
 * blocks and killed agents through its queries and hands their drop lists and a drop point to
 * MiningHelper, which rolls a list into a rented array and creates one entity that carries it. The
 * pickup starts with a velocity that lands it beside a nearby player, or sends it towards walkable
 * ground when the player is far away. The icon pass runs after both loot passes, so it also meets
 * the pickups they have just made. Adding Dead takes an entity out of the loot passes, so its last
 * drop happens once.
 */
#include "game/player/Mining.hpp"

#include <cmath>

#include "audio/SoundContext.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "game/player/ResourceStages.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/ResourceParticles.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

// The walkable point is searched from a probe shifted this far from the drop in a random
// direction, so drops from one spot don't all head for the same point.
constexpr float NavSampleOffset = 0.25f;
constexpr float NavSampleDistance = 2.0f;
constexpr double MinimumExperience = 0.1;
// Goes into PickUpPhysics, where the pick-up flight adds 0.2 s for each unit of it: 0.1 makes the
// flight 0.02 s longer. It is not the bag's weight.
constexpr float StartWeight = 0.1f;
// A drop this near the player (flat distance) is aimed at them.
constexpr float AimRange = 6.0f;
// How far from the player's feet it may land.
constexpr float LandingScatter = 0.75f;
// Roughly how long a landed pickup still slides on its floor (friction 0.85 a frame at 60 fps).
constexpr float SlideTime = 0.095f;

// Null when no player loop is running; MakeDead then falls back to frame 0 and a rate of 60.
const Platform::FrameTime* LoopTime() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? &loop->Time() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- MiningHelper

MiningHelper::MiningHelper(std::shared_ptr<const GameConstants> constants, World& game,
                           std::shared_ptr<const Tolvar::ITime> time, std::shared_ptr<const IGameDatabase> database)
    : _constants(std::move(constants)), _game(game), _time(std::move(time)), _database(std::move(database)) {}

void MiningHelper::CreateItems(std::span<const BlockResource> resources, Platform::Vector3 position) {
    CreateItems(resources, static_cast<int>(resources.size()), position);
}

void MiningHelper::CreateItems(std::span<const BlockResource> resources, int resourcesLength,
                               Platform::Vector3 position) {
    // Stops zero and negative lengths before the cast below, which would turn -1 into a huge size.
    // The length is then capped at the span's own size.
    if (resourcesLength < 1) return;
    const auto length = std::min(static_cast<std::size_t>(resourcesLength), resources.size());
    // The rented array has one owner at a time: this method while rolling, then the bag made by
    // CreateItem. If nothing was rolled no bag takes it, so it goes back to the pool at the end.
    std::span<BagItem> items = BagItemArrayPool::Rent(length);
    int count = 0;
    float weight = 0.0f;
    Platform::Random& random = Platform::Random::Shared();
    for (std::size_t i = 0; i < length; ++i) {
        const BlockResource& resource = resources[i];
        // Each entry rolls on its own, so one call can yield none, some or all of them. With a
        // Chance of 0.25 a roll of 0.3 skips the entry and 0.2 keeps it.
        if (random.Value() > resource.Chance) continue;
        // The range above Minimum is rounded, so whole limits give whole quantities. With 2 to 5
        // and a roll of 0.4 this is 2 + Round(1.2) = 3.
        const double quantity =
            resource.Minimum + Platform::Mathf::Round((resource.Maximum - resource.Minimum) * random.Value());
        items[static_cast<std::size_t>(count++)] = BagItem(resource.Id, quantity);
        // The carry limit counts every unit carried.
        weight += _database->GetItem(resource.Id).Weight * static_cast<float>(quantity);
    }
    // CreateItem reads items[0] for the icon, so it must not be called with an empty list.
    if (count > 0)
        CreateItem(items, count, weight, position);
    else
        BagItemArrayPool::Return(items);
}

void MiningHelper::CreateExperience(double experience, Platform::Vector3 position) {
    if (experience < MinimumExperience) return;
    std::span<BagItem> items = BagItemArrayPool::Rent(1);
    // The weight of 0 passed below keeps experience clear of the carry limit: PickUpMoveFeature
    // refuses only bags heavier than 0.1.
    items[0] = BagItem(_constants->ExperienceResourceId, experience);
    CreateItem(items, 1, 0.0f, position);
}

void MiningHelper::CreateItem(std::span<BagItem> items, int itemsLength, float weight, Platform::Vector3 position) {
    float floor = 0.0f;
    const Entity player = GameExtensions::GetPlayer(_game);
    // Points into the player's stored component, so it is read only before Create adds an entity
    // to the world. Without a player it stays null, the floor stays 0 and the near-player branch
    // is skipped.
    const Platform::Vector3* stands = player != Entity::Null ? &_game.Get<Position>(player).Vector : nullptr;
    if (stands) floor = stands->y;
    Platform::Random& random = Platform::Random::Shared();
    Platform::Vector3 direction = random.OnUnitSphere();
    const Platform::Vector3 probe = position + random.OnUnitSphere() * NavSampleOffset;
    const float dx = stands ? stands->x - position.x : 0.0f;
    const float dz = stands ? stands->z - position.z : 0.0f;
    // Compared squared and without height, so a drop from high up still counts as near when the
    // player stands below it. An offset of 3 and 4 gives 25, within the limit of 36.
    if (stands && dx * dx + dz * dz <= AimRange * AimRange) {
        // The player who made the drop stands on walkable ground: it lands beside them, within reach,
        // wherever it fell from (a crown's drop would otherwise scatter out of reach).
        const PickUpBlockPhysicsSettings& settings = _constants->PickUpExperiencePhysics;
        // The direction has length 1, so its flat part is at most 1 long and the landing point
        // lies at most 0.75 from the player's feet.
        const Platform::Vector3 scatter = Platform::Vector3{direction.x, 0.0f, direction.z} * LandingScatter;
        const Platform::Vector3 target = *stands + scatter;
        const float up = GetVelocity(direction, settings).y;
        // PickUpMoveFeature lands a pickup 0.1 above its floor, so the fall is measured to that
        // height. A drop that starts lower counts as no fall, which keeps the square root below
        // valid.
        const float height = std::max(position.y - (floor + 0.1f), 0.0f);
        // Time to rise and fall back to the landing height, plus the slide. If gravity were 10, an
        // upward speed of 2 and a height of 3 would give (2 + sqrt(4 + 60)) / 10 = 1 s. The slide
        // follows from friction: 0.85 + 0.85² + ... is about 5.67 frames, or 0.094 s at 60 fps.
        const float flight = (std::max(up, 0.0f) + std::sqrt(up * up + 2.0f * PickUpMoveFeature::Gravity * height)) /
                                 PickUpMoveFeature::Gravity +
                             SlideTime;
        const Platform::Vector3 along{target.x - position.x, 0.0f, target.z - position.z};
        // Flat distance over flight time gives the flat speed: 3 units in 1.095 s need about 2.74
        // units a second. The vertical speed must be the same `up` the flight time was worked out
        // from, or the pickup misses its target.
        const Platform::Vector3 velocity = along / std::max(flight, 0.05f) + Platform::Vector3{0.0f, up, 0.0f};
        _game.Create(Bag(items, itemsLength, weight), Icon3D(items[0].Id), Position(position),
                     PickUpPhysics{StartWeight, false, floor}, Velocity(velocity), PickUpSpawnTime(_time->Timestamp()));
        return;
    }
    // Without a mesh, or with no walkable point within reach of the probe, the floor found above
    // and the random direction stay as they are.
    if (const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current()) {
        Platform::Nav::NavMeshHit hit;
        if (mesh->SamplePosition(probe, hit, NavSampleDistance)) {
            floor = hit.position.y;
            const Platform::Vector3 towards = hit.position - position;
            // A hit almost on the drop point has no usable direction. The zero vector leaves only
            // the vertical offset from the settings, so the pickup goes straight up or down.
            direction = towards.Magnitude() > 1e-5f ? towards.Normalized() : Platform::Vector3{};
        }
    }
    _game.Create(Bag(items, itemsLength, weight), Icon3D(items[0].Id), Position(position),
                 PickUpPhysics{StartWeight, false, floor},
                 Velocity(GetVelocity(direction, _constants->PickUpExperiencePhysics)),
                 PickUpSpawnTime(_time->Timestamp()));
}

Platform::Vector3 MiningHelper::GetVelocity(Platform::Vector3 direction, const PickUpBlockPhysicsSettings& settings) {
    // Mirrors downward directions instead of flattening them. With a Velocity of x 2 and y 3, the
    // direction (0.6, -0.8, 0) gives (1.2, 3.8, 0) with OnlyUp and (1.2, 2.2, 0) without.
    if (settings.OnlyUp) direction.y = std::abs(direction.y);
    return {settings.Velocity.x * direction.x, direction.y + settings.Velocity.y, settings.Velocity.x * direction.z};
}

// ---------------------------------------------------------------- MineResourceFeature

MineResourceFeature::MineResourceFeature(std::shared_ptr<const IGameDatabase> database,
                                         Platform::Weak<ParticlesContext> particles,
                                         std::shared_ptr<const Tolvar::ITime> time,
                                         std::shared_ptr<MiningHelper> mining,
                                         std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                         std::shared_ptr<Analytics::ILocationAnalytics> analytics)
    : _database(std::move(database)),
      _particles(particles),
      _time(std::move(time)),
      _mining(std::move(mining)),
      _sound(std::move(sound)),
      _analytics(std::move(analytics)) {
    // The first two queries can't share an entity, because one requires StaticResource and the
    // other excludes it. The third excludes Prefab, the component its own pass adds, so a pickup
    // is named once.
    _blocks.WithAll<Alive, StaticResource, BlockAnimationHandle>().WithNone<Dead>();
    _entities.WithAll<Alive, Position>().WithNone<Dead, StaticResource>();
    _icons.WithAll<Icon3D, Position>().WithNone<Prefab>();
}

void MineResourceFeature::Execute(World& game) {
    game.ForEach<Alive>(_blocks, [&](Entity entity, Alive& alive) {
        if (alive.IsNot()) DestroyBlockIfItIsNotAlive(game, entity);
    });
    game.ForEach<Alive>(_entities, [&](Entity entity, Alive& alive) {
        if (alive.IsNot()) DestroyEntityIfItIsNotAlive(game, entity);
    });
    game.ForEach<Icon3D>(_icons, [&](Entity entity, Icon3D& icon) { CreateIcon3DPrefab(game, entity, icon); });
}

void MineResourceFeature::DestroyBlockIfItIsNotAlive(World& game, Entity entity) {
    // Tested here as well as in Execute, because this method is public and can be called directly;
    // a living block must not drop anything.
    if (game.Get<Alive>(entity).IsYes) return;
    const BlockAnimationSlot& slot = GameResources::BlockAnimations().Get(game.Get<BlockAnimationHandle>(entity));
    auto* behaviour = dynamic_cast<BlockAnimationBehaviour*>(slot.Value.Get());
    if (behaviour == nullptr) throw MissingComponentException("The resource's block animation is gone");
    const auto stages = static_cast<int>(behaviour->Animations.size());
    behaviour->IsPlayed = true;
    StaticResource& resource = game.Get<StaticResource>(entity);
    // Checked before the stage is used as an index, and before any loot is made, so a bad stage
    // number throws without a drop.
    if (resource.CurrentBlock < 0 || resource.CurrentBlock >= stages)
        throw std::out_of_range("The resource's stage " + std::to_string(resource.CurrentBlock) +
                                " is not one of its " + std::to_string(stages));
    BlockAnimation& stage = behaviour->Animations[static_cast<std::size_t>(resource.CurrentBlock)];
    const Block& block = _database->GetBlock(stage.Block);
    const Platform::Vector3 origin = behaviour->GetTransform().GetPosition();
    stage.Plan(_particles.Get());
    // A tree authored with its own stage animations plays them along.
    if (auto* tree = behaviour->GetGameObject().GetComponent<TreeBehaviour>()) tree->Play(_particles.Get());
    // ResourcePosition is an offset from the block's own position, so each stage can drop from a
    // different height.
    const Platform::Vector3 drop = stage.ResourcePosition + origin;
    _mining->CreateExperience(block.Experience, drop);
    _mining->CreateItems(block.Resources, drop);
    PlaySound(block.DestroySound);
    // With three stages, CurrentBlock 0 and 1 move on to the next stage, while 2 gives 2 + 1 = 3
    // and falls through to Dead.
    if (resource.CurrentBlock + 1 != stages) {
        // The refill is the spent stage's health, not the next one's: saved tuning relies on it.
        game.Set(entity, Health{block.Health, block.Health});
        // Without this the next frame would find the flag still cleared and spend another stage at
        // once.
        game.Set(entity, Alive{true});
        ++game.Get<StaticResource>(entity).CurrentBlock;
        return;
    }
    // Dead goes on before the lookups below: adding a component moves the entity, so pointers
    // taken earlier could be stale.
    game.Add(entity, MakeDead());
    if (!_analytics) return;
    const Prefab* prefab = game.TryGet<Prefab>(entity);
    // A missing SceneUid counts as -1, which reads as 65535 in 16 bits.
    const SceneUid* uid = game.TryGet<SceneUid>(entity);
    // The 16-bit uid as its bits: a spawned child's uid reads the same in the statistic's id.
    _analytics->MineResources(Analytics::StartLocation, prefab ? prefab->Id : std::string(),
                              static_cast<std::uint16_t>(uid ? uid->_value : -1));
}

void MineResourceFeature::DestroyEntityIfItIsNotAlive(World& game, Entity entity) {
    if (game.Get<Alive>(entity).IsYes) return;
    const Agent* agent = nullptr;
    // An entity without an AgentId, or whose agent isn't found, drops nothing but still becomes
    // Dead below, so the query doesn't return it every frame.
    if (game.Has<AgentId>(entity) && GameExtensions::TryGetAgent(game, entity, *_database, agent)) {
        const Platform::Vector3 drop = game.Get<Position>(entity).Vector + Platform::Vector3{0.0f, 1.0f, 0.0f};
        _mining->CreateExperience(agent->Experience, drop);
        _mining->CreateItems(agent->Rewards, drop);
        PlaySound(agent->Death);
    }
    game.Add(entity, MakeDead());
}

void MineResourceFeature::CreateIcon3DPrefab(World& game, Entity entity, const Icon3D& icon) {
    // The name is built from `icon` before Add moves the entity that the reference points into.
    game.Add(entity, Prefab(Tolvar::Identifier::DoubleIdExtensions::ToString(icon.Id)));
}

Dead MineResourceFeature::MakeDead() const {
    const Platform::FrameTime* loop = LoopTime();
    return Dead{_time->Timestamp(), DeadDuration, loop ? loop->FrameCount : 0, loop ? loop->TargetFrameRate : 60};
}

void MineResourceFeature::PlaySound(const SoundEventId& id) {
    if (_sound) _sound->Play(id);
}

}  // namespace Ecs::Game
