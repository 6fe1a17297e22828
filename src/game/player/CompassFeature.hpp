#pragma once
// Compass arrows guide the player to a goal: the nearest living resource of an item, the nearest agent
// of a kind (or, with none alive, the nearest spawner that makes it), or home (the nearest disposal
// point). An arrow is a game-world entity with Compass, Position and the template "CompassArrow";
// CompassFeature finds each arrow's target, follows it, re-chooses moving goals every 2 s (4 s after
// pointing at a spawner), tags an arrow whose target left the world Destroyed (and retires it with Dead
// for the instance factory), and feeds each arrow's
// CompassArrowBehaviour, which draws it around the player with the goal's icon and distance.
// Main thread only; candidate lists are pooled and the distance text uses a reused buffer.

#include <memory>
#include <string>

#include "app/ecs/EntityPooledList.hpp"
#include "app/game/GameContracts.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/Component.hpp"

namespace Ecs::Game {

class CompassArrowBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CompassArrowBehaviour"; }
    void Awake() override;
    void OnEnable() override;

    void PointAt(const Compass& compass, Platform::Vector3 from, Platform::Vector3 to);
    // White for an all-zero colour; the icon renderer shows only with an icon.
    void SetIcon(const std::string& icon, Platform::Color color);
    // The distance label as shown last.
    const std::string& Text() const;

    Platform::Weak<Platform::Render::SpriteRenderer> _arrow;
    Platform::Weak<Platform::Render::SpriteRenderer> _icon;
    Platform::Weak<Platform::Render::TextMesh> _text;
    const IIconsDatabase* _icons = nullptr;
    float _offset = 1.5f;
    float _minimumDistance = 4.0f;
    Platform::Weak<Platform::Transform> _arrowTransform;

private:
    void SetText(float distance);

    Platform::Transform* _transform = nullptr;
    Platform::GameObject* _gameObject = nullptr;
    float _progress = 0.0f;
    float _timestamp = 0.0f;
    Platform::Vector3 _to{};
    Platform::Vector3 _from{};
    std::string _label;
};

class CompassFeature final : public IGameExecuteFeature {
public:
    static constexpr float ResourceRecheck = 2.0f;
    static constexpr float SpawnerRecheck = 4.0f;
    static inline const char* ArrowTemplate = "CompassArrow";

    // database: the game data asset (anything else is treated as none); icons may be null.
    CompassFeature(std::shared_ptr<const IGameDatabase> database, std::shared_ptr<const IIconsDatabase> icons);

    void Execute(World& game) override;
    static Entity CreateArrow(const Compass& type);
    void CheckHomeArrow(World& game);

    void UpdateCompass(World& game, Entity entity, Platform::Vector3 playerPosition, const Compass& compass,
                       const Position& position);
    void FindCompassTarget(World& game, Entity entity, Platform::Vector3 playerPosition, const Compass& compass);
    void UpdateCompassPosition(World& game, Entity entity, Position& position, const Compass& compass,
                               const EntityReference& reference);

private:
    bool NearestOf(World& game, EntityPooledList& candidates, Entity& nearest) const;
    void PointAtNearestSpawner(World& game, Platform::Vector3 playerPosition, const AgentId& agentId, Entity arrow);
    static bool IsValid(World& game, Entity entity, const Spawner& spawner, const AgentId& agentId);

    // The player's position as of the last Execute.
    Platform::Vector3 _position{};
    EntityReference _homeArrow{};
    std::shared_ptr<const GameDatabase> _db;
    std::shared_ptr<const IIconsDatabase> _icons;
    QueryDescription _update;
    QueryDescription _find;
    QueryDescription _follow;
    QueryDescription _items;
    QueryDescription _agents;
    QueryDescription _homes;
    QueryDescription _spawners;
    std::vector<const Spawner*> _records;
};

}  // namespace Ecs::Game
