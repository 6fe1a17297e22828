#pragma once
// A game world, a scene to author objects in and a frame loop, with every static table of the game
// world emptied afterwards so tests never see each other's slots.

#include <gtest/gtest.h>

#include "WorldTestSupport.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace WorldTest {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : game(Ecs::World::Create()) {}
    ~SceneFixture() override { Ecs::World::Destroy(game); }

    // A scene object with a behaviour at `position`.
    Ecs::Game::ArchBehaviour& MakeBehaviour(const std::string& name, Platform::Vector3 position = {}) {
        Platform::GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Ecs::Game::ArchBehaviour>();
    }
    template <class T>
    std::shared_ptr<T> AddSub(Ecs::Game::AArchBehaviour& behaviour) {
        auto sub = std::make_shared<T>();
        behaviour.AddSub(sub);
        return sub;
    }
    // Spawns the behaviour for a new entity in one playback and returns the entity.
    Ecs::Entity SpawnNew(Ecs::Game::AArchBehaviour& behaviour) {
        Ecs::CommandBuffer buffer;
        const Ecs::Entity buffered = buffer.Create();
        behaviour.Spawn(buffer, buffered);
        buffer.Playback(game);
        return buffer.Resolve(buffered);
    }
    Ecs::Entity SpawnExisting(Ecs::Game::AArchBehaviour& behaviour, Ecs::Entity entity) {
        Ecs::CommandBuffer buffer;
        behaviour.Spawn(buffer, entity);
        buffer.Playback(game);
        return entity;
    }

    Factories factories;
    Platform::SceneManager scenes;
    Platform::PlayerLoop loop;
    Ecs::World& game;
};

}  // namespace WorldTest
