#pragma once
// Reactive features: handle, once per drain, each entity whose watched component was added or set
// since the previous drain, in first-event order.
//
// AAddOrSetReactive<TContext, T>: hears added and set of T. AAddOrSetReactive<TContext, T, T1>: an
// entity counts once both its T and its T1 were added or set within the same interval between two
// drains. The drain detaches the batch first, so events raised while it runs (handlers included)
// go to the next drain. Dead references are skipped; an entity that lost a watched component since
// its event is skipped too. A throwing handler ends the drain: the rest of the batch is dropped.
// Batches are sets from the shared pool: an idle feature costs one check and allocates nothing.
// The feature unsubscribes when destroyed (if its world still exists). Main thread only.

#include <vector>

#include "app/ecs/CommonExtensions.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/IContextSubscribeFeature.hpp"

namespace Ecs {

namespace Detail {
// Subscriptions of one feature in one world, dropped with the feature.
class ReactiveSubscriptions {
public:
    ReactiveSubscriptions() = default;
    ReactiveSubscriptions(const ReactiveSubscriptions&) = delete;
    ReactiveSubscriptions& operator=(const ReactiveSubscriptions&) = delete;
    ~ReactiveSubscriptions() { Clear(); }
    void Keep(World& world, Platform::Ecs::SubscriptionId id) {
        _world = world.Id();
        _ids.push_back(id);
    }
    void Clear() {
        if (World* w = World::Get(_world))
            for (auto id : _ids) w->Unsubscribe(id);
        _ids.clear();
    }

private:
    int _world = -1;
    std::vector<Platform::Ecs::SubscriptionId> _ids;
};

using Pool = Platform::Ecs::HashSetPool<EntityReference>;

inline EntityReference ReferenceOf(Entity entity) { return World::Get(entity.WorldId)->Reference(entity); }
}  // namespace Detail

template <class TContext, class T, class... T1>
class AAddOrSetReactive;

template <class TContext, class T>
class AAddOrSetReactive<TContext, T> : public IContextSubscribeFeature<TContext> {
public:
    void Subscribe(World& game) override {
        _subscriptions.Keep(game, game.SubscribeAdded<T>([this](Entity e, T& c) { OnSet(e, c); }));
        _subscriptions.Keep(game, game.SubscribeSet<T>([this](Entity e, T& c) { OnSet(e, c); }));
    }

    void OnSet(Entity entity, T&) {
        if (!_buffer) _buffer = Detail::Pool::Get();
        _buffer->Add(Detail::ReferenceOf(entity));
    }

    // The drain.
    void Execute(World& game) {
        if (!_buffer) return;
        // The lease gives the batch back to the pool however the drain ends.
        Detail::Pool::Lease batch = std::move(_buffer);
        for (const EntityReference& r : batch->Items()) {
            if (!r.IsAlive()) continue;
            if (T* c = game.TryGet<T>(r.Entity)) Execute(game, r.Entity, *c);
        }
    }

    virtual void Execute(World& game, Entity entity, T& component) = 0;

private:
    Detail::Pool::Lease _buffer;
    Detail::ReactiveSubscriptions _subscriptions;
};

template <class TContext, class T, class T1>
class AAddOrSetReactive<TContext, T, T1> : public IContextSubscribeFeature<TContext> {
public:
    void Subscribe(World& game) override {
        _subscriptions.Keep(game, game.SubscribeAdded<T>([this](Entity e, T& c) { OnSetT(e, c); }));
        _subscriptions.Keep(game, game.SubscribeSet<T>([this](Entity e, T& c) { OnSetT(e, c); }));
        _subscriptions.Keep(game, game.SubscribeAdded<T1>([this](Entity e, T1& c) { OnSetT1(e, c); }));
        _subscriptions.Keep(game, game.SubscribeSet<T1>([this](Entity e, T1& c) { OnSetT1(e, c); }));
    }

    void OnSetT(Entity entity, T&) {
        const EntityReference r = Detail::ReferenceOf(entity);
        if (!A().Contains(r) && B().Contains(r)) Buffer().Add(r);
        A().Add(r);
    }
    void OnSetT1(Entity entity, T1&) {
        const EntityReference r = Detail::ReferenceOf(entity);
        if (!B().Contains(r) && A().Contains(r)) Buffer().Add(r);
        B().Add(r);
    }

    EntityReferenceSet& A() { return Take(_tHashSet); }
    EntityReferenceSet& B() { return Take(_t1HashSet); }
    EntityReferenceSet& Buffer() { return Take(_buffer); }

    // The drain; the pairing sets start afresh on every drain.
    void Execute(World& game) {
        _tHashSet.Return();
        _t1HashSet.Return();
        if (!_buffer) return;
        Detail::Pool::Lease batch = std::move(_buffer);
        for (const EntityReference& r : batch->Items()) {
            if (!r.IsAlive()) continue;
            T* c = game.TryGet<T>(r.Entity);
            T1* c1 = game.TryGet<T1>(r.Entity);
            if (c && c1) Execute(game, r.Entity, *c, *c1);
        }
    }

    virtual void Execute(World& game, Entity entity, T& component, T1& component1) = 0;

private:
    static EntityReferenceSet& Take(Detail::Pool::Lease& set) {
        if (!set) set = Detail::Pool::Get();
        return *set;
    }

    Detail::Pool::Lease _tHashSet;
    Detail::Pool::Lease _t1HashSet;
    Detail::Pool::Lease _buffer;
    Detail::ReactiveSubscriptions _subscriptions;
};

}  // namespace Ecs
