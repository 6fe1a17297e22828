/*
 * Keeps a map from tagged entities to their spawned markers in step with the game world. Tag
 * events start an asynchronous spawn or take a marker down, and the frame pass moves the markers
 * and drops entries whose entity or object has gone. The map sits in a shared state that each
 * pending spawn also holds, so a spawn that ends after the feature's destruction still finds the
 * disposed flag.
 */
#include "combat/BangFeature.hpp"

#include "app/game/GameContext.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

BangFeature::BangFeature(std::shared_ptr<IPrefabPool> pool)
    : _state(std::make_shared<State>()), _pool(std::move(pool)) {}

BangFeature::~BangFeature() {
    // The scene's instances go with the scene; later arrivals are only handed back to the pool.
    _state->Disposed = true;
    _state->Banged.clear();
}

void BangFeature::Subscribe(World& game) {
    _subscriptions.Keep(game, game.SubscribeAdded<Bang>([this, &game](Entity e, Bang&) { OnBangAdded(game, e); }));
    _subscriptions.Keep(game, game.SubscribeRemoved<Bang>([this, &game](Entity e, Bang&) { OnBangRemoved(game, e); }));
    // A loaded game tags its entities before the features subscribe (the elder's "!" from a save).
    QueryDescription tagged;
    tagged.WithAll<Bang>();
    std::vector<Entity> already;
    game.GetEntities(tagged, already);
    for (const Entity e : already) OnBangAdded(game, e);
}

void BangFeature::OnBangAdded(World& game, Entity entity) {
    Platform::Vector3 position{};
    if (const Position* at = game.TryGet<Position>(entity)) position = at->Vector;
    Ecs::Game::GameScope::Run(Create(_state, _pool, game.Reference(entity), position, std::string(Template)));
}

void BangFeature::OnBangRemoved(World& game, Entity entity) {
    const auto found = _state->Banged.find(game.Reference(entity));
    // No entry can mean that the marker is still on its way; Create then finds the tag missing and
    // hands it back.
    if (found == _state->Banged.end()) return;
    const Instance marker = found->second;
    _state->Banged.erase(found);
    if (Platform::GameObject* object = marker.Get()) _pool->Despawn(Template, *object);
}

// Static and by value throughout: the coroutine keeps its own copies across the wait, when the
// feature itself may already be gone.
Platform::Task<> BangFeature::Create(std::shared_ptr<State> state, std::shared_ptr<IPrefabPool> pool,
                                     EntityReference entity, Platform::Vector3 position, std::string name) {
    InstanceRequest request = pool->Spawn(name, position, Platform::Quaternion::Identity(), true);
    Instance instance = co_await request;
    Platform::GameObject* object = instance.Get();
    if (object == nullptr) co_return;
    World* game = World::Get(entity.Entity.WorldId);
    // Everything is checked again after the wait. If a tag is removed and added again before the
    // first marker arrives, two requests are running: the first arrival is kept and the second
    // finds the entry and is returned.
    const bool wanted = !state->Disposed && game != nullptr && game->IsAlive(entity) &&
                        game->Has<Bang>(entity.Entity) && !state->Banged.contains(entity);
    if (wanted)
        state->Banged.emplace(entity, instance);
    else
        pool->Despawn(name, *object);
}

void BangFeature::Execute(World& game) {
    for (auto it = _state->Banged.begin(); it != _state->Banged.end();) {
        Platform::GameObject* object = it->second.Get();
        if (!game.IsAlive(it->first) || object == nullptr) {
            // The entity went without losing its tag: its marker goes back all the same.
            if (object != nullptr) _pool->Despawn(Template, *object);
            it = _state->Banged.erase(it);
            continue;
        }
        const Position* at = game.TryGet<Position>(it->first.Entity);
        if (at != nullptr) object->GetTransform().SetPosition(at->Vector);
        ++it;
    }
}

}  // namespace Ecs::Game
