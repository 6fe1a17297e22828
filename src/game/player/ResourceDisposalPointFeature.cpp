/*
 * Empties the player's bag into the base storage while the player stands at a disposal point.
 * Execute throttles itself, finds the player and hands each point to ProcessResourcePoints, which
 * opens or closes the chest, heals, moves the cells, plays sounds and asks for a save. The open
 * chest and the time of the last healing step are kept between passes and shared by all points.
 */
#include "game/player/ResourceDisposalPointFeature.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "audio/SoundComponents.hpp"
#include "audio/SoundContext.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

// ---------------------------------------------------------------- ResourceDisposalPointFeature

ResourceDisposalPointFeature::ResourceDisposalPointFeature(
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
    std::shared_ptr<Tolvar::Statistics::IStatistics> statistics, std::function<void(bool)> save,
    std::shared_ptr<const Tolvar::ITime> time)
    : _stackManipulator(std::move(stackManipulator)),
      _statistics(std::move(statistics)),
      _save(std::move(save)),
      _time(std::move(time)) {
    _points.WithAll<ResourceDisposalPoint, Position>();
}

void ResourceDisposalPointFeature::Execute(World& game) {
    // After a pass the counter is 5, so the next five calls see 5, 4, 3, 2, 1 and return; the
    // sixth sees 0 and runs.
    if (_pauseBeforeUpdate-- > 0) return;
    _pauseBeforeUpdate = PauseDuration;
    const Entity player = GameExtensions::GetPlayer(game);
    if (player == Entity::Null) return;
    game.ForEach<ResourceDisposalPoint, Position>(_points,
                                                  [&](Entity entity, ResourceDisposalPoint& point, Position& position) {
                                                      ProcessResourcePoints(game, entity, player, point, position);
                                                  });
}

void ResourceDisposalPointFeature::ProcessResourcePoints(World& game, Entity entity, Entity player,
                                                         const ResourceDisposalPoint& point, const Position& position) {
    ChestBehaviour* chest = GameResources::FindComponent<ChestBehaviour>(game, entity);
    const float distanceSquared = (game.Get<Position>(player).Vector - position.Vector).SqrMagnitude();
    // Squares are compared to avoid a root: with Radius 3 the limit is 9, and standing exactly on
    // the edge still counts as inside.
    if (distanceSquared > point.Radius * point.Radius) {
        // Harmless for points whose chest is not the open one, since RemoveChest ignores them.
        RemoveChest(chest);
        return;
    }
    Tolvar::UiButtons::TooMuchToHandleDispose() = false;
    AddChest(chest);
    HealPlayer(game, player);
    // Without a bag or a base storage the chest has still opened and the player has still been
    // healed.
    if (!game.Has<ContainerHandle>(player) || !GameResources::BaseContainer()) return;
    InventoryContainer& bag = GameResources::GetContainer(game, player);
    const InventoryContainer& base = *GameResources::BaseContainer();
    // Counts the cells that delivered something, not the items, and so sets the number of sounds.
    int count = 0;
    for (const auto& cell : bag.Cells) {
        if (cell->IsEmpty()) continue;
        const ItemId id = cell->Item()->ItemId;
        const int quantity = cell->Quantity();
        // With 10 in the cell and 4 not placed, 6 count as delivered and 4 stay in the bag.
        const int left = base.PutAny(*_stackManipulator, id, quantity).NotPlaced;
        const int moved = quantity - left;
        if (moved > 0) {
            GameExtensions::Increment(*_statistics, id, "Delivered", static_cast<double>(moved));
            ++count;
        }
        if (left == 0) {
            cell->Reset();
        } else {
            // The storage is full: the rest stays in the bag.
            if (moved > 0) cell->Remove(moved);
            Platform::Log::Warning(fmt::format("The base storage has no room for {} of {}", left, id.ToString()));
        }
    }
    Ecs::Sounds::SoundContext* sound = Ecs::Sounds::SoundContext::Current();
    Platform::Random& random = Platform::Random::Shared();
    // A missing sound context ends the loop at once; the delivery itself is already done.
    for (int i = 0; sound && i < std::min(count, MostSounds); ++i) {
        const Entity played = sound->Play("Player", "Item", "House");
        if (played == Entity::Null) continue;
        World& world = sound->GetWorld();
        // Each sound starts later than the one before: the third waits at least 0.6 s, plus a
        // small random part so the burst sounds less regular.
        if (world.IsAlive(played))
            world.Add(played, Ecs::Sounds::SoundDelay(static_cast<float>(i) * 0.3f + random.Value() * 0.1f));
    }
    // An empty bag or a full storage moves nothing, so waiting at the point does not request a
    // save on every pass.
    if (count > 0 && _save) _save(false);
}

void ResourceDisposalPointFeature::AddChest(ChestBehaviour* chest) {
    // Passes repeat while the player stays, so the chest that is already open must not be opened
    // again.
    if (chest == _chest.Get()) return;
    if (chest) chest->Open();
    _chest = Platform::Weak<ChestBehaviour>::From(chest);
}

void ResourceDisposalPointFeature::RemoveChest(ChestBehaviour* chest) {
    if (chest == nullptr || chest != _chest.Get()) return;
    chest->Close();
    _chest = {};
}

void ResourceDisposalPointFeature::HealPlayer(World& game, Entity player) {
    const float now = _time->RealtimeSinceStartup();
    if (now - _previousHeal < HealPause) return;
    // The time is stored before health is checked, so a pass at full health starts the pause too.
    _previousHeal = now;
    Health* health = game.TryGet<Health>(player);
    if (health == nullptr || health->Amount >= health->Maximum) return;
    // One step is a twentieth of the maximum, rounded: with a maximum of 100 it is 5, and 98 rises
    // to 100, not 103.
    const double step = Platform::Mathf::Round(static_cast<float>(health->Maximum) / 20.0f);
    health->Amount = std::min(health->Amount + step, health->Maximum);
}

}  // namespace Ecs::Game
