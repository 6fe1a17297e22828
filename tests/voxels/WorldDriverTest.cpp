#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "DriverTestSupport.hpp"
#include "MeshTestSupport.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/ChunkSource.hpp"

using namespace VoxelsTest;

namespace {

// Chunk c with one stone per given cell (cells inside the chunk).
Chunk& StoneChunk(VoxelWorld& world, int3 c, std::initializer_list<int3> cells) {
    Chunk& chunk = *world.CreateChunkAt(c);
    for (const int3 cell : cells) world.SetVoxel(int3{c.x * 16 + cell.x, cell.y, c.z * 16 + cell.z}, "Stone.Block", 0);
    return chunk;
}

// Runs frame steps (executing planned jobs on this thread) until nothing is queued or in flight.
void Settle(DriverWorld& t, int maxFrames = 20) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        t.Mesher.Update();
        t.Mesher.RenderChunkJobNoThread();
        if (t.Queue->RedrawQueue.empty() && t.Mesher.FreeJobs() == VoxelWorldRenderer::JobCount) return;
    }
    FAIL() << "the mesher did not settle";
}

struct BudgetCase {
    int Queued;
    int InFlight;
    int Budget;
    int Planned;
};

class PlanningBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

}  // namespace

TEST_P(PlanningBudgetTest, PlansAThirdOfTheBacklogUpToTheFreeJobs) {
    const BudgetCase c = GetParam();
    DriverWorld t;
    // Chunks in separate columns, each with a renderer already, so planning is limited only by the budget.
    const int total = c.Queued + 3 * c.InFlight;
    for (int x = 0; x < total; ++x) {
        t.World.CreateChunkAt({x, 0, 0});
        t.Renderer.Request({x, 0, 0});
    }
    t.Renderer.Update();
    t.Queue->RedrawQueue.clear();
    if (c.InFlight > 0) {
        // A backlog of 3n plans n jobs, which stay in flight (no worker runs them).
        for (int x = 0; x < 3 * c.InFlight; ++x) t.Queue->EnqueueRedraw({c.Queued + x, 0, 0});
        t.Mesher.Update();
        ASSERT_EQ(t.Mesher.LastFrame().Planned, c.InFlight);
        t.Queue->RedrawQueue.clear();
    }
    for (int x = 0; x < c.Queued; ++x) t.Queue->EnqueueRedraw({x, 0, 0});
    t.Mesher.Update();
    EXPECT_EQ(t.Mesher.LastFrame().Planned, c.Planned);
    EXPECT_EQ(t.Queue->RedrawQueue.size(), static_cast<size_t>(c.Queued - c.Planned));
    EXPECT_TRUE(t.Queue->RedrawBuffer.empty());
    EXPECT_EQ(t.Mesher.FreeJobs(), VoxelWorldRenderer::JobCount - c.InFlight - c.Planned);
    EXPECT_EQ(VoxelWorldRenderer::PlanningBudget(static_cast<size_t>(c.Queued)), c.Budget);
}

INSTANTIATE_TEST_SUITE_P(Table, PlanningBudgetTest,
                         ::testing::Values(BudgetCase{1, 0, 1, 1}, BudgetCase{2, 0, 1, 1}, BudgetCase{3, 0, 1, 1},
                                           BudgetCase{4, 0, 2, 2}, BudgetCase{24, 0, 8, 8}, BudgetCase{30, 0, 10, 8},
                                           BudgetCase{30, 3, 10, 5}));

TEST(WorldDriverTest, NewChunkIsRequestedThenGetsItsRendererThenIsPlannedThenUploaded) {
    DriverWorld t;
    Chunk& chunk = StoneChunk(t.World, {1, 0, 2}, {{4, 5, 6}});
    chunk.UpOffset = 3;

    t.Mesher.Update();  // only asks for a renderer
    EXPECT_EQ(t.Mesher.LastFrame().Requested, 1);
    EXPECT_EQ(t.Mesher.LastFrame().Planned, 0);
    EXPECT_FALSE(t.Renderer.HasRenderer({1, 0, 2}));

    t.Mesher.Update();  // the renderer exists now, and the chunk is planned
    ASSERT_TRUE(t.Renderer.HasRenderer({1, 0, 2}));
    EXPECT_EQ(t.Mesher.LastFrame().Planned, 1);
    EXPECT_TRUE(t.Queue->RedrawQueue.empty());

    t.Mesher.Update();  // planned but not executed yet: nothing to upload
    EXPECT_EQ(t.Mesher.LastFrame().Uploaded, 0);
    EXPECT_EQ(t.Mesher.RenderChunkJobNoThread(), 1);
    t.Mesher.Update();
    EXPECT_EQ(t.Mesher.LastFrame().Uploaded, 1);
    EXPECT_EQ(t.Mesher.FreeJobs(), VoxelWorldRenderer::JobCount);

    ChunkRenderer& renderer = *t.Renderer.RendererAt({1, 0, 2});
    EXPECT_TRUE(renderer.GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(renderer.GetTransform().GetPosition(), (Platform::Vector3{16, 3, 32}));
    EXPECT_EQ(renderer.Vertices, 12);  // Back, Left and Up quads
    EXPECT_EQ(renderer.SolidMesh().vertices.size(), 12u);
    EXPECT_EQ(renderer.SolidMesh().triangles.size(), 18u);
    EXPECT_TRUE(renderer.GrassMesh().vertices.empty());
    // The baked visibility reached the live chunk.
    EXPECT_NE(chunk.Blocks[static_cast<size_t>(t.World.Index().GetIndexFromPosition(4, 5, 6))].Visibility, 0);
}

TEST(WorldDriverTest, ChunkReleasedWhileItsJobRunsDropsTheResult) {
    DriverWorld t;
    StoneChunk(t.World, {0, 0, 0}, {{1, 1, 1}});
    t.Mesher.Update();
    t.Mesher.Update();
    ASSERT_EQ(t.Mesher.LastFrame().Planned, 1);
    ChunkRenderer* renderer = t.Renderer.RendererAt({0, 0, 0});
    const size_t pooled = t.Renderer.PoolSize();

    t.World.ReleaseChunkAt({0, 0, 0});
    t.Mesher.RenderChunkJobNoThread();
    t.Mesher.Update();
    EXPECT_EQ(t.Mesher.LastFrame().Released, 1);
    EXPECT_EQ(t.Mesher.LastFrame().Uploaded, 0);
    EXPECT_EQ(t.Mesher.LastFrame().Dropped, 1);
    EXPECT_FALSE(t.Renderer.HasRenderer({0, 0, 0}));
    EXPECT_EQ(t.Renderer.PoolSize(), pooled + 1);
    EXPECT_FALSE(renderer->GetGameObject().IsActiveSelf());
    EXPECT_EQ(renderer->Vertices, 0);
    EXPECT_EQ(t.Mesher.FreeJobs(), VoxelWorldRenderer::JobCount);

    // The pooled chunk object comes back at another coordinate: the old job's result never lands there.
    StoneChunk(t.World, {5, 0, 0}, {{2, 2, 2}});
    Settle(t);
    EXPECT_EQ(t.Renderer.RendererAt({5, 0, 0}), renderer);
    EXPECT_EQ(renderer->Vertices, 12);
}

TEST(WorldDriverTest, ChunkEditedWhileItsJobRunsIsMeshedAgain) {
    DriverWorld t;
    StoneChunk(t.World, {0, 0, 0}, {{1, 1, 1}});
    t.Mesher.Update();
    t.Mesher.Update();
    ASSERT_EQ(t.Mesher.LastFrame().Planned, 1);

    t.World.SetVoxel(int3{8, 8, 8}, "Stone.Block", 0);
    t.Mesher.RenderChunkJobNoThread();
    t.Queue->RedrawQueue.clear();  // even without the edit's own queueing, the stale result queues it
    t.Mesher.Update();
    EXPECT_EQ(t.Mesher.LastFrame().Uploaded, 0);
    EXPECT_EQ(t.Mesher.LastFrame().Dropped, 1);
    EXPECT_EQ(t.Renderer.RendererAt({0, 0, 0})->Vertices, 0);

    Settle(t);
    EXPECT_EQ(t.Renderer.RendererAt({0, 0, 0})->Vertices, 24);  // both stones
}

TEST(WorldDriverTest, ThrowingJobIsLoggedAndItsJobReused) {
    DriverWorld t;
    // A plain block variant without texture coordinates makes the mesher throw on its first face.
    BlockCache broken = t.Palette->GetBlock("Stone.Block", 0);
    broken.Uv.clear();
    Chunk& bad = *t.World.CreateChunkAt({0, 0, 0});
    bad.Blocks[0] = Voxel{bad.AddBlockToPallete(broken), 0, 0, 0};
    t.Queue->EnqueueRedraw({0, 0, 0});
    StoneChunk(t.World, {3, 0, 0}, {{1, 1, 1}});

    Platform::TestLogSink log;
    Platform::ScopedLogSink scoped(log);
    Settle(t);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "chunk (0, 0, 0) failed"));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error).size(), 1u);
    EXPECT_EQ(t.Mesher.FreeJobs(), VoxelWorldRenderer::JobCount);
    EXPECT_EQ(t.Renderer.RendererAt({3, 0, 0})->Vertices, 12);

    // The world goes on: once fixed, the chunk is meshed.
    bad.Blocks[0] = Voxel{};
    bad.ClearPallete();
    t.World.SetVoxel(int3{2, 2, 2}, "Stone.Block", 0);
    Settle(t);
    EXPECT_EQ(t.Renderer.RendererAt({0, 0, 0})->Vertices, 12);
}

// Workers mesh while the main thread keeps editing; every frame step returns without waiting, and the
// meshes settle on the final content (a thread sanitizer build checks the hand-over).
TEST(WorldDriverTest, WorkersMeshWhileTheWorldIsEdited) {
    DriverWorld t(VoxelWorldRenderer::DefaultWorkers);
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 4; ++z) StoneChunk(t.World, {x, 0, z}, {{0, 0, 0}});
    for (int frame = 0; frame < 60; ++frame) {
        const int x = frame % 6, z = frame % 4;
        t.World.SetVoxel(int3{x * 16 + 4, 1 + frame % 10, z * 16 + 8}, frame % 3 ? "Stone.Block" : "Glass.Block", 0);
        t.Mesher.Update();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(t.Queue->RedrawQueue.empty() && t.Mesher.FreeJobs() == VoxelWorldRenderer::JobCount)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        t.Mesher.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each chunk's mesh is what a fresh meshing of its final voxels gives.
    DrawChunkJob check(t.World.Index());
    std::vector<BlockJobCache> storage;
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 4; ++z) {
            Chunk& chunk = *t.World.CreateChunkAt({x, 0, z});
            check.PlanDrawAndVisibility({x, 0, z}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                                        t.World.GetNeighbours({x, 0, z}));
            check.Execute();
            const ChunkRenderer& renderer = *t.Renderer.RendererAt({x, 0, z});
            EXPECT_EQ(renderer.SolidMesh().vertices.size(), check.Mesh.Solid.Vertices.size()) << x << "," << z;
        }
}

// In lockstep every job planned in a frame step comes back at the next one, however slow the workers
// are (with none, the step runs them itself), so the meshed world is the same at every frame of a run.
TEST(WorldDriverTest, InLockstepWhatOneStepPlansTheNextUploads) {
    struct Lockstep {
        Lockstep() { Platform::SetWorkerLockstep(true); }
        ~Lockstep() { Platform::SetWorkerLockstep(false); }
    } lockstep;
    for (const int workers : {0, VoxelWorldRenderer::DefaultWorkers}) {
        DriverWorld t(workers);
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 4; ++z) StoneChunk(t.World, {x, 0, z}, {{1, 1, 1}});
        int planned = 0, uploaded = 0;
        for (int frame = 0; frame < 40; ++frame) {
            t.Mesher.Update();
            const auto& step = t.Mesher.LastFrame();
            EXPECT_EQ(step.Uploaded + step.Dropped + step.Failed, planned) << workers << " workers, frame " << frame;
            EXPECT_EQ(t.Mesher.FreeJobs(), VoxelWorldRenderer::JobCount - step.Planned);
            planned = step.Planned;
            uploaded += step.Uploaded;
        }
        EXPECT_EQ(uploaded, 24) << workers << " workers";
    }
}

TEST(WorldDriverTest, DisposeStopsTheWorkersAndLaterStepsDoNothing) {
    DriverWorld t(VoxelWorldRenderer::DefaultWorkers);
    for (int x = 0; x < 10; ++x) StoneChunk(t.World, {x, 0, 0}, {{1, 1, 1}});
    t.Mesher.Update();
    t.Mesher.Update();
    // Not timed (the machine's load would decide): a worker left running would keep Dispose from returning.
    t.Mesher.Dispose();
    EXPECT_TRUE(t.Mesher.IsDisposed());
    t.World.SetVoxel(int3{2, 2, 2}, "Stone.Block", 0);
    t.Mesher.Update();
    EXPECT_EQ(t.Mesher.LastFrame().Planned, 0);
}

// A level streamed as the camera walks: a column that leaves the view gives back its chunk, renderer
// and mesh, and when it comes back it is filled from the level file and meshed exactly as before,
// even though its renderer and chunk objects served other columns meanwhile.
TEST(WorldDriverTest, ChunkStreamedOutAndBackIsMeshedTheSame) {
    TestWorld source;
    for (int x = 0; x < 4; ++x) {
        source.World.CreateChunkAt({x, 0, 0});
        for (int cx = 0; cx < 16; ++cx)
            for (int cz = 0; cz < 16; ++cz) source.World.SetVoxel(int3{x * 16 + cx, 0, cz}, "Stone.Block", 0);
        source.World.SetVoxel(int3{x * 16 + 3 + x, 1, 5}, "Glass.Block", 0);
        source.World.SetVoxel(int3{x * 16, 1, 7}, "Leaves.Block", 0);  // faces the column before
    }
    Platform::SceneManager scenes;
    LoadChunkGeneratorBehaviour& level = scenes.CreateGameObject("Level").AddComponent<LoadChunkGeneratorBehaviour>();
    level.File = ModelOf(source.World);

    struct Drawn {
        std::vector<Platform::Vector3> Vertices, GrassVertices;
        std::vector<Platform::Vector2> Uv;
        std::vector<int32_t> Triangles, GrassTriangles;
        Platform::Vector3 Position;
        std::vector<uint8_t> Visibility;
        bool operator==(const Drawn&) const = default;
    };
    DriverWorld t;
    const auto drawn = [&](int3 c) {
        const ChunkRenderer* r = t.Renderer.RendererAt(c);
        Chunk* chunk = nullptr;
        EXPECT_NE(r, nullptr);
        EXPECT_TRUE(t.World.TryGetChunk(c, chunk));
        Drawn d;
        if (r == nullptr || chunk == nullptr) return d;
        d = {r->SolidMesh().vertices,
             r->GrassMesh().vertices,
             r->SolidMesh().uv0,
             r->SolidMesh().triangles,
             r->GrassMesh().triangles,
             r->GetTransform().GetPosition(),
             {}};
        for (const Voxel& v : chunk->Blocks) d.Visibility.push_back(v.Visibility);
        return d;
    };
    const auto view = [&](int first, int last) {  // columns first..last alive, the others released
        for (int x = 0; x < 4; ++x)
            if (x < first || x > last) t.World.ReleaseChunkAt({x, 0, 0});
        for (int x = first; x <= last; ++x) level.Generate(t.World, *t.Queue, {x, 0, 0});
        Settle(t);
    };

    view(0, 1);
    const Drawn before = drawn({1, 0, 0});
    ASSERT_FALSE(before.Vertices.empty());
    ASSERT_FALSE(before.GrassVertices.empty());
    const size_t renderers = t.Renderer.ActiveCount() + t.Renderer.PoolSize();

    view(2, 3);  // the walk goes on: columns 0 and 1 are gone, their objects now draw 2 and 3
    EXPECT_FALSE(t.Renderer.HasRenderer({1, 0, 0}));
    EXPECT_EQ(t.Renderer.ActiveCount(), 2u);
    EXPECT_EQ(t.Renderer.MeshedCount(), 2u);
    EXPECT_EQ(t.World.PoolSize(), 0u);

    view(0, 1);  // and back
    EXPECT_EQ(drawn({1, 0, 0}), before);
    // Nothing grew with the walk: the same renderer and chunk objects serve whatever is in view.
    EXPECT_EQ(t.Renderer.ActiveCount() + t.Renderer.PoolSize(), renderers);
    EXPECT_EQ(t.Renderer.MeshedCount(), 2u);
    EXPECT_EQ(t.World.PoolSize(), 0u);
}

namespace {

// Two chunks side by side with a floor three cells deep across both; `side` is the second chunk's offset.
void FloorAcross(VoxelWorld& world, int3 side) {
    world.CreateChunkAt({0, 0, 0});
    world.CreateChunkAt(side);
    for (const int3 c : {int3{0, 0, 0}, side})
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 0; y < 3; ++y) world.SetVoxel(int3{c.x * 16 + x, y, c.z * 16 + z}, "Stone.Block", 0);
}

// The cell of chunk (0, 0, 0) on its border towards `side`, in the floor's top layer.
int3 BorderCell(int3 side) { return {side.x > 0 ? 15 : side.x < 0 ? 0 : 7, 2, side.z > 0 ? 15 : side.z < 0 ? 0 : 7}; }

const int3 Sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

}  // namespace

TEST(WorldDriverTest, AnEditOnEveryChunkBorderMeshesTheNeighbourAgain) {
    for (const int3 side : Sides) {
        SCOPED_TRACE(::testing::Message() << "neighbour at " << side.x << ", " << side.z);
        DriverWorld edited;
        FloorAcross(edited.World, side);
        Settle(edited);
        const std::vector<Platform::Vector3> before = edited.Renderer.RendererAt(side)->SolidMesh().vertices;
        edited.World.SetVoxel(BorderCell(side), uint8_t{0}, uint8_t{0});
        EXPECT_TRUE(edited.Queue->RedrawQueue.contains(side)) << "the neighbour's faces look into the hole";
        Settle(edited);

        // A mesh made from scratch of the world as it is now.
        DriverWorld fresh;
        FloorAcross(fresh.World, side);
        fresh.World.SetVoxel(BorderCell(side), uint8_t{0}, uint8_t{0});
        Settle(fresh);
        const auto& now = edited.Renderer.RendererAt(side)->SolidMesh().vertices;
        EXPECT_EQ(now, fresh.Renderer.RendererAt(side)->SolidMesh().vertices);
        // Towards +x and +z the neighbour's Left and Back faces look into the hole: its far wall.
        if (side.x > 0 || side.z > 0) {
            EXPECT_NE(now, before);
        }
    }
    // A cell away from the borders leaves the neighbour alone.
    DriverWorld inner;
    FloorAcross(inner.World, {1, 0, 0});
    Settle(inner);
    inner.World.SetVoxel(int3{7, 2, 7}, uint8_t{0}, uint8_t{0});
    EXPECT_FALSE(inner.Queue->RedrawQueue.contains(int3{1, 0, 0}));
}

namespace {

// Which of the four corners of the Up face of `cell` are darker than the face's lightest corner.
std::array<bool, 4> DarkCorners(MeshWorld& t, int3 cell) {
    const int3 chunk = t.World->GetChunkCoordinatesFromPosition(cell);
    const MeshData& mesh = t.Mesh(chunk).Mesh.Solid;
    const float3 local{static_cast<float>(cell.x - chunk.x * 16), static_cast<float>(cell.y),
                       static_cast<float>(cell.z - chunk.z * 16)};
    for (size_t i = 0; i + 3 < mesh.Vertices.size(); i += 4) {
        const float3 centre =
            (mesh.Vertices[i] + mesh.Vertices[i + 1] + mesh.Vertices[i + 2] + mesh.Vertices[i + 3]) / 4.0f;
        if (mesh.Normals[i] != float3{0, 1, 0} || centre != local + float3{0, 0.5f, 0}) continue;
        uint8_t light = 0;
        for (size_t k = 0; k < 4; ++k) light = std::max(light, mesh.Colors[i + k].r);
        std::array<bool, 4> dark{};
        for (size_t k = 0; k < 4; ++k) dark[k] = mesh.Colors[i + k].r < light;
        return dark;
    }
    ADD_FAILURE() << "no Up face at " << cell.x << ", " << cell.y << ", " << cell.z;
    return {};
}

}  // namespace

TEST(WorldDriverTest, CornerShadingAcrossEveryChunkBorderIsAsInsideAChunk) {
    // A cube with one block above it and one cell beyond it towards the side: inside a chunk, then with
    // the cube on the border and the shading block in the neighbour, then the other way round.
    for (const int3 side : Sides) {
        SCOPED_TRACE(::testing::Message() << "neighbour at " << side.x << ", " << side.z);
        auto shaded = [&](int3 cube, int3 towards) {
            MeshWorld t;
            t.ChunkAt({0, 0, 0});
            t.ChunkAt(side);
            t.World->SetVoxel(cube, "Stone.Block", 0);
            t.World->SetVoxel(cube + towards + int3{0, 1, 0}, "Stone.Block", 0);
            return DarkCorners(t, cube);
        };
        const std::array<bool, 4> inside = shaded({7, 5, 7}, side);
        EXPECT_EQ(std::count(inside.begin(), inside.end(), true), 2) << "the two corners towards the block";
        const int3 border = BorderCell(side) + int3{0, 3, 0};
        EXPECT_EQ(shaded(border, side), inside) << "the block in the neighbour chunk";
        // The cube in the neighbour, the shading block on this chunk's border.
        EXPECT_EQ(shaded(border + side, -side), shaded({7, 5, 7}, -side)) << "the cube in the chunk beside";
    }
}

TEST(WorldDriverTest, CornerShadingAcrossAChunkCornerIsAsInsideAChunk) {
    // The shading block diagonally above the cube, across the vertical corner column of four chunks.
    for (const int3 side : {int3{1, 0, 1}, int3{1, 0, -1}, int3{-1, 0, 1}, int3{-1, 0, -1}}) {
        SCOPED_TRACE(::testing::Message() << "corner towards " << side.x << ", " << side.z);
        auto shaded = [&](int3 cube, int3 towards) {
            MeshWorld t;
            for (const int3 c : {int3{0, 0, 0}, int3{side.x, 0, 0}, int3{0, 0, side.z}, side}) t.ChunkAt(c);
            t.World->SetVoxel(cube, "Stone.Block", 0);
            t.World->SetVoxel(cube + towards + int3{0, 1, 0}, "Stone.Block", 0);
            return DarkCorners(t, cube);
        };
        const std::array<bool, 4> inside = shaded({7, 5, 7}, side);
        EXPECT_EQ(std::count(inside.begin(), inside.end(), true), 1) << "the corner towards the block";
        const int3 corner = BorderCell(side) + int3{0, 3, 0};
        EXPECT_EQ(shaded(corner, side), inside) << "the block in the diagonal chunk";
        EXPECT_EQ(shaded(corner + side, -side), shaded({7, 5, 7}, -side)) << "the cube in the diagonal chunk";
    }
}

TEST(WorldDriverTest, AnEditInAChunkCornerColumnMeshesTheDiagonalChunkAgain) {
    DriverWorld t;
    for (const int3 c : {int3{0, 0, 0}, int3{1, 0, 0}, int3{0, 0, 1}, int3{1, 0, 1}}) t.World.CreateChunkAt(c);
    Settle(t);
    t.World.SetVoxel(int3{15, 4, 15}, "Stone.Block", 0);
    EXPECT_TRUE(t.Queue->RedrawQueue.contains(int3{1, 0, 1})) << "its corner shading reads the column";
    Settle(t);
    t.World.SetVoxel(int3{15, 4, 7}, "Stone.Block", 0);
    EXPECT_FALSE(t.Queue->RedrawQueue.contains(int3{1, 0, 1}));
}

TEST(WorldDriverTest, TheLevelsOuterFacesAreMeshedWhereNoChunkLiesBeyond) {
    // A floor three cells deep; alone, the chunk is the whole level: its +x and +z walls and its floor's
    // underside are the level's outside. With chunks beyond +x and +z those walls are inside. (The brute
    // force count of DrawChunkJobTest covers an underside with gaps, drawn cell by cell.)
    for (const bool neighbours : {false, true}) {
        SCOPED_TRACE(neighbours ? "with chunks beyond" : "alone");
        MeshWorld t;
        t.ChunkAt({0, 0, 0});
        if (neighbours) {
            t.ChunkAt({1, 0, 0});
            t.ChunkAt({0, 0, 1});
        }
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 0; y < 3; ++y) t.World->SetVoxel(int3{x, y, z}, "Stone.Block", 0);
        const MeshData& mesh = t.Mesh({0, 0, 0}).Mesh.Solid;
        std::map<std::string, int> faces;
        for (size_t i = 0; i + 3 < mesh.Vertices.size(); i += 4) {
            const float3 n = mesh.Normals[i];
            const float3 centre =
                (mesh.Vertices[i] + mesh.Vertices[i + 1] + mesh.Vertices[i + 2] + mesh.Vertices[i + 3]) / 4.0f;
            // Each outer face lies on the level's boundary plane, half a cell past the last cell centre.
            if (n == float3{1, 0, 0}) {
                ++faces["Right"];
                EXPECT_EQ(centre.x, 15.5f);
            } else if (n == float3{0, 0, 1}) {
                ++faces["Forward"];
                EXPECT_EQ(centre.z, 15.5f);
            } else if (n == float3{0, -1, 0}) {
                ++faces["Down"];
                EXPECT_EQ(centre, (float3{7.5f, -0.5f, 7.5f})) << "the whole underside as one quad";
            }
        }
        const std::map<std::string, int> expected =
            neighbours ? std::map<std::string, int>{{"Down", 1}}
                       : std::map<std::string, int>{{"Down", 1}, {"Forward", 48}, {"Right", 48}};
        EXPECT_EQ(faces, expected);
        EXPECT_EQ(mesh.Triangles.size(), mesh.Vertices.size() / 4 * 6);
    }
}
