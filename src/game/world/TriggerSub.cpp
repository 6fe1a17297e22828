#include "game/world/TriggerSub.hpp"

#include <stdexcept>

#include "platform/core/Awaitables.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game {

int TriggerSub::_globalIndex = 1000;
std::map<int, TriggerSub*> TriggerSub::_alive;

TriggerSub& TriggerSub::Get(int index) {
    auto it = _alive.find(index);
    if (it == _alive.end()) throw std::out_of_range("No trigger with index " + std::to_string(index));
    return *it->second;
}

TriggerSub::~TriggerSub() {
    // The scene may be tearing the objects down: end the loop, leave the source to its object.
    if (_token) _token->Cancel();
    if (auto it = _alive.find(_index); it != _alive.end() && it->second == this) _alive.erase(it);
}

void TriggerSub::Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour&) {
    Platform::Physics::Collider* collider = _collider.Get();
    if (!collider) throw Platform::MissingReferenceError("The trigger '" + _id + "' has no collider");
    if (_token) throw std::logic_error("The trigger '" + _id + "' is spawned already");
    const int index = _globalIndex;
    if (!_alive.emplace(index, this).second)
        throw std::logic_error("Trigger index " + std::to_string(index) + " is taken");
    _globalIndex += 1;
    _index = index;
    buffer.Add(entity, TriggerIndex{_index});
    _token = std::make_unique<Platform::CancellationSource>();
    _state = std::make_shared<LoopState>();
    Platform::GameObject& object = collider->GetGameObject();
    auto* source = object.GetComponent<Platform::Physics::TriggerStaySource>();
    if (!source) source = &object.AddComponent<Platform::Physics::TriggerStaySource>();
    _trigger = Platform::Weak<Platform::Physics::TriggerStaySource>::From(source);
    StayLoop(_trigger, _state, _id, _token->Token()).Forget();
}

void TriggerSub::Despawn(World&, Entity, AArchBehaviour&) {
    Stop();
    if (auto it = _alive.find(_index); it != _alive.end() && it->second == this) _alive.erase(it);
}

void TriggerSub::Stop() {
    if (_token) {
        _token->Cancel();
        _token.reset();
    }
    if (auto* source = _trigger.Get()) source->GetGameObject().DestroyComponent(*source);
    _trigger = {};
    _state.reset();
}

void TriggerSub::SetEntity(EntityReference reference) {
    if (_state) _state->Reference = reference;
}

Platform::Task<> TriggerSub::StayLoop(Platform::Weak<Platform::Physics::TriggerStaySource> source,
                                      std::shared_ptr<LoopState> state, std::string id,
                                      Platform::CancellationToken token) {
    std::int32_t counter = 0;
    for (;;) {
        Platform::Physics::TriggerStaySource* s = source.Get();
        if (!s) co_return;
        const bool stayed = co_await s->WaitStay(token);
        if (token.IsCancellationRequested()) co_return;
        // A wait that ends without cancellation means the source is gone: nothing will stay again.
        if (!stayed) co_return;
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
