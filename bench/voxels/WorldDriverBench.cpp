// The world driver's main-thread costs. The frame step that plans eight chunks and uploads eight
// finished meshes (the jobs executed with the timer paused, as the workers would) next to the plain
// alternative of meshing those chunks on the main thread; and one chunk's upload into reused engine
// meshes next to filling fresh ones.
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "platform/scene/SceneManager.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/VoxelWorldRenderer.hpp"

using namespace Voxels;

namespace {

Block Plain(const char* id, int16_t tile) {
    Block block;
    block.Id = id;
    block.Mesh = EBlockMesh::Block;
    block.Textures = std::vector<int16_t>(6, tile);
    return block;
}

// Eight chunks of rolling ground with scattered stone, and everything the driver needs around them.
struct Village {
    Village()
        : Database(std::make_shared<BlocksDatabase>()),
          Palette(std::make_shared<Pallete>(Database, std::vector<Block>{Plain("Grass", 0), Plain("Stone", 3)})),
          Queue(std::make_shared<VoxelRenderingQueue>()),
          World(Database, int3{16, 16, 16}, Palette, Queue),
          Renderer(Scenes, World.Index()),
          Mesher(World, Renderer, *Queue, 0) {
        std::mt19937 random(7);
        for (int c = 0; c < 8; ++c) {
            World.CreateChunkAt({c % 4, 0, c / 4});
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z) {
                    const int height = 3 + static_cast<int>(random() % 4);
                    for (int y = 0; y < height; ++y)
                        World.SetVoxel(int3{(c % 4) * 16 + x, y, (c / 4) * 16 + z}, random() % 5 ? "Grass" : "Stone",
                                       0);
                }
            Renderer.Request({c % 4, 0, c / 4});
        }
        Renderer.Update();
    }
    void QueueAll() {
        for (int c = 0; c < 8; ++c) Queue->EnqueueRedraw({c % 4, 0, c / 4});
    }

    std::shared_ptr<BlocksDatabase> Database;
    std::shared_ptr<Pallete> Palette;
    std::shared_ptr<VoxelRenderingQueue> Queue;
    VoxelWorld World;
    Platform::SceneManager Scenes;
    ChunksRenderer Renderer;
    VoxelWorldRenderer Mesher;
};

// Main-thread cost of bringing eight queued chunks on screen: every frame step until all are uploaded
// (the jobs run with the timer paused, as the workers would run them beside the main thread).
void BM_FrameStepsForEightChunks(benchmark::State& state) {
    Village v;
    for (auto _ : state) {
        state.PauseTiming();
        v.QueueAll();
        state.ResumeTiming();
        while (!v.Queue->RedrawQueue.empty() || v.Mesher.FreeJobs() != VoxelWorldRenderer::JobCount) {
            v.Mesher.Update();
            state.PauseTiming();
            while (v.Mesher.RenderChunkJobNoThread() > 0) {}
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameStepsForEightChunks)->Unit(benchmark::kMicrosecond);

// Reference: meshing the same eight chunks on the main thread, as a game without workers would.
void BM_ReferenceMainThreadMeshing(benchmark::State& state) {
    Village v;
    DrawChunkJob job(v.World.Index());
    std::vector<BlockJobCache> storage;
    for (auto _ : state)
        for (int c = 0; c < 8; ++c) {
            const int3 p{c % 4, 0, c / 4};
            Chunk& chunk = *v.World.CreateChunkAt(p);
            job.PlanDrawAndVisibility(p, chunk, DrawChunkJob::MakeBlocks(chunk, storage), v.World.GetNeighbours(p));
            job.Execute();
            job.ApplyVisibility(chunk);
            v.Renderer.DrawChunkAt(chunk, p, job.Mesh);
        }
}
BENCHMARK(BM_ReferenceMainThreadMeshing)->Unit(benchmark::kMicrosecond);

void BM_UploadIntoReusedMeshes(benchmark::State& state) {
    Village v;
    DrawChunkJob job(v.World.Index());
    std::vector<BlockJobCache> storage;
    Chunk& chunk = *v.World.CreateChunkAt({0, 0, 0});
    job.PlanDrawAndVisibility({0, 0, 0}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                              v.World.GetNeighbours({0, 0, 0}));
    job.Execute();
    for (auto _ : state) v.Renderer.DrawChunkAt(chunk, {0, 0, 0}, job.Mesh);
    state.counters["vertices"] = static_cast<double>(job.Mesh.Solid.Vertices.size());
}
BENCHMARK(BM_UploadIntoReusedMeshes)->Unit(benchmark::kMicrosecond);

// Reference: a fresh engine mesh for every upload.
void BM_ReferenceUploadIntoFreshMeshes(benchmark::State& state) {
    Village v;
    DrawChunkJob job(v.World.Index());
    std::vector<BlockJobCache> storage;
    Chunk& chunk = *v.World.CreateChunkAt({0, 0, 0});
    job.PlanDrawAndVisibility({0, 0, 0}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                              v.World.GetNeighbours({0, 0, 0}));
    job.Execute();
    for (auto _ : state) {
        for (const MeshData* data : {&job.Mesh.Solid, &job.Mesh.Grasslike}) {
            auto mesh = std::make_shared<Platform::Render::Mesh>();
            mesh->vertices = data->Vertices;
            mesh->colors = data->Colors;
            mesh->normals = data->Normals;
            mesh->uv0 = data->Uv;
            mesh->SetTriangles(data->Triangles);
            benchmark::DoNotOptimize(mesh);
        }
    }
}
BENCHMARK(BM_ReferenceUploadIntoFreshMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace
