// Entity-world hot paths against a plain struct-of-arrays loop over the same data, same run.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ecs/CommandBuffer.hpp"
#include "platform/ecs/World.hpp"
#include "support/SideBySide.hpp"

using namespace Platform::Ecs;

namespace {
struct Position {
    float X = 0, Y = 0, Z = 0;
};
struct Velocity {
    float X = 1, Y = 0, Z = 0;
};
struct Health {
    int Value = 100;
};
struct Armor {
    int Value = 1;
};
struct Speed {
    float Value = 1;
};
// Has no members, so recording it needs only the entity. sizeof still gives 1 for an empty type,
// so put copies one byte for it.
struct Marked {};

constexpr int Entities = 100000;

void PlainLoop(benchmark::State& state) {
    std::vector<Position> positions(Entities);
    for (auto _ : state) {
        // The test reads i before the decrement, so the body never sees a wrapped unsigned index:
        // for a size of 3 it sees 2, 1, 0.
        for (std::size_t i = positions.size(); i-- > 0;) positions[i].X += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Entities);
}
BENCHMARK(PlainLoop);

void QuerySingleComponent(benchmark::State& state) {
    World& w = World::Create();
    for (int i = 0; i < Entities; ++i) w.Create(Position{}, Health{});
    QueryDescription q;
    q.WithAll<Position>();
    for (auto _ : state) {
        w.ForEach<Position>(q, [](Position& p) { p.X += 1.0f; });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Entities);
    // World::Create hands out a reference, so no local's destructor ends the world. The benchmark
    // library may call this function several times to settle its iteration count, and each call
    // makes its own 100,000 entities.
    World::Destroy(w);
}
BENCHMARK(QuerySingleComponent);

void AddRemoveComponent(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> es;
    for (int i = 0; i < 1024; ++i) es.push_back(w.Create(Position{}, Health{}));
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask is the entity count less one and wraps the index only because 1024 is a power
        // of two: i = 1024 gives entity 0 again. Its Speed has been removed by then, so each add
        // starts from the same components.
        Entity e = es[i++ & 1023];
        w.Add<Speed>(e, Speed{2});
        w.Remove<Speed>(e);
    }
    state.SetItemsProcessed(state.iterations() * 2);  // per add or remove
    World::Destroy(w);
}
BENCHMARK(AddRemoveComponent);

// Add and remove timed apart: each iteration is one operation.
void AddComponent(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> es;
    for (int i = 0; i < 4096; ++i) es.push_back(w.Create(Position{}, Health{}));
    std::size_t i = 0;
    for (auto _ : state) {
        w.Add<Speed>(es[i], Speed{2});
        // After the last entity all 4,096 hold Speed. Taking it off outside the timed span lets
        // the next add meet an entity without it, and spreads the cost of pausing over 4,096 adds.
        if (++i == es.size()) {
            state.PauseTiming();
            for (Entity e : es) w.Remove<Speed>(e);
            i = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    World::Destroy(w);
}
BENCHMARK(AddComponent);

void RemoveComponent(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> es;
    // Speed is there from the start, so the first pass of removals has something to remove; later
    // passes rely on the untimed refill below.
    for (int i = 0; i < 4096; ++i) es.push_back(w.Create(Position{}, Health{}, Speed{}));
    std::size_t i = 0;
    for (auto _ : state) {
        w.Remove<Speed>(es[i]);
        if (++i == es.size()) {
            state.PauseTiming();
            for (Entity e : es) w.Add<Speed>(e);
            i = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    World::Destroy(w);
}
BENCHMARK(RemoveComponent);

void CreateWithFiveComponents(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> made;
    // Room for the most handles ever held, 65,536, so no push_back reallocates while timed; clear
    // keeps the capacity.
    made.reserve(1 << 16);
    for (auto _ : state) {
        made.push_back(w.Create(Position{}, Velocity{}, Health{}, Armor{}, Marked{}));
        // Bounds the live entities however many iterations run, with the destruction kept out of
        // the creation time.
        if (made.size() == (1 << 16)) {
            state.PauseTiming();
            for (Entity e : made) w.Destroy(e);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    World::Destroy(w);
}
BENCHMARK(CreateWithFiveComponents);

// Add then remove one component on entities holding 1 or 3 others: the cost of a move should hardly
// grow with the columns carried along (compare /3 with /1).
void AddRemoveCarrying(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> es;
    // An argument of 1 gives Position alone and any other value gives all three components, so a
    // further Arg needs its own case here.
    for (int i = 0; i < 1024; ++i)
        es.push_back(state.range(0) == 1 ? w.Create(Position{}) : w.Create(Position{}, Health{}, Armor{}));
    std::size_t i = 0;
    for (auto _ : state) {
        Entity e = es[i++ & 1023];
        w.Add<Speed>(e, Speed{2});
        w.Remove<Speed>(e);
    }
    // One item is an add and remove pair here, while AddRemoveComponent counts the two operations
    // separately.
    state.SetItemsProcessed(state.iterations());
    World::Destroy(w);
}
BENCHMARK(AddRemoveCarrying)->Arg(1)->Arg(3);

// The same add and remove on entities carrying three components and on entities carrying one, in
// one run: alternating rounds of 1,024 pairs each, ratio = three / one (the median rounds). Both
// worlds must end as they began, every value carried along intact.
void AddRemoveCarryingRatio(benchmark::State& state) {
    World& three = World::Create();
    World& one = World::Create();
    std::vector<Entity> threes, ones;
    for (int i = 0; i < 1024; ++i) {
        // Each entity carries its own index, so a value lost or swapped with a neighbour's shows:
        // entity 7 must still read 7 from all three. Floats hold 0 to 1023 exactly, so intact can
        // compare with !=.
        threes.push_back(three.Create(Position{static_cast<float>(i)}, Health{i}, Armor{i}));
        ones.push_back(one.Create(Position{static_cast<float>(i)}));
    }
    const auto round = [](World& w, const std::vector<Entity>& es) {
        for (const Entity e : es) {
            w.Add<Speed>(e, Speed{2});
            w.Remove<Speed>(e);
        }
    };
    const auto intact = [&] {
        for (int i = 0; i < 1024; ++i) {
            const Entity a = threes[static_cast<std::size_t>(i)], b = ones[static_cast<std::size_t>(i)];
            if (three.Has<Speed>(a) || one.Has<Speed>(b) || three.Get<Position>(a).X != static_cast<float>(i) ||
                three.Get<Health>(a).Value != i || three.Get<Armor>(a).Value != i ||
                one.Get<Position>(b).X != static_cast<float>(i))
                return false;
        }
        return true;
    };
    // One untimed round of each comes first, so that intact reads values that have already been
    // through an add and a remove.
    round(three, threes);
    round(one, ones);
    if (!intact()) {
        state.SkipWithError("an add and remove lost a carried component's value");
    } else {
        // Dividing by the 1,024 pairs of a round gives the time per pair: a round of 51,200 ns is
        // reported as 50 ns.
        Bench::SideBySide(
            state, [&] { round(three, threes); }, [&] { round(one, ones); }, 1024.0, "ns");
    }
    World::Destroy(one);
    World::Destroy(three);
}
BENCHMARK(AddRemoveCarryingRatio)->Iterations(400);

// Recording 256 adds and sets into a warm buffer, against a plain vector of tagged value records.
void RecordCommands(benchmark::State& state) {
    World& w = World::Create();
    std::vector<Entity> es;
    for (int i = 0; i < 64; ++i) es.push_back(w.Create(Position{}));
    // Sized for one iteration: 64 entities with four commands each.
    CommandBuffer buffer(256);
    for (auto _ : state) {
        for (Entity e : es) {
            buffer.Add<Health>(e, Health{1});
            buffer.Set<Position>(e, Position{1, 2, 3});
            buffer.Add<Armor>(e, Armor{2});
            buffer.Add<Marked>(e);
        }
        benchmark::DoNotOptimize(buffer.Size());
        // The commands are dropped and not played into the world, so only recording is timed and
        // each iteration records the same 256.
        buffer.Clear();
    }
    state.SetItemsProcessed(state.iterations() * 256);
    World::Destroy(w);
}
BENCHMARK(RecordCommands);

void ReferencePlainRecords(benchmark::State& state) {
    // In the records put below, kind is 0 for an add and 1 for a set, and type numbers the
    // component. A value must be trivially copyable and fit the 16 bytes; the largest here,
    // Position, takes 12.
    struct Plain {
        int kind;
        Entity target;
        int type;
        alignas(8) unsigned char value[16];
    };
    std::vector<Plain> records;
    records.reserve(256);
    std::vector<Entity> es;
    // No world is needed: the handles are only copied into records, never looked up.
    for (int i = 0; i < 64; ++i) es.push_back(Entity{i, 0});
    const auto put = [&records](int kind, Entity e, int type, const auto& v) {
        Plain& p = records.emplace_back();
        p.kind = kind;
        p.target = e;
        p.type = type;
        std::memcpy(p.value, &v, sizeof v);
    };
    for (auto _ : state) {
        for (Entity e : es) {
            put(0, e, 1, Health{1});
            put(1, e, 2, Position{1, 2, 3});
            put(0, e, 3, Armor{2});
            put(0, e, 4, Marked{});
        }
        benchmark::DoNotOptimize(records.data());
        records.clear();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(ReferencePlainRecords);
}  // namespace
