// Meshing one 16 x 16 x 16 chunk with its eight horizontal neighbours: the chunk mesh job (planning
// and execution, as the world driver runs it) next to a plain table-driven face-culling mesher that
// reads the live chunks directly and builds the same faces (checked before timing), and the job alone
// on a chunk of mesh blocks. Counter "allocs" is the number of heap allocations per chunk once warm.
// MeshingRatio times the job side by side with the plain mesher that does not shade (the same faces,
// corners, normals and texture coordinates, one tint per face, no corner shading and no diagonal
// choice) and prints project_us / plain_us as ratio: medians of interleaved rounds.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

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
        for (const int3 c : {int3{0, 0, 0}, int3{-1, 0, 0}, int3{1, 0, 0}, int3{0, 0, -1}, int3{0, 0, 1},
                             int3{-1, 0, -1}, int3{1, 0, -1}, int3{-1, 0, 1}, int3{1, 0, 1}}) {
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

// The reference: a plain face-culling mesher driven by a table of the three faces it builds (Back,
// Left, Up: the faces the game's camera sees). It reads the live chunk and its neighbours directly, looks
// up once per chunk which palette entries hide a neighbouring face, and writes each visible face's four
// vertices (the same corners, normals, texture coordinates and grey tint as the job) into buffers
// reserved once. With no chunk below it closes the floor: one quad under a full bottom layer, else a
// Down face under each bottom cell. Corners are shaded from a padded 18^3 grid of solid cells (the chunk,
// one layer of each of the six neighbours and the diagonal neighbours' corner columns), darkened by the
// cells beside them on the face's side, with the quad split along its lighter diagonal. Unshaded, it
// builds no grid and keeps every corner at the face's tint and every quad on its first diagonal.
template <bool Shaded>
class PlainMesher {
public:
    struct Buffers {
        std::vector<float3> Vertices, Normals;
        std::vector<float2> Uv;
        std::vector<Color32> Colors;
        std::vector<int32_t> Triangles;
        void Clear() {
            Vertices.clear();
            Normals.clear();
            Uv.clear();
            Colors.clear();
            Triangles.clear();
        }
        void Reserve(size_t n) {
            Vertices.reserve(n);
            Normals.reserve(n);
            Uv.reserve(n);
            Colors.reserve(n);
            Triangles.reserve(n);
        }
    };
    Buffers Solid, Grass;

    PlainMesher() {
        Solid.Reserve(8192);
        Grass.Reserve(2048);
    }

    void Mesh(const Chunk& chunk, const ChunkNeighbours& neighbours) {
        Solid.Clear();
        Grass.Clear();
        std::array<bool, 256> opaque{}, own{};
        Opaque(chunk, own);
        const Chunk* back = neighbours.Chunks[static_cast<size_t>(Direction::Back)];
        const Chunk* left = neighbours.Chunks[static_cast<size_t>(Direction::Left)];
        std::array<bool, 256> backOpaque{}, leftOpaque{};
        if (back) Opaque(*back, backOpaque);
        if (left) Opaque(*left, leftOpaque);
        opaque = own;
        if constexpr (Shaded) Pad(chunk, own, neighbours);
        // With no chunk below, the level's floor is closed: one quad under a bottom layer of full blocks of
        // one render type, else a Down face under each bottom cell.
        const bool openDown = neighbours.Chunks[static_cast<size_t>(Direction::Down)] == nullptr;
        const bool floor = openDown && SolidFloor(chunk);
        if (floor) {
            const BlockCache& block = *chunk.Pallete[chunk.Blocks[0].Id];
            const float l = -H, r = 16 - H;
            Face(block.RenderType == ERenderType::Solid ? Solid : Grass, Down,
                 {float3{l, l, l}, float3{r, l, l}, float3{r, l, r}, float3{l, l, r}}, block.Uv[1], {0, 0, 0});
        }
        int w = 0;
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 16; ++y) {
                for (int z = 0; z < 16; ++z, ++w) {
                    const uint8_t id = chunk.Blocks[static_cast<size_t>(w)].Id;
                    if (id == 0) continue;
                    const BlockCache& block = *chunk.Pallete[id];
                    Buffers& out = block.RenderType == ERenderType::Solid ? Solid : Grass;
                    // The neighbour each face looks at, and whether it hides the face.
                    const bool hidden[3] = {
                        z > 0 ? opaque[chunk.Blocks[static_cast<size_t>(w - 1)].Id]
                              : back && backOpaque[back->Blocks[static_cast<size_t>(w + 15)].Id],
                        x > 0 ? opaque[chunk.Blocks[static_cast<size_t>(w - 256)].Id]
                              : left && leftOpaque[left->Blocks[static_cast<size_t>(w + 15 * 256)].Id],
                        y < 15 && opaque[chunk.Blocks[static_cast<size_t>(w + 16)].Id]};
                    const float3 centre{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                    for (int f = 0; f < 3; ++f)
                        if (!hidden[f]) Face(out, Faces[f], centre, block.Uv, {x, y, z});
                    if (y == 0 && openDown && !floor && block.MeshType == EBlockMesh::Block)
                        Face(out, Down, centre, block.Uv, {x, y, z});
                }
            }
        }
    }

private:
    struct FaceTable {
        std::array<float3, 4> Corners;  // offsets from the cell's centre, in the order the triangles use
        float3 Normal;
        int Side;  // direction-table position of the face's texture coordinates
        std::array<int, 3> Out;  // the cell the face looks at
        int U, V;  // the face's two in-plane axes
    };
    static constexpr float H = 0.5f;
    static constexpr std::array<FaceTable, 3> Faces{{
        {{float3{-H, -H, -H}, float3{-H, H, -H}, float3{H, H, -H}, float3{H, -H, -H}}, float3{0, 0, -1}, 0, {0, 0, -1}, 0, 1},  // Back
        {{float3{-H, -H, H}, float3{-H, H, H}, float3{-H, H, -H}, float3{-H, -H, -H}}, float3{-1, 0, 0}, 3, {-1, 0, 0}, 1, 2},  // Left
        {{float3{-H, H, H}, float3{H, H, H}, float3{H, H, -H}, float3{-H, H, -H}}, float3{0, 1, 0}, 5, {0, 1, 0}, 2, 0},       // Up
    }};
    static constexpr FaceTable Down{
        {float3{-H, -H, -H}, float3{H, -H, -H}, float3{H, -H, H}, float3{-H, -H, H}}, float3{0, -1, 0}, 1, {0, -1, 0}, 0, 2};
    static constexpr float CornerLight[4] = {1.0f, 0.82f, 0.68f, 0.56f};

    // Solid cells of the chunk padded by one layer of each face neighbour and the corner columns of the
    // diagonal ones; the pad's other edges and corners stay open.
    std::array<bool, 18 * 18 * 18> _solid{};
    static constexpr size_t Padded(int x, int y, int z) {
        return static_cast<size_t>(((x + 1) * 18 + (y + 1)) * 18 + (z + 1));
    }
    void Pad(const Chunk& chunk, const std::array<bool, 256>& own, const ChunkNeighbours& neighbours) {
        _solid.fill(false);
        for (int x = 0, w = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z, ++w)
                    _solid[Padded(x, y, z)] = own[chunk.Blocks[static_cast<size_t>(w)].Id];
        // Each neighbour's layer against this chunk: the direction, the axis and which end of it.
        struct Side {
            Direction Dir;
            int Axis, Inside, Outside;
        };
        for (const Side side :
             {Side{Direction::Left, 0, 15, -1}, Side{Direction::Right, 0, 0, 16}, Side{Direction::Down, 1, 15, -1},
              Side{Direction::Up, 1, 0, 16}, Side{Direction::Back, 2, 15, -1}, Side{Direction::Forward, 2, 0, 16}}) {
            const Chunk* other = neighbours.Chunks[static_cast<size_t>(side.Dir)];
            if (!other) continue;
            std::array<bool, 256> solid{};
            Opaque(*other, solid);
            for (int a = 0; a < 16; ++a)
                for (int b = 0; b < 16; ++b) {
                    std::array<int, 3> in{}, out{};
                    in[static_cast<size_t>(side.Axis)] = side.Inside;
                    out[static_cast<size_t>(side.Axis)] = side.Outside;
                    const auto u = static_cast<size_t>((side.Axis + 1) % 3),
                               v = static_cast<size_t>((side.Axis + 2) % 3);
                    in[u] = out[u] = a;
                    in[v] = out[v] = b;
                    _solid[Padded(out[0], out[1], out[2])] =
                        solid[other->Blocks[static_cast<size_t>(in[0] * 256 + in[1] * 16 + in[2])].Id];
                }
        }
        // The corner column of each chunk beside both an x and a z neighbour.
        for (const int dx : {-1, 1})
            for (const int dz : {-1, 1}) {
                const Chunk* other = neighbours.Diagonals[ChunkNeighbours::DiagonalIndex(dx, dz)];
                if (!other) continue;
                std::array<bool, 256> solid{};
                Opaque(*other, solid);
                const int inX = dx < 0 ? 15 : 0, inZ = dz < 0 ? 15 : 0;
                for (int y = 0; y < 16; ++y)
                    _solid[Padded(dx < 0 ? -1 : 16, y, dz < 0 ? -1 : 16)] =
                        solid[other->Blocks[static_cast<size_t>(inX * 256 + y * 16 + inZ)].Id];
            }
    }

    // Palette entries that hide the face of a neighbouring cell: solid full blocks.
    static void Opaque(const Chunk& chunk, std::array<bool, 256>& out) {
        for (size_t i = 1; i < chunk.PalleteLength; ++i) {
            const BlockCache* block = chunk.Pallete[i];
            out[i] = block && block->MeshType == EBlockMesh::Block && block->RenderType == ERenderType::Solid;
        }
    }

    // Whether the bottom layer is all full blocks of the first one's render type.
    static bool SolidFloor(const Chunk& chunk) {
        const BlockCache* first = chunk.Blocks[0].Id == 0 ? nullptr : chunk.Pallete[chunk.Blocks[0].Id];
        if (!first || first->MeshType != EBlockMesh::Block) return false;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z) {
                const uint8_t id = chunk.Blocks[static_cast<size_t>(x * 256 + z)].Id;
                const BlockCache* block = id == 0 ? nullptr : chunk.Pallete[id];
                if (!block || block->MeshType != EBlockMesh::Block || block->RenderType != first->RenderType)
                    return false;
            }
        return true;
    }

    void Face(Buffers& out, const FaceTable& face, float3 centre, const std::vector<FaceUv>& uv,
              std::array<int, 3> cell) {
        const auto& c = face.Corners;
        Face(out, face, {centre + c[0], centre + c[1], centre + c[2], centre + c[3]},
             uv[static_cast<size_t>(face.Side)], cell);
    }
    void Face(Buffers& out, const FaceTable& face, const std::array<float3, 4>& corners, const FaceUv& uv,
              std::array<int, 3> cell) {
        const auto n = static_cast<int32_t>(out.Vertices.size());
        const Color32 tint = Tint();
        static constexpr int32_t Split[6] = {0, 1, 2, 0, 2, 3}, Flipped[6] = {1, 2, 3, 1, 3, 0};
        if constexpr (!Shaded) {
            for (size_t k = 0; k < 4; ++k) {
                out.Vertices.push_back(corners[k]);
                out.Normals.push_back(face.Normal);
                out.Uv.push_back(uv[k]);
                out.Colors.push_back(tint);
            }
            for (size_t i = 0; i < 6; ++i) out.Triangles.push_back((n + Split[i]) & 0xFFFF);
            return;
        }
        std::array<int, 3> front{cell[0] + face.Out[0], cell[1] + face.Out[1], cell[2] + face.Out[2]};
        std::array<int, 4> shade{};
        for (size_t k = 0; k < 4; ++k) {
            const float3 corner = face.Corners[k];
            const int su = corner[face.U] > 0 ? 1 : -1, sv = corner[face.V] > 0 ? 1 : -1;
            std::array<int, 3> a = front, b = front, across = front;
            a[static_cast<size_t>(face.U)] += su;
            b[static_cast<size_t>(face.V)] += sv;
            across[static_cast<size_t>(face.U)] += su;
            across[static_cast<size_t>(face.V)] += sv;
            const bool sa = Shades(a), sb = Shades(b);
            shade[k] = sa && sb ? 3 : int{sa} + int{sb} + int{Shades(across)};
            const float light = CornerLight[shade[k]];
            out.Vertices.push_back(corners[k]);
            out.Normals.push_back(face.Normal);
            out.Uv.push_back(uv[k]);
            out.Colors.push_back(Color32{static_cast<uint8_t>(tint.r * light + 0.5f),
                                         static_cast<uint8_t>(tint.g * light + 0.5f),
                                         static_cast<uint8_t>(tint.b * light + 0.5f), tint.a});
        }
        const int32_t* order = shade[0] + shade[2] > shade[1] + shade[3] ? Flipped : Split;
        for (size_t i = 0; i < 6; ++i) out.Triangles.push_back((n + order[i]) & 0xFFFF);
    }
    bool Shades(std::array<int, 3> c) const {
        for (const int v : c)
            if (v < -1 || v > 16) return false;
        return _solid[Padded(c[0], c[1], c[2])];
    }

    // The job's grey tint: a wrapping linear congruential sequence picking one of eleven greys per face.
    Color32 Tint() {
        _random = static_cast<int32_t>(static_cast<uint32_t>(_random) * 39293u + 660397451u) % 2147483647;
        return SolidVoxelJobMeshDrawer::RandomColors[static_cast<size_t>(((_random & 255) % 24 + 231) % 11)];
    }
    int32_t _random = 0;
};

using ShadedMesher = PlainMesher<true>;
using UnshadedMesher = PlainMesher<false>;

// Whether the job's buffers hold exactly the faces the plain mesher built, in the same order.
bool SameFaces(const MeshData& job, const ShadedMesher::Buffers& plain) {
    return job.Vertices == plain.Vertices && job.Normals == plain.Normals && job.Uv == plain.Uv &&
           job.Colors == plain.Colors && job.Triangles == plain.Triangles;
}

// The same, but for the corner colours and each quad's diagonal: the job's six indices of a quad are
// the unshaded ones on either diagonal.
bool SameUnshadedFaces(const MeshData& job, const UnshadedMesher::Buffers& plain) {
    if (job.Vertices != plain.Vertices || job.Normals != plain.Normals || job.Uv != plain.Uv ||
        job.Colors.size() != plain.Colors.size() || job.Triangles.size() != plain.Triangles.size())
        return false;
    for (size_t q = 0; q + 6 <= job.Triangles.size(); q += 6) {
        const int32_t n = plain.Triangles[q];
        const std::array<int32_t, 6> flipped{(n + 1) & 0xFFFF, (n + 2) & 0xFFFF, (n + 3) & 0xFFFF,
                                             (n + 1) & 0xFFFF, (n + 3) & 0xFFFF, n};
        if (!std::equal(job.Triangles.begin() + static_cast<std::ptrdiff_t>(q),
                        job.Triangles.begin() + static_cast<std::ptrdiff_t>(q + 6),
                        plain.Triangles.begin() + static_cast<std::ptrdiff_t>(q)) &&
            !std::equal(flipped.begin(), flipped.end(), job.Triangles.begin() + static_cast<std::ptrdiff_t>(q)))
            return false;
    }
    return true;
}

// Meshes the centre chunk of a fresh scene both ways, from the same starting tint.
template <bool Shaded>
bool SameResult(Fill fill) {
    Scene scene(fill);
    DrawChunkJob job(scene.World->Index());
    std::vector<BlockJobCache> storage;
    const ChunkNeighbours neighbours = scene.World->GetNeighbours({0, 0, 0});
    job.PlanDrawAndVisibility({0, 0, 0}, *scene.Center, DrawChunkJob::MakeBlocks(*scene.Center, storage), neighbours);
    job.Execute();
    PlainMesher<Shaded> mesher;
    mesher.Mesh(*scene.Center, neighbours);
    if constexpr (Shaded)
        return SameFaces(job.Mesh.Solid, mesher.Solid) && SameFaces(job.Mesh.Grasslike, mesher.Grass);
    else
        return SameUnshadedFaces(job.Mesh.Solid, mesher.Solid) && SameUnshadedFaces(job.Mesh.Grasslike, mesher.Grass);
}

void BM_Job(benchmark::State& state, Fill fill, EMeshFaces faces = EMeshFaces::CameraFacing) {
    Scene scene(fill);
    DrawChunkJob job(scene.World->Index());
    job.SetFaces(faces);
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
    if (!SameResult<true>(fill)) {
        state.SkipWithError("the job and the plain mesher built different faces");
        return;
    }
    Scene scene(fill);
    ShadedMesher mesher;
    const ChunkNeighbours neighbours = scene.World->GetNeighbours({0, 0, 0});
    mesher.Mesh(*scene.Center, neighbours);
    const int64_t before = allocations.load();
    for (auto _ : state) {
        mesher.Mesh(*scene.Center, neighbours);
        benchmark::DoNotOptimize(mesher.Solid.Vertices.data());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = static_cast<double>(mesher.Solid.Vertices.size() + mesher.Grass.Vertices.size());
}

// Rounds alternate the job and the unshaded plain mesher, Chunks meshings each; the medians of the
// rounds' times per chunk give the ratio, so a change of load hits both sides alike.
void MeshingRatio(benchmark::State& state, Fill fill) {
    if (!SameResult<false>(fill)) {
        state.SkipWithError("the job and the unshaded plain mesher built different faces");
        return;
    }
    Scene scene(fill);
    DrawChunkJob job(scene.World->Index());
    std::vector<BlockJobCache> storage;
    UnshadedMesher mesher;
    const ChunkNeighbours neighbours = scene.World->GetNeighbours({0, 0, 0});
    auto project = [&] {
        job.PlanDrawAndVisibility({0, 0, 0}, *scene.Center, DrawChunkJob::MakeBlocks(*scene.Center, storage),
                                  neighbours);
        job.Execute();
        benchmark::DoNotOptimize(job.Mesh.Solid.Vertices.data());
        benchmark::ClobberMemory();
    };
    auto plain = [&] {
        mesher.Mesh(*scene.Center, neighbours);
        benchmark::DoNotOptimize(mesher.Solid.Vertices.data());
        benchmark::ClobberMemory();
    };
    project();  // warm both
    plain();
    constexpr int Chunks = 8;
    using Clock = std::chrono::steady_clock;
    std::vector<double> projectUs, plainUs;
    projectUs.reserve(static_cast<size_t>(state.max_iterations));
    plainUs.reserve(static_cast<size_t>(state.max_iterations));
    const int64_t before = allocations.load();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < Chunks; ++i) project();
        const auto t1 = Clock::now();
        for (int i = 0; i < Chunks; ++i) plain();
        const auto t2 = Clock::now();
        projectUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / Chunks);
        plainUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / Chunks);
    }
    const int64_t allocated = allocations.load() - before;
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double p = median(projectUs), q = median(plainUs);
    state.counters["project_us"] = p;
    state.counters["plain_us"] = q;
    state.counters["ratio"] = p / q;
    state.counters["allocs"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_Job, Terrain, Fill::Terrain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Terrain, Fill::Terrain)->Unit(benchmark::kMicrosecond);
// What the developer scenes' free camera costs: every face meshed.
BENCHMARK_CAPTURE(BM_Job, TerrainAllFaces, Fill::Terrain, EMeshFaces::All)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Job, Checkerboard, Fill::Checkerboard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Checkerboard, Fill::Checkerboard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Job, Empty, Fill::Empty)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Reference, Empty, Fill::Empty)->Unit(benchmark::kMicrosecond);
// Mesh blocks only: the plain mesher has no shapes, so this case has no reference.
BENCHMARK_CAPTURE(BM_Job, Stairs, Fill::Stairs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MeshingRatio, Terrain, Fill::Terrain)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(MeshingRatio, Checkerboard, Fill::Checkerboard)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
