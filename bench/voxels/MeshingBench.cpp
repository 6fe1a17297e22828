// Meshing one 16 x 16 x 16 chunk with its four horizontal neighbours: the chunk mesh job (planning
// and execution, as the world driver runs it) next to a plain face-culling mesher that reads the live
// chunks directly, and the job alone on a chunk of mesh blocks. Counter "allocs" is the number of heap
// allocations per chunk once warm.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>

#include <benchmark/benchmark.h>

#include "platform/files/ResourceStore.hpp"
#include "voxels/DrawChunkJob.hpp"
#include "voxels/ObjMeshFile.hpp"
#include "voxels/VoxelWorld.hpp"

namespace {
std::atomic<int64_t> allocations{0};
}

// Kept out of line so the compiler never pairs an inlined malloc or free with the other side.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Voxels;

namespace {

Block Plain(const char* id, int16_t tile, ERenderLayer layer = ERenderLayer::Solid) {
    Block block;
    block.Id = id;
    block.Mesh = EBlockMesh::Block;
    block.Layer = layer;
    block.Textures = std::vector<int16_t>(6, tile);
    return block;
}

enum class Fill { Terrain, Checkerboard, Empty, Stairs };

struct Scene {
    explicit Scene(Fill fill) {
        auto database = std::make_shared<BlocksDatabase>();
        database->Meshes.push_back(std::make_shared<MeshVoxelPrefab>(
            "Stairs", ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), "Shapes/Stairs.obj")));
        Block stairs = Plain("Stairs.Block", 8);
        stairs.Mesh = EBlockMesh::Mesh;
        stairs.Prefab = "Stairs";
        stairs.Transparency = 0xF0;
        std::vector<Block> blocks{Plain("Stone.Block", 3), Plain("Dirt.Block", 2), Plain("Grassy.Block", 1),
                                  Plain("Leaves.Block", 13, ERenderLayer::Grass), stairs};
        World = std::make_unique<VoxelWorld>(database, int3{16, 16, 16}, std::make_shared<Pallete>(database, blocks),
                                             std::make_shared<VoxelRenderingQueue>());
        std::mt19937 random(3);
        for (const int3 c : {int3{0, 0, 0}, int3{-1, 0, 0}, int3{1, 0, 0}, int3{0, 0, -1}, int3{0, 0, 1}}) {
            World->CreateChunkAt(c);
            for (int x = 0; x < 16; ++x) {
                for (int z = 0; z < 16; ++z) {
                    const int3 column{c.x * 16 + x, 0, c.z * 16 + z};
                    // Rolling ground 4..9 cells high, dirt under a grassy top, a few bushes.
                    const int height =
                        4 + static_cast<int>((column.x * 7 + column.z * 3) / 5 % 3) + static_cast<int>(random() % 3);
                    for (int y = 0; y < 16; ++y) {
                        const int3 w = column + int3{0, y, 0};
                        switch (fill) {
                            case Fill::Terrain:
                                if (y < height - 3)
                                    World->SetVoxel(w, "Stone.Block", 0);
                                else if (y < height)
                                    World->SetVoxel(w, "Dirt.Block", 0);
                                else if (y == height)
                                    World->SetVoxel(w, "Grassy.Block", 0);
                                else if (y == height + 1 && random() % 9 == 0)
                                    World->SetVoxel(w, "Leaves.Block", 0);
                                break;
                            case Fill::Checkerboard:
                                if ((x + y + z) % 2 == 0) World->SetVoxel(w, "Stone.Block", 0);
                                break;
                            case Fill::Empty:
                                break;
                            case Fill::Stairs:  // flights of turned stairs on every other cell
                                if ((x + z) % 2 == 0 && y < 8)
                                    World->SetVoxel(w, "Stairs.Block", static_cast<uint8_t>((x + y) % 4));
                                break;
                        }
                    }
                }
            }
        }
        World->TryGetChunk(int3{0, 0, 0}, Center);
    }
    std::unique_ptr<VoxelWorld> World;
    Chunk* Center = nullptr;
};

// The reference: per voxel, the Back, Left and Up neighbours read straight from the live arrays, and
// one quad per exposed face with the same vertex layout as the job.
class PlainMesher {
public:
    std::vector<float3> Vertices, Normals;
    std::vector<float2> Uv;
    std::vector<Color32> Colors;
    std::vector<int32_t> Triangles;

    PlainMesher() {
        for (auto* v : {&Vertices, &Normals}) v->reserve(8192);
        Uv.reserve(8192);
        Colors.reserve(8192);
        Triangles.reserve(8192);
    }

    void Mesh(const Chunk& chunk, const ChunkNeighbours& neighbours) {
        Vertices.clear();
        Normals.clear();
        Uv.clear();
        Colors.clear();
        Triangles.clear();
        const Chunk* back = neighbours.Chunks[static_cast<size_t>(Direction::Back)];
        const Chunk* left = neighbours.Chunks[static_cast<size_t>(Direction::Left)];
        auto opaque = [](const Chunk& c, int index) {
            const uint8_t id = c.Blocks[static_cast<size_t>(index)].Id;
            return id != 0 && c.Pallete[id]->RenderType == ERenderType::Solid;
        };
        int w = 0;
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 16; ++y) {
                for (int z = 0; z < 16; ++z, ++w) {
                    const uint8_t id = chunk.Blocks[static_cast<size_t>(w)].Id;
                    if (id == 0) continue;
                    const BlockCache& block = *chunk.Pallete[id];
                    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
                    const float l = fx - 0.5f, r = fx + 0.5f, d = fy - 0.5f, u = fy + 0.5f, b = fz - 0.5f,
                                f = fz + 0.5f;
                    const bool backHidden = z > 0 ? opaque(chunk, w - 1) : back && opaque(*back, w + 15);
                    const bool leftHidden = x > 0 ? opaque(chunk, w - 256) : left && opaque(*left, w + 15 * 256);
                    const bool upHidden = y < 15 && opaque(chunk, w + 16);
                    if (!backHidden) Quad({l, d, b}, {l, u, b}, {r, u, b}, {r, d, b}, {0, 0, -1}, block.Uv[0]);
                    if (!leftHidden) Quad({l, d, f}, {l, u, f}, {l, u, b}, {l, d, b}, {-1, 0, 0}, block.Uv[3]);
                    if (!upHidden) Quad({l, u, f}, {r, u, f}, {r, u, b}, {l, u, b}, {0, 1, 0}, block.Uv[5]);
                }
            }
        }
    }

private:
    void Quad(float3 a, float3 b, float3 c, float3 d, float3 normal, const FaceUv& uv) {
        const auto n = static_cast<int32_t>(Vertices.size());
        Vertices.insert(Vertices.end(), {a, b, c, d});
        Normals.insert(Normals.end(), 4, normal);
        Uv.insert(Uv.end(), uv.begin(), uv.end());
        Colors.insert(Colors.end(), 4, Color32{255, 255, 255, 255});
        Triangles.insert(Triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
    }
};

void BM_Job(benchmark::State& state, Fill fill) {
    Scene scene(fill);
    DrawChunkJob job(scene.World->Index());
    std::vector<BlockJobCache> storage;
    const ChunkNeighbours neighbours = scene.World->GetNeighbours({0, 0, 0});
    auto once = [&] {
        job.PlanDrawAndVisibility({0, 0, 0}, *scene.Center, DrawChunkJob::MakeBlocks(*scene.Center, storage),
                                  neighbours);
        job.Execute();
    };
    once();  // warm the buffers
    const int64_t before = allocations.load();
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(job.Mesh.Solid.Vertices.data());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] =
        static_cast<double>(job.Mesh.Solid.Vertices.size() + job.Mesh.Grasslike.Vertices.size());
}

void BM_Reference(benchmark::State& state, Fill fill) {
    Scene scene(fill);
    PlainMesher mesher;
    const ChunkNeighbours neighbours = scene.World->GetNeighbours({0, 0, 0});
    mesher.Mesh(*scene.Center, neighbours);
    const int64_t before = allocations.load();
    for (auto _ : state) {
        mesher.Mesh(*scene.Center, neighbours);
        benchmark::DoNotOptimize(mesher.Vertices.data());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = static_cast<double>(mesher.Vertices.size());
}

BENCHMARK_CAPTURE(BM_Job, Terrain, Fill::Terrain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Terrain, Fill::Terrain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Job, Checkerboard, Fill::Checkerboard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Checkerboard, Fill::Checkerboard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Job, Empty, Fill::Empty)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Empty, Fill::Empty)->Unit(benchmark::kMicrosecond);
// Mesh blocks only: the plain mesher has no shapes, so this case has no reference.
BENCHMARK_CAPTURE(BM_Job, Stairs, Fill::Stairs)->Unit(benchmark::kMicrosecond);

}  // namespace
