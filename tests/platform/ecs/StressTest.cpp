// Random operations against a plain model of the same entities: storage, records, compaction and
// iteration must agree with it after every step.
#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "Components.hpp"
#include "platform/ecs/CommandBuffer.hpp"

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {
// Expected state of one entity. Owned has no field here because every entity is created with one
// and keeps it; its integer equals the map key.
struct Model {
    std::optional<int> health;
    std::optional<std::string> name;
    bool complete = false;
};

// Compares world and model both ways: first each model entry is looked up in the world, then a
// pass over Owned looks up what it visits in the model. The ASSERT macros only leave this function
// or the lambda, so callers have to test HasFatalFailure before going on.
void Check(World& w, const std::map<int, std::pair<Entity, Model>>& model) {
    ASSERT_EQ(w.Size(), model.size());
    for (const auto& [key, entry] : model) {
        const auto& [e, m] = entry;
        ASSERT_TRUE(w.IsAlive(e)) << key;
        ASSERT_EQ(w.Has<Health>(e), m.health.has_value()) << key;
        if (m.health) {
            ASSERT_EQ(w.Get<Health>(e).Value, *m.health) << key;
        }
        ASSERT_EQ(w.Has<Name>(e), m.name.has_value()) << key;
        if (m.name) {
            ASSERT_EQ(w.Get<Name>(e).Value, *m.name) << key;
        }
        ASSERT_EQ(w.Has<Complete>(e), m.complete) << key;
        // The key stored inside the entity shows whether its handle still leads to its own row
        // after others were moved or removed.
        ASSERT_EQ(*w.Get<Owned>(e).Ptr, key) << key;
    }
    QueryDescription q;
    q.WithAll<Owned>();
    std::size_t visited = 0;
    w.ForEach<Owned>(q, [&](Entity e, Owned& o) {
        ++visited;
        auto it = model.find(*o.Ptr);
        ASSERT_NE(it, model.end());
        ASSERT_EQ(it->second.first, e);
    });
    ASSERT_EQ(visited, model.size());
}
}  // namespace

class StressTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(StressTest, RandomOperationsMatchAPlainModel) {
    World& w = World::Create();
    std::mt19937 rng(GetParam());
    std::map<int, std::pair<Entity, Model>> model;
    int nextKey = 0;
    std::size_t largest = 0;
    // Returns a pointer into the map, or null when the map is empty. Map nodes stay put on
    // insertion, so the pointer holds until that entry is erased.
    auto pick = [&]() -> std::pair<const int, std::pair<Entity, Model>>* {
        if (model.empty()) return nullptr;
        auto it = model.begin();
        std::advance(it, static_cast<long>(rng() % model.size()));
        return &*it;
    };
    // One mutation of a random entity, applied to both sides.
    auto mutate = [&](bool allowDestroy) {
        auto* p = pick();
        // Creation comes twice as often as destruction, so the world grows to a few hundred entities.
        const unsigned op = static_cast<unsigned>(rng() % (allowDestroy ? 8 : 7));
        switch (op == 7 ? 0 : op) {
            case 0: {
                const int key = nextKey++;
                Entity e = w.Create(Owned{std::make_unique<int>(key)}, Health{key});
                model[key] = {e, Model{key, std::nullopt, false}};
                break;
            }
            case 1:
                if (p) {
                    const int v = static_cast<int>(rng() % 100);
                    // Health may be present already; Add then overwrites it, which is why the
                    // model simply assigns.
                    w.Add<Health>(p->second.first, Health{v});
                    p->second.second.health = v;
                }
                break;
            case 2:
                if (p) {
                    // Either type may be absent; the call then removes just what is there, like
                    // resetting an empty optional.
                    w.Remove<Health, Complete>(p->second.first);
                    p->second.second.health.reset();
                    p->second.second.complete = false;
                }
                break;
            case 3:
                if (p) {
                    const std::string n = "n" + std::to_string(rng() % 10);
                    w.Add<Name>(p->second.first, Name{n});
                    p->second.second.name = n;
                }
                break;
            case 4:
                if (p) {
                    w.Remove<Name>(p->second.first);
                    p->second.second.name.reset();
                }
                break;
            case 5:
                if (p) {
                    w.Add<Complete>(p->second.first);
                    p->second.second.complete = true;
                }
                break;
            case 6:
                if (p) {
                    // The handle is read through p, and erase frees what p points to, so the world
                    // goes first.
                    w.Destroy(p->second.first);
                    model.erase(p->first);
                }
                break;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        // Every tenth step, starting with step 0, runs a whole pass with up to 30 mutations
        // inside; the other steps make one mutation. Check follows both.
        if (step % 10 == 0) {
            // Mutations inside a pass; every entity matching at the start must be seen once.
            QueryDescription q;
            q.WithAll<Owned>();
            std::map<int, int> seen;
            std::vector<int> before;
            for (const auto& [key, entry] : model) before.push_back(key);
            int budget = 30;  // mutations per pass, so the world stays small
            w.ForEach<Owned>(q, [&](Owned& o) {
                // The key is read before mutate, which may move or destroy this very entity, so o
                // must not be used after it.
                ++seen[*o.Ptr];
                if (budget-- > 0) mutate(true);
            });
            for (const auto& [key, count] : seen) ASSERT_EQ(count, 1) << "step " << step << " key " << key;
            // Alive at the start and at the end: seen (destroyed ones may or may not have been).
            for (int key : before) {
                // Keys are never reused, so a key in both the snapshot and the model means the
                // same entity lived through the pass.
                if (model.count(key)) {
                    ASSERT_EQ(seen.count(key), 1u) << "step " << step << " key " << key;
                }
            }
            for (const auto& [key, count] : seen)
                ASSERT_TRUE(std::find(before.begin(), before.end(), key) != before.end()) << "new entity visited";
        } else {
            mutate(true);
        }
        Check(w, model);
        if (HasFatalFailure()) return;
        largest = std::max(largest, model.size());
    }
    EXPECT_GT(largest, 10u);  // the run did reach a world of some size
    World::Destroy(w);
}

// mt19937 gives the same sequence for a seed on every platform, so a failing run can be repeated
// from its seed.
INSTANTIATE_TEST_SUITE_P(Seeds, StressTest, ::testing::Values(1u, 7u, 12345u, 99991u));

namespace {
// One recorded change, kept beside the buffer so that it can be replayed on the model after
// Playback. Add and Remove concern Health; value is unused, and 0, for Remove and Destroy.
struct Pending {
    enum Kind { Create, Add, Remove, Destroy } kind;
    int key;    // model key of an existing entity, or of the entity to create
    int value;  // Health for Create / Add
};
}  // namespace

TEST(CommandBufferStressTest, PlaybackMatchesRecordsAppliedInOrder) {
    World& w = World::Create();
    std::mt19937 rng(4242);
    std::map<int, std::pair<Entity, Model>> model;
    std::vector<Pending> pending;
    std::map<int, Entity> buffered;  // key -> buffered handle
    CommandBuffer buffer(16);
    int nextKey = 0;
    std::size_t largest = 0;
    for (int step = 0; step < 2000; ++step) {
        const unsigned op = static_cast<unsigned>(rng() % 4);
        // Targets come from the model, which is brought up to date only at playback. A batch may
        // thus destroy an entity and then name it again, but apart from the two components added
        // at creation it never targets an entity it has itself created.
        auto it = model.begin();
        if (!model.empty()) std::advance(it, static_cast<long>(rng() % model.size()));
        const int v = static_cast<int>(rng() % 50);
        // With an empty model, it is the end iterator and must not be read, so creation is forced.
        if (op == 0 || model.empty()) {
            const int key = nextKey++;
            Entity b = buffer.Create();
            buffer.Add<Owned>(b, Owned{std::make_unique<int>(key)});
            buffer.Add<Health>(b, Health{v});
            buffered[key] = b;
            pending.push_back({Pending::Create, key, v});
        } else if (op == 1) {
            buffer.Add<Health>(it->second.first, Health{v});
            pending.push_back({Pending::Add, it->first, v});
        } else if (op == 2) {
            buffer.Remove<Health>(it->second.first);
            pending.push_back({Pending::Remove, it->first, 0});
        } else {
            buffer.Destroy(it->second.first);
            pending.push_back({Pending::Destroy, it->first, 0});
        }
        // Playback comes after steps 16, 33, 50 and so on, giving batches of 17 steps.
        if (step % 17 != 16) continue;
        buffer.Playback(w);
        // The model: creations first, then the other records in order, dead targets skipped.
        for (const Pending& p : pending)
            if (p.kind == Pending::Create) model[p.key] = {buffer.Resolve(buffered[p.key]), Model{p.value, {}, false}};
        // Example: with Destroy on key 3 followed by Add on key 3, the first erases the entry and
        // the second finds none and is skipped, as the world must skip the dead target.
        for (const Pending& p : pending) {
            auto m = model.find(p.key);
            if (p.kind == Pending::Create || m == model.end()) continue;
            if (p.kind == Pending::Add) m->second.second.health = p.value;
            if (p.kind == Pending::Remove) m->second.second.health.reset();
            if (p.kind == Pending::Destroy) model.erase(m);
        }
        pending.clear();
        buffered.clear();
        ASSERT_TRUE(buffer.Empty());
        Check(w, model);
        if (HasFatalFailure()) return;
        largest = std::max(largest, model.size());
    }
    EXPECT_GT(largest, 10u);  // the run did reach a world of some size
    World::Destroy(w);
}
