#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriverTestSupport.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/WorldChunks.hpp"

using namespace VoxelsTest;

namespace {

std::string BlockAt(VoxelWorld& world, int3 cell) {
    Voxel voxel;
    Chunk* chunk = nullptr;
    if (!world.TryGetVoxel(cell, voxel, chunk)) return "<no chunk>";
    return voxel.Id == 0 ? "" : chunk->GetBlock(voxel.Id)->Name;
}

}  // namespace

// The shipped template starts the world on the shipped blocks and fills, meshes and uploads the level.
TEST(ShippedVoxelDataTest, TheWorldTemplateRunsTheLevelAndTheHouseStampsIntoIt) {
    const auto store = Platform::Files::ResourceStore::Default();
    const auto document = store.Load("templates/VoxelWorld.json");
    ASSERT_TRUE(document.has_value());
    Platform::ComponentRegistry registry;
    RegisterVoxelComponents(registry);
    Platform::TemplateLibrary templates(registry);
    templates.Add("VoxelWorld", nlohmann::json::parse(document->begin(), document->end()));
    Platform::SceneManager scenes;
    Platform::GameObject& object = templates.Instantiate("VoxelWorld", nullptr, scenes);
    auto* world = object.GetComponent<VoxelWorldBehaviour>();
    auto* level = object.GetComponent<LoadChunkGeneratorBehaviour>();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(level, nullptr);
    scenes.Update();
    ASSERT_NE(world->World(), nullptr);

    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) level->Generate(*world->World(), *world->Queue(), {x, 0, z});
    // The village is 6 x 6 chunks, in a sea two chunks wide on every side.
    ASSERT_EQ(level->Data()->size(), 121u);
    VoxelWorld& voxels = *world->World();
    // The ground's surface is at y = 4, where the scene's markers stand; water lies a block lower.
    EXPECT_EQ(BlockAt(voxels, {5, 3, 5}), "Grass.Block");
    EXPECT_EQ(BlockAt(voxels, {5, 2, 5}), "Dirt.Block");
    EXPECT_EQ(BlockAt(voxels, {5, 0, 5}), "Stone.Block");
    EXPECT_EQ(BlockAt(voxels, {13, 3, 23}), "Sand.Block");
    EXPECT_EQ(BlockAt(voxels, {20, 2, 29}), "Water.Block");
    EXPECT_EQ(BlockAt(voxels, {40, 3, 47}), "Pavement.Block");
    EXPECT_EQ(BlockAt(voxels, {45, 5, 29}), "Log.Block");  // the gate's post
    EXPECT_EQ(BlockAt(voxels, {47, 4, 29}), "");           // its opening
    EXPECT_EQ(BlockAt(voxels, {30, 4, 40}), "");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto uploaded = [&] {
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z) {
                const ChunkRenderer* r = world->Renderer()->RendererAt({x, 0, z});
                if (r == nullptr || r->Vertices == 0) return false;
            }
        return true;
    };
    while (!uploaded()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        scenes.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The house: a floor of planks, brick walls with a door gap and windows, a stepped roof.
    auto& house = scenes.CreateGameObject("House").AddComponent<VoxelBuildingBehaviour>();
    auto bytes = store.Load("Voxels/House.vox");
    ASSERT_TRUE(bytes.has_value());
    house.File = std::make_shared<VoxFile>(VoxFile{std::move(*bytes)});
    house.GetTransform().SetPosition({20, 3, 20});
    house.Initialize(voxels);
    EXPECT_EQ(house.Bounds().Size(), (Platform::Vector3{7, 7, 6}));
    house.Put(voxels);
    EXPECT_EQ(BlockAt(voxels, {20, 3, 20}), "Planks.Block");
    EXPECT_EQ(BlockAt(voxels, {20, 4, 20}), "Log.Block");  // a corner post
    EXPECT_EQ(BlockAt(voxels, {21, 4, 20}), "Bricks.Block");
    EXPECT_EQ(BlockAt(voxels, {23, 4, 20}), "");  // the door
    EXPECT_EQ(BlockAt(voxels, {20, 5, 22}), "Glass.Block");
    EXPECT_EQ(BlockAt(voxels, {22, 7, 22}), "Roof.Block");
    EXPECT_EQ(BlockAt(voxels, {22, 9, 22}), "Roof.Block");  // the ridge
    scenes.Destroy(object);
}
