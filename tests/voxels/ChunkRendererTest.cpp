/*
 * Follows chunk renderers from request to drawn mesh and back to the pool. Request notes a
 * coordinate, Update hands it a renderer, DrawChunkAt uploads the solid and grass buffers and
 * places the renderer, and Release deactivates it for reuse. The same uploads are checked where
 * others use them: in the scene's mesh renderers, in mesh colliders hit by rays, and in the count
 * of meshed chunks. MetaChunkRenderer is tested apart from the scene, as it merges several chunk
 * meshes into one buffer.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

using namespace VoxelsTest;

namespace {

// Member order matters: Renderer is built from Scenes and Index, so both must be constructed
// before it and destroyed after it.
struct RendererScene {
    Platform::SceneManager Scenes;
    VoxelIndexCalculator Index{int3{16, 16, 16}};
    ChunksRenderer Renderer{Scenes, Index};
};

}  // namespace

TEST(ChunkRendererTest, PrewarmsTwentyFourInactiveRenderersAndTheTwoMergedOnesUnderOneContainer) {
    RendererScene s;
    EXPECT_EQ(s.Renderer.PoolSize(), 24u);
    ASSERT_NE(s.Renderer.Container(), nullptr);
    EXPECT_EQ(s.Renderer.Container()->GetGameObject().GetName(), "ChunksRenderers");
    ASSERT_EQ(s.Renderer.Container()->GetChildCount(), 26);
    for (int i = 0; i < 24; ++i) EXPECT_FALSE(s.Renderer.Container()->GetChild(i).GetGameObject().IsActiveSelf());
    // The merged-mesh renderers stay active and out of the pool: no chunk coordinate is handed them.
    for (int i : {24, 25}) {
        const Platform::GameObject& named = s.Renderer.Container()->GetChild(i).GetGameObject();
        EXPECT_EQ(named.GetName(), i == 24 ? "GRASS" : "SOLID");
        EXPECT_TRUE(named.IsActiveSelf());
        EXPECT_NE(named.GetComponent<ChunkRenderer>(), nullptr);
    }
    // 26 requests are two more than the pool holds, so the pool runs dry and new renderers have to
    // be made while the two named ones stay out of reach.
    for (int x = 0; x < 26; ++x) s.Renderer.Request({x, 0, 0});
    s.Renderer.Update();
    for (int x = 0; x < 26; ++x) EXPECT_NE(s.Renderer.RendererAt({x, 0, 0})->GetGameObject().GetName(), "GRASS");
}

TEST(ChunkRendererTest, RequestsBecomeRenderersAtTheNextUpdateAndReleasedOnesAreReused) {
    RendererScene s;
    s.Renderer.Request({2, 0, 3});
    // Asking twice for one coordinate before the update must cost one renderer: one is active
    // afterwards and the pool drops from 24 to 23.
    s.Renderer.Request({2, 0, 3});
    EXPECT_FALSE(s.Renderer.HasRenderer({2, 0, 3}));
    s.Renderer.Update();
    ASSERT_TRUE(s.Renderer.HasRenderer({2, 0, 3}));
    EXPECT_EQ(s.Renderer.ActiveCount(), 1u);
    EXPECT_EQ(s.Renderer.PoolSize(), 23u);
    ChunkRenderer* first = s.Renderer.RendererAt({2, 0, 3});
    EXPECT_TRUE(first->GetGameObject().IsActiveInHierarchy());
    // The position is the chunk coordinate times the chunk size: 2 * 16 = 32 and 3 * 16 = 48.
    EXPECT_EQ(first->GetTransform().GetPosition(), (Platform::Vector3{32, 0, 48}));

    s.Renderer.Release({9, 0, 9});  // nothing there
    EXPECT_EQ(s.Renderer.PoolSize(), 23u);
    s.Renderer.Release({2, 0, 3});
    EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
    s.Renderer.Request({7, 0, 7});
    s.Renderer.Update();
    // The renderer given back last is handed out first, ahead of the 23 still unused in the pool,
    // hence the same pointer.
    EXPECT_EQ(s.Renderer.RendererAt({7, 0, 7}), first);

    // Released in the frame it was asked for: no renderer appears for it.
    s.Renderer.Request({4, 0, 4});
    // Release also withdraws a request that is still waiting; otherwise Update would make a
    // renderer for a chunk nobody wants any more.
    s.Renderer.Release({4, 0, 4});
    s.Renderer.Update();
    EXPECT_FALSE(s.Renderer.HasRenderer({4, 0, 4}));
}

TEST(ChunkRendererTest, TwentyFifthChunkMakesANewRendererAndThePoolKeepsIt) {
    RendererScene s;
    for (int x = 0; x < 25; ++x) s.Renderer.Request({x, 0, 0});
    s.Renderer.Update();
    EXPECT_EQ(s.Renderer.ActiveCount(), 25u);
    // 24 requests empty the prewarmed pool and the 25th is met by a new renderer. Releasing all of
    // them leaves 25 in the pool, so it grows to the highest demand and is not trimmed back.
    EXPECT_EQ(s.Renderer.PoolSize(), 0u);
    for (int x = 0; x < 25; ++x) s.Renderer.Release({x, 0, 0});
    EXPECT_EQ(s.Renderer.PoolSize(), 25u);
}

TEST(ChunkRendererTest, DrawPlacesByUpOffsetAndUploadsBothBuffersThroughTheRenderInterface) {
    DriverWorld t;
    Chunk& chunk = *t.World.CreateChunkAt({1, 0, 2});
    chunk.UpOffset = 3;
    // SetVoxel takes world positions, so the origin of chunk (1, 0, 2), which is x 16 and z 32, is
    // added to the local cell.
    t.World.SetVoxel(int3{16 + 2, 2, 32 + 2}, "Stone.Block", 0);
    t.World.SetVoxel(int3{16 + 5, 2, 32 + 5}, "Leaves.Block", 0);
    DrawChunkJob job(t.World.Index());
    std::vector<BlockJobCache> storage;
    job.PlanDrawAndVisibility({1, 0, 2}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                              t.World.GetNeighbours({1, 0, 2}));
    job.Execute();
    // The leaves voxel has to produce grasslike triangles, or the grass checks further down would
    // compare empty buffers with empty buffers.
    ASSERT_FALSE(job.Mesh.Grasslike.Triangles.empty());

    t.Renderer.Request({1, 0, 2});
    t.Renderer.Update();
    t.Renderer.DrawChunkAt(chunk, {1, 0, 2}, job.Mesh);
    ChunkRenderer& renderer = *t.Renderer.RendererAt({1, 0, 2});
    // x = 1 * 16, z = 2 * 16, and y is the chunk's UpOffset of 3: the height shift moves the
    // renderer and is not part of the vertices.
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
    // Compared by address: the scene draws the very mesh object the renderer uploads into, so a
    // later upload shows without assigning the mesh again.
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
    // solid is a reference to the live mesh while solidVersion is a copy taken before the draw, so
    // this compares the state after the upload with the one before it.
    EXPECT_GT(solid.GetVersion(), solidVersion);
    EXPECT_GT(renderer.GrassMesh().GetVersion(), grassVersion);
    EXPECT_TRUE(renderer.GrassMesh().vertices.empty());
    EXPECT_TRUE(renderer.GrassMesh().triangles.empty());
    EXPECT_EQ(renderer.GrassVertices, 0);
    EXPECT_EQ(solid.vertices.size(), job.Mesh.Solid.Vertices.size());
}

namespace {

// One quad of two triangles on the plane y = 0 from (0, 0, 0) to (1, 0, 1), with the given colour.
MeshData Quad(bool grass, std::uint8_t red = 0) {
    MeshData mesh(8, 8, grass);
    mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    mesh.Normals.assign(4, float3{0, 1, 0});
    mesh.Uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.Colors.assign(4, Color32{red, 0, 0, 255});
    // Both triangles are wound to face up, in agreement with the normals. For 0, 2, 1 the edges
    // from vertex 0 are (1, 0, 1) and (1, 0, 0), and their cross product is (0, 1, 0).
    mesh.Triangles = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace

TEST(ChunkRendererTest, MetaChunkRendererMergesChunkMeshesAtTheirOffsetFromTheFirst) {
    MetaChunkRenderer merged;
    // This position stands for "nothing merged yet". The first Draw replaces it with its own chunk
    // coordinate, which becomes the origin for the chunks that follow.
    EXPECT_EQ(merged.Position, (int3{-1000, -1000, -1000}));
    EXPECT_TRUE(merged.Mesh().IsGrass());
    // The red values 1, 2 and 3 mark which call a vertex came from, so the colours can show that
    // the third call added nothing.
    merged.Draw({2, 0, 3}, Quad(false, 1));
    EXPECT_EQ(merged.Position, (int3{2, 0, 3}));
    merged.Draw({3, 0, 1}, Quad(false, 2));
    merged.Draw({2, 0, 3}, Quad(false, 3));  // already merged: ignored
    const MeshData& mesh = merged.Mesh();
    ASSERT_EQ(mesh.Vertices.size(), 8u);
    EXPECT_EQ(mesh.Vertices[2], (float3{1, 0, 1}));             // the first chunk unmoved
    // Vertex 6 is the third corner, (1, 0, 1), of the second quad. Its chunk lies at (3, 0, 1)
    // against the first at (2, 0, 3), which gives a shift of (3 - 2) * 16 = 16 in x and (1 - 3) *
    // 16 = -32 in z.
    EXPECT_EQ(mesh.Vertices[6], (float3{16 + 1, 0, -32 + 1}));  // one chunk right, two back
    // The second quad's indices are raised by the 4 vertices already present, so 0, 2, 1 becomes
    // 4, 6, 5. Without that shift its triangles would draw the first quad again.
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
    EXPECT_EQ(mesh.Normals.size(), 8u);
    EXPECT_EQ(mesh.Uv.size(), 8u);
    ASSERT_EQ(mesh.Colors.size(), 8u);
    EXPECT_EQ(mesh.Colors[7].r, 2);
    EXPECT_EQ(merged.ChunkIds.size(), 2u);
    EXPECT_EQ(mesh.VerticesCountCache, 0);

    merged.Clear();
    EXPECT_EQ(merged.Position, (int3{-1000, -1000, -1000}));
    EXPECT_TRUE(merged.ChunkIds.empty());
    EXPECT_TRUE(merged.Mesh().Vertices.empty());
}

TEST(ChunkRendererTest, SingleBufferUploadsFillOneMeshOfTheRenderer) {
    RendererScene s;
    ChunkRenderer& solid = s.Renderer.SolidRenderer();
    ChunkRenderer& grass = s.Renderer.GrassRenderer();
    solid.RenderSolid(Quad(false));
    grass.RenderGrass(Quad(true));
    EXPECT_EQ(solid.SolidMesh().triangles.size(), 6u);
    // Each single upload must leave the other mesh of the same renderer empty.
    EXPECT_TRUE(solid.GrassMesh().triangles.empty());
    EXPECT_EQ(grass.GrassMesh().vertices.size(), 4u);
    EXPECT_TRUE(grass.SolidMesh().vertices.empty());
}

TEST(ChunkRendererTest, MeshCollidersGoOnTheSolidMeshOfEveryActiveRenderer) {
    // Declared before the world whose renderers carry the colliders, so it is destroyed after
    // them.
    Platform::Physics::PhysicsWorld physics;
    DriverWorld t;
    ChunksRenderer& renderer = t.Renderer;
    renderer.Request({0, 0, 0});
    renderer.Request({1, 0, 0});
    renderer.Update();
    ChunkMesh mesh;
    mesh.Solid = Quad(false);
    Chunk& chunk = *t.World.CreateChunkAt({1, 0, 0});
    renderer.DrawChunkAt(chunk, {1, 0, 0}, mesh);
    // Chunk 0 has had no mesh drawn, yet it gets a collider too: being active is enough. The
    // second call must leave the total at 2, not raise it to 4.
    renderer.AddMeshCollider();
    renderer.AddMeshCollider();  // the existing colliders are reused
    for (int x : {0, 1}) {
        // Child 0 carries the solid mesh and child 1 the grass, so a collider here leaves the
        // grass out of the casts.
        Platform::GameObject& first = renderer.RendererAt({x, 0, 0})->GetTransform().GetChild(0).GetGameObject();
        auto* collider = first.GetComponent<Platform::Physics::MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->sharedMesh.get(), &renderer.RendererAt({x, 0, 0})->SolidMesh());
    }
    EXPECT_EQ(physics.ColliderCount(), 2);
    // The drawn chunk's quad lies at x 16..17: a ray down onto it hits, one beside it does not.
    Platform::Physics::RaycastHit hits[2];
    // The quad lies at height 0, so a ray starting at 5 and pointing down travels exactly 5. At x
    // = 18.5 it passes beside the quad, which ends at 17.
    ASSERT_EQ(physics.Raycast({16.5f, 5, 0.5f}, {0, -1, 0}, hits, 10), 1);
    EXPECT_FLOAT_EQ(hits[0].distance, 5.0f);
    EXPECT_EQ(hits[0].normal, (Platform::Vector3{0, 1, 0}));
    EXPECT_EQ(physics.Raycast({18.5f, 5, 0.5f}, {0, -1, 0}, hits, 10), 0);
    // A pooled renderer keeps out of the casts.
    renderer.Release({1, 0, 0});
    EXPECT_EQ(physics.Raycast({16.5f, 5, 0.5f}, {0, -1, 0}, hits, 10), 0);
}

TEST(ChunkRendererTest, MeshedCountsRenderersWithAnUploadedMeshNotThoseWaitingForOne) {
    DriverWorld t;
    ChunksRenderer& renderer = t.Renderer;
    for (int x = 0; x < 3; ++x) renderer.Request({x, 0, 0});
    renderer.Update();
    EXPECT_EQ(renderer.ActiveCount(), 3u);
    // Being active is not being meshed: three renderers have been handed out, but none has
    // received an upload yet.
    EXPECT_EQ(renderer.MeshedCount(), 0u);
    Chunk& chunk = *t.World.CreateChunkAt({1, 0, 0});
    renderer.DrawChunkAt(chunk, {1, 0, 0}, ChunkMesh{});  // an empty chunk's mesh counts too
    EXPECT_EQ(renderer.MeshedCount(), 1u);
    // Released and handed to another chunk, the renderer waits for that chunk's mesh.
    renderer.Release({1, 0, 0});
    EXPECT_EQ(renderer.MeshedCount(), 0u);
    renderer.Request({5, 0, 0});
    renderer.Update();
    EXPECT_EQ(renderer.MeshedCount(), 0u);
}
