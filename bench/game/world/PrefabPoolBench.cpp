// Spawning and despawning 1,000 pooled instances through the prefab pool, once warm, beside the same
// engine work done over a plain stack of objects. The "allocations" counter is operator new calls per
// iteration (1,000 spawns and 1,000 despawns): a warm pool makes none.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/world/ArchBehaviour.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/WhenAll.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace {
// Counts calls, not bytes. Both benchmarks read it before and after each iteration's work and add
// up the differences, so what the setup allocates stays out of the figure. It is atomic because
// operator new may be called from several threads at once.
std::atomic<long> gAllocations{0};
}
// None of these is inlined, so the compiler never pairs a malloc it can see with a delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken here for a failure and throw, while operator
    // new must return a non-null pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Ecs::Game;
constexpr int Count = 1000;

struct World {
    World() {
        std::filesystem::create_directories(folder);
        // The stream is a temporary, closed at the end of this statement, so the whole document is
        // on disk before the asset system can read it.
        std::ofstream(folder / "Tree.json")
            << R"({"format": "vv-template", "version": 1, "root": {"name": "Tree", "components": [{"type": "ArchBehaviour"}], "children": [{"name": "Trunk"}, {"name": "Crown"}]}})";
        registry.Register<ArchBehaviour>("ArchBehaviour",
                                         [](ArchBehaviour&, const Platform::Json&, Platform::DocumentContext&) {});
        catalog.Add("Tree", Platform::Assets::AssetKind::Template, "Tree.json");
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder}),
                                                                 scenes, registry);
        assets->BindToLoop(loop);
        // The span points at the `records` member itself, which is initialized before this body
        // runs and outlives the provider.
        names = std::make_unique<CompoundPrefabProvider>(std::span<const std::vector<PrefabRecord>>(&records, 1));
        instances = std::make_unique<InstancePoolProvider>(*names, *assets);
        parent = std::make_unique<ParentProvider>(scenes);
        pool = std::make_unique<PrefabPool>(*parent, *instances);
        container = &scenes.CreateGameObject("PrewarmContainer").GetTransform();
        instances->SetParent(container);

        std::vector<Platform::Task<Instance>> tasks;
        // All the spawns are started before any instance is given back, so the pool cannot meet a
        // later request with an instance returned from an earlier one. That leaves it holding
        // enough for Count to be out at once.
        for (int i = 0; i < Count; ++i)
            tasks.push_back(
                instances->Spawn("Tree", parent->Parent(), {}, Platform::Quaternion::Identity()).TakeTask());
        auto all = Platform::WhenAll(std::move(tasks));
        all.Start();
        while (!all.IsCompleted()) loop.RunFrame();
        for (auto& instance : all.Result()) {
            plain.push_back(&scenes.CreateGameObject("Plain"));
            instances->Despawn("Tree", instance.Require());
        }
    }
    ~World() {
        // Users go before what they use: the pool refers to the instances, and they to the assets.
        // The resets are explicit because members are destroyed only after this body, and the
        // folder is to be removed once the asset system is gone.
        pool.reset();
        instances.reset();
        assets.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "vv-bench-prefab-pool";
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    Platform::PlayerLoop loop;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    std::vector<PrefabRecord> records{{"Tree", "Tree"}};
    std::unique_ptr<CompoundPrefabProvider> names;
    std::unique_ptr<InstancePoolProvider> instances;
    std::unique_ptr<ParentProvider> parent;
    std::unique_ptr<PrefabPool> pool;
    Platform::Transform* container = nullptr;
    std::vector<Platform::GameObject*> plain;
};

World& Shared() {
    // Built on the first call, before that benchmark's timed loop, then shared, so the pool is
    // warmed once however often the functions are run.
    static World world;
    return world;
}

void BM_PrefabPoolSpawnDespawn(benchmark::State& state) {
    World& world = Shared();
    std::vector<Instance> spawned;
    // Room for a full round up front: push_back never reallocates, and clear() keeps the capacity,
    // so this vector adds nothing to the count.
    spawned.reserve(Count);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        for (int i = 0; i < Count; ++i) {
            InstanceRequest request =
                world.pool->Spawn("Tree", {static_cast<float>(i), 0, 0}, Platform::Quaternion::Identity(), true);
            // The value is taken with no frame run since the spawn, so this relies on the request
            // being complete on return.
            spawned.push_back(request.Value());
        }
        // Everything goes back within the iteration, so the next one starts with the same stock.
        for (auto& instance : spawned) world.pool->Despawn("Tree", instance.Require());
        spawned.clear();
        allocations += gAllocations.load() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // One item is a spawn and its despawn together.
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PrefabPoolSpawnDespawn);

// The same engine work over a plain stack: place, activate, deactivate, reparent, reset the pose.
void BM_PlainStackSpawnDespawn(benchmark::State& state) {
    World& world = Shared();
    // A copy, so the shared list stays as it was. Count pops empty it exactly and the second loop
    // refills it within its capacity, without allocating.
    std::vector<Platform::GameObject*> free = world.plain;
    std::vector<Platform::GameObject*> spawned;
    spawned.reserve(Count);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        for (int i = 0; i < Count; ++i) {
            Platform::GameObject* object = free.back();
            free.pop_back();
            object->GetTransform().SetPositionAndRotation({static_cast<float>(i), 0, 0},
                                                          Platform::Quaternion::Identity());
            object->SetActive(true);
            spawned.push_back(object);
        }
        for (Platform::GameObject* object : spawned) {
            object->SetActive(false);
            Platform::Transform& t = object->GetTransform();
            t.SetParent(world.container);
            // The local pose is relative to the parent, so it is reset after the reparenting.
            t.SetLocalPosition({});
            t.SetLocalRotation(Platform::Quaternion::Identity());
            t.SetLocalScale(Platform::Vector3::One());
            free.push_back(object);
        }
        spawned.clear();
        allocations += gAllocations.load() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_PlainStackSpawnDespawn);

}  // namespace
