/*
 * Ties scene trigger volumes to entities through an index registry in the game scope and one
 * coroutine per spawn. Spawn registers the part and starts StayLoop before the entity's reference
 * is known; InitializeTriggersSystem later finds the part by its index and supplies that reference
 * through SetEntity. Part and loop share only the LoopState, so the loop does not touch the part
 * itself.
 */
#include "game/world/TriggerSub.hpp"

#include <stdexcept>

#include "platform/core/Awaitables.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game {

// Throws for an index whose part has already left the registry, so callers need a part that is
// still spawned.
TriggerSub& TriggerSub::Get(int index) {
    const std::map<int, TriggerSub*>& alive = Alive();
    auto it = alive.find(index);
    if (it == alive.end()) throw std::out_of_range("No trigger with index " + std::to_string(index));
    return *it->second;
}

TriggerSub::~TriggerSub() {
    // The scene may be tearing the objects down: end the loop, leave the source to its object.
    if (_token) _token->Cancel();
    // The game scope's state may have ended first, and the registry with it.
    if (GameState* state = GameState::TryCurrent(); state && state->Find<Registry>()) Unregister();
}

void TriggerSub::Unregister() {
    std::map<int, TriggerSub*>& alive = State().Alive;
    // The pointer test keeps a part from erasing another's entry under the same number. A second
    // call finds nothing to erase, as when the destructor follows Despawn.
    if (auto it = alive.find(_index); it != alive.end() && it->second == this) alive.erase(it);
}

void TriggerSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    // The checks run before the part or the index changes, so a throw here leaves both as they
    // were.
    Platform::Physics::Collider* collider = _collider.Get();
    if (!collider) throw Platform::MissingReferenceError("The trigger '" + _id + "' has no collider");
    if (_token) throw std::logic_error("The trigger '" + _id + "' is spawned already");
    Registry& registry = State();
    const int index = registry.NextIndex;
    if (!registry.Alive.emplace(index, this).second)
        throw std::logic_error("Trigger index " + std::to_string(index) + " is taken");
    // Advances only after the insert succeeded: the first spawn takes 1000 and leaves 1001.
    registry.NextIndex += 1;
    _index = index;
    buffer.Add(entity, TriggerIndex{_index});
    _token = std::make_unique<Platform::CancellationSource>();
    _state = std::make_shared<LoopState>();
    Platform::GameObject& object = collider->GetGameObject();
    auto* source = object.GetComponent<Platform::Physics::TriggerStaySource>();
    if (!source) source = &object.AddComponent<Platform::Physics::TriggerStaySource>();
    _trigger = Platform::Weak<Platform::Physics::TriggerStaySource>::From(source);
    // The arguments are copied into the coroutine, which can therefore outlast this part.
    StayLoop(_trigger, _state, _id, _token->Token()).Forget();
}

void TriggerSub::Despawn(World&, Entity, AArchBehaviour&) {
    Stop();
    Unregister();
}

void TriggerSub::Stop() {
    if (_token) {
        // Cancelled before the source is destroyed, so the loop finds its token already cancelled.
        // Resetting the token is what allows Spawn to run again.
        _token->Cancel();
        _token.reset();
    }
    if (auto* source = _trigger.Get()) source->GetGameObject().DestroyComponent(*source);
    _trigger = {};
    _state.reset();
}

void TriggerSub::SetEntity(EntityReference reference) {
    // After Stop there is no state, and a late reference is dropped.
    if (_state) _state->Reference = reference;
}

Platform::Task<> TriggerSub::StayLoop(Platform::Weak<Platform::Physics::TriggerStaySource> source,
                                      std::shared_ptr<LoopState> state, std::string id,
                                      Platform::CancellationToken token) {
    std::int32_t counter = 0;
    for (;;) {
        // Fetched again on each pass, since the source can be destroyed while the loop is
        // suspended.
        Platform::Physics::TriggerStaySource* s = source.Get();
        if (!s) co_return;
        const bool stayed = co_await s->WaitStay(token);
        if (token.IsCancellationRequested()) co_return;
        // A wait that ends without cancellation means the source is gone: nothing will stay again.
        if (!stayed) co_return;
        // A stay without a living entity writes no mark and does not advance the counter.
        if (state->Reference.IsAlive()) {
            World* world = World::Get(state->Reference.Entity.WorldId);
            world->Add(state->Reference.Entity, TriggerId{id, counter});
            counter += 1;
            co_await Platform::NextFrame(token);
            if (token.IsCancellationRequested()) co_return;
        }
    }
}

void InitializeTriggersSystem::Execute(World& game, Entity entity, TriggerIndex& index) {
    TriggerSub::Get(index.Value).SetEntity(game.Reference(entity));
}

}  // namespace Ecs::Game
