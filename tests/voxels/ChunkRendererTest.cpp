#include <gtest/gtest.h>

#include "DriverTestSupport.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

using namespace VoxelsTest;

namespace {

struct RendererScene {
    Platform::SceneManager Scenes;
    VoxelIndexCalculator Index{int3{16, 16, 16}};
    ChunksRenderer Renderer{Scenes, Index};
};

}  // namespace

TEST(ChunkRendererTest, PrewarmsTwentyFourInactiveRenderersUnderOneContainer) {
    RendererScene s;
    EXPECT_EQ(s.Renderer.PoolSize(), 24u);
    ASSERT_NE(s.Renderer.Container(), nullptr);
    EXPECT_EQ(s.Renderer.Container()->GetGameObject().GetName(), "ChunksRenderers");
    EXPECT_EQ(s.Renderer.Container()->GetChildCount(), 24);
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(s.Renderer.Container()->GetChild(i).GetGameObject().IsActiveSelf());
}

TEST(ChunkRendererTest, RequestsBecomeRenderersAtTheNextUpdateAndReleasedOnesAreReused) {
    RendererScene s;
    s.Renderer.Request({2, 0, 3});
    s.Renderer.Request({2, 0, 3});
    EXPECT_FALSE(s.Renderer.HasRenderer({2, 0, 3}));
    s.Renderer.Update();
    ASSERT_TRUE(s.Renderer.HasRenderer({2, 0, 3}));
    EXPECT_EQ(s.Renderer.ActiveCount(), 1u);
    EXPECT_EQ(s.Renderer.PoolSize(), 23u);
    ChunkRenderer* first = s.Renderer.RendererAt({2, 0, 3});
    EXPECT_TRUE(first->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(first->GetTransform().GetPosition(), (Platform::Vector3{32, 0, 48}));

    s.Renderer.Release({9, 0, 9});  // nothing there
    EXPECT_EQ(s.Renderer.PoolSize(), 23u);
    s.Renderer.Release({2, 0, 3});
    EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
    s.Renderer.Request({7, 0, 7});
    s.Renderer.Update();
    EXPECT_EQ(s.Renderer.RendererAt({7, 0, 7}), first);

    // Released in the frame it was asked for: no renderer appears for it.
    s.Renderer.Request({4, 0, 4});
    s.Renderer.Release({4, 0, 4});
    s.Renderer.Update();
    EXPECT_FALSE(s.Renderer.HasRenderer({4, 0, 4}));
}

TEST(ChunkRendererTest, TwentyFifthChunkMakesANewRendererAndThePoolKeepsIt) {
    RendererScene s;
    for (int x = 0; x < 25; ++x) s.Renderer.Request({x, 0, 0});
    s.Renderer.Update();
    EXPECT_EQ(s.Renderer.ActiveCount(), 25u);
    EXPECT_EQ(s.Renderer.PoolSize(), 0u);
    for (int x = 0; x < 25; ++x) s.Renderer.Release({x, 0, 0});
    EXPECT_EQ(s.Renderer.PoolSize(), 25u);
}

TEST(ChunkRendererTest, DrawPlacesByUpOffsetAndUploadsBothBuffersThroughTheRenderInterface) {
    DriverWorld t;
    Chunk& chunk = *t.World.CreateChunkAt({1, 0, 2});
    chunk.UpOffset = 3;
    t.World.SetVoxel(int3{16 + 2, 2, 32 + 2}, "Stone.Block", 0);
    t.World.SetVoxel(int3{16 + 5, 2, 32 + 5}, "Leaves.Block", 0);
    DrawChunkJob job(t.World.Index());
    std::vector<BlockJobCache> storage;
    job.PlanDrawAndVisibility({1, 0, 2}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                              t.World.GetNeighbours({1, 0, 2}));
    job.Execute();
    ASSERT_FALSE(job.Mesh.Grasslike.Triangles.empty());

    t.Renderer.Request({1, 0, 2});
    t.Renderer.Update();
    t.Renderer.DrawChunkAt(chunk, {1, 0, 2}, job.Mesh);
    ChunkRenderer& renderer = *t.Renderer.RendererAt({1, 0, 2});
    EXPECT_EQ(renderer.GetTransform().GetPosition(), (Platform::Vector3{16, 3, 32}));
    EXPECT_EQ(renderer.Vertices, static_cast<int32_t>(job.Mesh.Solid.Vertices.size()));
    EXPECT_EQ(renderer.GrassVertices, static_cast<int32_t>(job.Mesh.Grasslike.Vertices.size()));
    const Platform::Render::Mesh& solid = renderer.SolidMesh();
    EXPECT_EQ(solid.vertices, job.Mesh.Solid.Vertices);
    EXPECT_EQ(solid.triangles, job.Mesh.Solid.Triangles);
    EXPECT_EQ(solid.normals, job.Mesh.Solid.Normals);
    EXPECT_EQ(solid.uv0, job.Mesh.Solid.Uv);
    EXPECT_EQ(solid.colors.size(), job.Mesh.Solid.Colors.size());

    // The scene's renderers draw those meshes: solid with material 0, cut-out grass with material 1.
    ASSERT_EQ(renderer.GetTransform().GetChildCount(), 2);
    Platform::Render::MeshRenderer* renderers[2];
    for (int i = 0; i < 2; ++i) {
        renderers[i] =
            renderer.GetTransform().GetChild(i).GetGameObject().GetComponent<Platform::Render::MeshRenderer>();
        ASSERT_NE(renderers[i], nullptr);
    }
    EXPECT_EQ(renderers[0]->mesh.get(), &solid);
    EXPECT_EQ(renderers[0]->material, 0);
    EXPECT_EQ(renderers[1]->mesh.get(), &renderer.GrassMesh());
    EXPECT_EQ(renderers[1]->material, 1);

    // A new upload bumps the versions the desktop backend re-uploads by; an empty grass buffer leaves
    // the grass mesh empty while the solid one is filled.
    const auto solidVersion = solid.GetVersion(), grassVersion = renderer.GrassMesh().GetVersion();
    ChunkMesh onlySolid;
    onlySolid.Solid = job.Mesh.Solid;
    t.Renderer.DrawChunkAt(chunk, {1, 0, 2}, onlySolid);
    EXPECT_GT(solid.GetVersion(), solidVersion);
    EXPECT_GT(renderer.GrassMesh().GetVersion(), grassVersion);
    EXPECT_TRUE(renderer.GrassMesh().vertices.empty());
    EXPECT_TRUE(renderer.GrassMesh().triangles.empty());
    EXPECT_EQ(renderer.GrassVertices, 0);
    EXPECT_EQ(solid.vertices.size(), job.Mesh.Solid.Vertices.size());
}
