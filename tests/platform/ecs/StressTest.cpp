// Random operations against a plain model of the same entities: storage, records, compaction and
// iteration must agree with it after every step.
#include "Components.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <algorithm>
#include <random>

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {
struct Model {
    std::optional<int> health;
    std::optional<std::string> name;
    bool complete = false;
};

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
} // namespace

class StressTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(StressTest, RandomOperationsMatchAPlainModel) {
    World& w = World::Create();
    std::mt19937 rng(GetParam());
    std::map<int, std::pair<Entity, Model>> model;
    int nextKey = 0;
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
                w.Add<Health>(p->second.first, Health{v});
                p->second.second.health = v;
            }
            break;
        case 2:
            if (p) {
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
                w.Destroy(p->second.first);
                model.erase(p->first);
            }
            break;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        if (step % 10 == 0) {
            // Mutations inside a pass; every entity matching at the start must be seen once.
            QueryDescription q;
            q.WithAll<Owned>();
            std::map<int, int> seen;
            std::vector<int> before;
            for (const auto& [key, entry] : model) before.push_back(key);
            int budget = 30;  // mutations per pass, so the world stays small
            w.ForEach<Owned>(q, [&](Owned& o) {
                ++seen[*o.Ptr];
                if (budget-- > 0) mutate(true);
            });
            for (const auto& [key, count] : seen) ASSERT_EQ(count, 1) << "step " << step << " key " << key;
            // Alive at the start and at the end: seen (destroyed ones may or may not have been).
            for (int key : before) {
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
    }
    World::Destroy(w);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StressTest, ::testing::Values(1u, 7u, 12345u, 99991u));
