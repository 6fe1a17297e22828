// Hot paths of the voxel world: model file reading and writing, voxel reads and writes by world cell.
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "platform/files/FileIo.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"

using namespace Voxels;

namespace {

class ShapeStub : public MeshVoxelPrefab {
public:
    const std::string& Name() const override { return _name; }
    MeshPrefab CreateTriangles(const std::vector<float2>&, float) override { return {}; }
    MeshPrefab CreateTrianglesWithDefaultTexture(float) override { return {}; }

private:
    std::string _name = "Stairs";
};

Block Plain(const char* id, int16_t tile) {
    Block block;
    block.Id = id;
    block.Mesh = EBlockMesh::Block;
    block.Textures = std::vector<int16_t>(6, tile);
    return block;
}

struct BenchWorld {
    BenchWorld() {
        auto database = std::make_shared<BlocksDatabase>();
        database->Meshes.push_back(std::make_shared<ShapeStub>());
        Block stairs = Plain("Stairs.Block", 8);
        stairs.Mesh = EBlockMesh::Mesh;
        stairs.Prefab = "Stairs";
        stairs.Transparency = 0xF0;
        std::vector<Block> blocks{Plain("Stone.Block", 3), Plain("Dirt.Block", 2), Plain("Grassy.Block", 1),
                                  Plain("Planks.Block", 8), stairs};
        World = std::make_unique<VoxelWorld>(database, int3{16, 16, 16}, std::make_shared<Pallete>(database, blocks),
                                             std::make_shared<VoxelRenderingQueue>());
        // 8 x 8 chunks of layered ground with scattered planks and turned stairs above it.
        std::mt19937 random(1);
        for (int cx = 0; cx < 8; ++cx) {
            for (int cz = 0; cz < 8; ++cz) {
                World->CreateChunkAt(int3{cx, 0, cz});
                for (int x = 0; x < 16; ++x) {
                    for (int z = 0; z < 16; ++z) {
                        const int3 base{cx * 16 + x, 0, cz * 16 + z};
                        World->SetVoxel(base, "Stone.Block", 0);
                        World->SetVoxel(base + int3{0, 1, 0}, "Dirt.Block", 0);
                        World->SetVoxel(base + int3{0, 2, 0}, "Dirt.Block", 0);
                        World->SetVoxel(base + int3{0, 3, 0}, "Grassy.Block", 0);
                        if (random() % 7 == 0) World->SetVoxel(base + int3{0, 4, 0}, "Planks.Block", 0);
                        if (random() % 11 == 0)
                            World->SetVoxel(base + int3{0, 5, 0}, "Stairs.Block", static_cast<uint8_t>(random() % 4));
                    }
                }
                for (auto& voxel : World->Chunks[int3{cx, 0, cz}]->Blocks)
                    voxel.Visibility = voxel.Id != 0 ? static_cast<uint8_t>(EDirectionFlags::Up) : 0;
            }
        }
        for (int i = 0; i < 4096; ++i)
            Cells.push_back(int3{static_cast<int>(random() % 128), static_cast<int>(random() % 16),
                                 static_cast<int>(random() % 128)});
    }
    std::unique_ptr<VoxelWorld> World;
    std::vector<int3> Cells;
};

BenchWorld& Shared() {
    static BenchWorld world;
    return world;
}

std::filesystem::path ModelPath() { return std::filesystem::temp_directory_path() / "vv-bench-64-chunks.vox"; }

void BM_SaveModel64Chunks(benchmark::State& state) {
    auto& world = *Shared().World;
    for (auto _ : state) VoxelSaveController::Save(world, ModelPath(), 0x3F);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(ModelPath())));
}
BENCHMARK(BM_SaveModel64Chunks)->Unit(benchmark::kMillisecond);

void BM_LoadModel64ChunksFromBytes(benchmark::State& state) {
    auto& world = *Shared().World;
    VoxelSaveController::Save(world, ModelPath(), 0x3F);
    const auto bytes = Platform::Files::ReadWholeFile(ModelPath());
    std::vector<std::string> names;
    for (auto _ : state) {
        names.clear();
        auto map = VoxelSaveController::Load(world, std::span<const uint8_t>(bytes), names);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadModel64ChunksFromBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadModel64ChunksFromFile(benchmark::State& state) {
    auto& world = *Shared().World;
    VoxelSaveController::Save(world, ModelPath(), 0x3F);
    std::vector<std::string> names;
    for (auto _ : state) {
        names.clear();
        auto map = VoxelSaveController::Load(world, ModelPath(), names);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadModel64ChunksFromFile)->Unit(benchmark::kMicrosecond);

void BM_TryGetVoxel(benchmark::State& state) {
    auto& shared = Shared();
    size_t i = 0;
    Voxel voxel;
    Chunk* chunk = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shared.World->TryGetVoxel(shared.Cells[i++ & 4095], voxel, chunk));
        benchmark::DoNotOptimize(voxel);
    }
}
BENCHMARK(BM_TryGetVoxel);

// Neighbouring cells of one column: answered from the chunk map's one-entry cache.
void BM_TryGetVoxelSameColumn(benchmark::State& state) {
    auto& world = *Shared().World;
    int i = 0;
    Voxel voxel;
    Chunk* chunk = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.TryGetVoxel(int3{32 + (i & 15), (i >> 4) & 15, 70}, voxel, chunk));
        ++i;
    }
}
BENCHMARK(BM_TryGetVoxelSameColumn);

void BM_SetVoxelById(benchmark::State& state) {
    auto& shared = Shared();
    size_t i = 0;
    for (auto _ : state) shared.World->SetVoxel(shared.Cells[i++ & 4095], uint8_t{4}, uint8_t{0});
}
BENCHMARK(BM_SetVoxelById);

void BM_SetVoxelByName(benchmark::State& state) {
    auto& shared = Shared();
    const std::string name = "Stairs.Block";
    size_t i = 0;
    for (auto _ : state) {
        shared.World->SetVoxel(shared.Cells[i & 4095], name, static_cast<uint8_t>(i & 3));
        ++i;
    }
}
BENCHMARK(BM_SetVoxelByName);

}  // namespace
