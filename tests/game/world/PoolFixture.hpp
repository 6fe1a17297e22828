/*
 * Builds the whole path from template files to pooled instances, so tests run against real
 * loading. The constructor writes the files, fills the catalog and records, then stacks the
 * services: names turns a prefab name into an address, instances loads and pools through assets,
 * and prefabs works over parent and instances. Loads advance when the loop runs a frame, which is
 * why Take and Warm start their tasks and then call RunUntil.
 */
#pragma once
// Object templates in a temporary folder behind a real asset system, the pool services over them, a
// game world and a frame loop. Templates: "Tree" and "Rock" carry a scene behaviour on their root,
// "Plain" none, "Broken" is a document that cannot be built, "Graph" is a data asset, "Ghost" names
// a file that does not exist and "Hollow" has no address.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ecs/EcsTypes.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/WhenAll.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "support/TempFolder.hpp"

namespace WorldTest {

class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() : game(Ecs::World::Create()) {
        namespace fs = std::filesystem;
        // Write opens files but does not create folders, so this one has to exist first.
        fs::create_directories(folder.Path / "templates");
        Write("templates/Tree.json", Template("Tree", true));
        Write("templates/Rock.json", Template("Rock", true));
        Write("templates/Plain.json", Template("Plain", false));
        // Valid JSON, but no component type "Nope" is registered, so the failure comes when the
        // template is built.
        Write("templates/Broken.json",
              R"({"format": "vv-template", "version": 1, "root": {"components": [{"type": "Nope"}]}})");
        Write("graph.json", R"({"nodes": [1, 2]})");
        // The reader takes no fields; the type just has to be known for Tree and Rock to build.
        registry.Register<Ecs::Game::ArchBehaviour>(
            "ArchBehaviour", [](Ecs::Game::ArchBehaviour&, const Platform::Json&, Platform::DocumentContext&) {});
        for (const char* name : {"Tree", "Rock", "Plain", "Broken"})
            catalog.Add(name, Platform::Assets::AssetKind::Template, std::string("templates/") + name + ".json");
        catalog.Add("Graph", Platform::Assets::AssetKind::Data, "graph.json");
        catalog.Add("Ghost", Platform::Assets::AssetKind::Data, "ghost.json");
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder.Path}),
                                                                 scenes, registry);
        // Ties the asset system to the loop, so that RunFrame moves its loads along.
        assets->BindToLoop(loop);
        records = {{{"Tree", "Tree"},
                    {"Rock", "Rock"},
                    {"Plain", "Plain"},
                    {"Broken", "Broken"},
                    {"Graph", "Graph"},
                    {"Ghost", "Ghost"},
                    {"Hollow", ""}}};
        names = std::make_unique<Ecs::Game::CompoundPrefabProvider>(records);
        instances = std::make_unique<Ecs::Game::InstancePoolProvider>(*names, *assets);
        parent = std::make_unique<Ecs::Game::ParentProvider>(scenes);
        prefabs = std::make_unique<Ecs::Game::PrefabPool>(*parent, *instances);
    }
    // Users go before what they use: prefabs before instances, instances before assets. The world
    // is held by reference and has to be destroyed by hand.
    ~PoolFixture() override {
        prefabs.reset();
        instances.reset();
        assets.reset();
        Ecs::World::Destroy(game);
    }

    static std::string Template(const std::string& name, bool behaviour) {
        const std::string components = behaviour ? R"([{"type": "ArchBehaviour"}])" : "[]";
        return R"({"format": "vv-template", "version": 1, "root": {"name": ")" + name + R"(", "components": )" +
               components + "}}";
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder.Path / path) << text; }

    // Runs frames until `done` or `limit` frames passed; the frames run.
    int RunUntil(const std::function<bool()>& done, int limit = 50) {
        // The condition is tested before each frame, so 0 means it already held. Reaching the
        // limit is not reported as a failure; callers have to check their condition again.
        int frames = 0;
        while (!done() && frames < limit) {
            loop.RunFrame();
            ++frames;
        }
        return frames;
    }
    // The value of a request, running frames while it loads.
    Ecs::Game::Instance Take(Ecs::Game::InstanceRequest request) {
        // A warm pool answers at once, without a frame. Otherwise the task is taken out of the
        // request and run here, within RunUntil's default of 50 frames.
        if (request.IsReady()) return request.Value();
        auto task = request.TakeTask();
        task.Start();
        RunUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }
    // `count` instances of `name` made together and returned to the pool.
    void Warm(const std::string& name, int count) {
        std::vector<Platform::Task<Ecs::Game::Instance>> tasks;
        std::vector<Ecs::Game::Instance> ready;
        // All instances are requested before any is given back. Returning each one right away
        // would let the next request reuse it, and Warm("Tree", 3) could end with one free
        // instance instead of three.
        for (int i = 0; i < count; ++i) {
            auto request = instances->Spawn(name, parent->Parent(), {}, Platform::Quaternion::Identity());
            if (request.IsReady())
                ready.push_back(request.Value());
            else
                tasks.push_back(request.TakeTask());
        }
        auto all = Platform::WhenAll(std::move(tasks));
        all.Start();
        RunUntil([&] { return all.IsCompleted(); });
        for (auto& instance : all.Result()) ready.push_back(instance);
        // Ready and loaded instances go back together, under the name they were spawned with.
        for (auto& instance : ready) instances->Despawn(name, instance.Require());
    }

    TempFolder folder;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    Platform::PlayerLoop loop;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    std::vector<std::vector<Ecs::Game::PrefabRecord>> records;
    std::unique_ptr<Ecs::Game::CompoundPrefabProvider> names;
    std::unique_ptr<Ecs::Game::InstancePoolProvider> instances;
    std::unique_ptr<Ecs::Game::ParentProvider> parent;
    std::unique_ptr<Ecs::Game::PrefabPool> prefabs;
    Ecs::World& game;
};

}  // namespace WorldTest
