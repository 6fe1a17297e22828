/*
 * Keeps compass arrows pointing from the player to their targets. An arrow entity without an
 * EntityReference is searching for a target, and one with it is following. Execute draws first,
 * then searches, then follows, so a position written by the follow pass is shown by the next call.
 * Resource and agent arrows drop their reference after a countdown and search again, while the
 * other types keep theirs. An arrow whose target is no longer alive is marked as destroyed.
 */
#include "game/player/CompassFeature.hpp"

#include <cmath>
#include <limits>

#include "app/ecs/Destroyed.hpp"
#include "app/game/GameContext.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

float Now() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}

// A direction shorter than about 0.00001 gives no usable heading, so the identity is returned
// instead.
Platform::Quaternion Along(Platform::Vector3 direction) {
    return direction.SqrMagnitude() < 1e-10f ? Platform::Quaternion::Identity()
                                             : Platform::Quaternion::LookRotation(direction);
}

}  // namespace

// ---------------------------------------------------------------- CompassArrowBehaviour

void CompassArrowBehaviour::Awake() {
    _transform = &GetTransform();
    _gameObject = &GetGameObject();
}

// Restarts the approach, so an arrow shown again does not inherit progress from its last use.
void CompassArrowBehaviour::OnEnable() {
    _transform = &GetTransform();
    _gameObject = &GetGameObject();
    _progress = 0.0f;
    _timestamp = Now();
}

const std::string& CompassArrowBehaviour::Text() const { return _label; }

void CompassArrowBehaviour::SetText(float distance) {
    // Whole metres: the label keeps its buffer, so a steady arrow allocates nothing.
    _label.clear();
    // The label stays empty here: close to the target no distance is shown.
    if (distance < _minimumDistance) return;
    char digits[16];
    int n = 0;
    long long metres = static_cast<long long>(distance);
    // Digits come out last first and are then pushed in reverse: 57.9 is cut to 57, stored as 7
    // and 5, and written as 57m. The do loop yields a digit even for 0, and the cap of 15 keeps n
    // inside the buffer.
    do {
        digits[n++] = static_cast<char>('0' + metres % 10);
        metres /= 10;
    } while (metres > 0 && n < 15);
    while (n > 0) _label.push_back(digits[--n]);
    _label.push_back('m');
}

void CompassArrowBehaviour::SetIcon(const std::string& icon, Platform::Color color) {
    // A colour with all four channels near 0 counts as not set and is replaced by white.
    const bool plain = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a < 1e-10f;
    if (auto* arrow = _arrow.Get()) arrow->color = plain ? Platform::Color::White() : color;
    if (auto* renderer = _icon.Get()) {
        renderer->sprite = icon;
        renderer->GetGameObject().SetActive(!icon.empty());
    }
}

// Refreshes colour, icon and label, then places the arrow in one of three ways: a hidden arrow
// waits until the target is far enough, a shown one with a far target is held at _offset from the
// player, and one with a near target glides towards it.
void CompassArrowBehaviour::PointAt(const Compass& compass, Platform::Vector3 from, Platform::Vector3 to) {
    if (_transform == nullptr) Awake();
    _from = from;
    _to = to;
    Platform::Transform* arrowPart = _arrowTransform.Get();
    if (arrowPart) arrowPart->SetLocalRotation(Platform::Quaternion::Identity());
    if (auto* arrow = _arrow.Get()) arrow->color = compass.Color;
    if (auto* text = _text.Get()) text->color = compass.Color;
    const Platform::Vector3 d = to - from;
    const float g = d.Magnitude();
    if (auto* icon = _icon.Get()) {
        Platform::GameObject& iconObject = icon->GetGameObject();
        if (!compass.IconId.IsNull()) {
            if (!iconObject.IsActiveSelf()) iconObject.SetActive(true);
            if (_icons) icon->sprite = _icons->GetIcon(compass.IconId).Image;
        } else if (iconObject.IsActiveSelf()) {
            icon->sprite.clear();
            iconObject.SetActive(false);
        }
    }
    SetText(g);
    // Written only on a change, so an unchanged distance leaves the text component alone.
    if (auto* text = _text.Get(); text && text->text != _label) text->text = _label;
    const Platform::Vector3 unit = g > 0.0f ? d / g : Platform::Vector3{};
    if (!_gameObject->IsActiveSelf()) {
        // Showing needs 1.5 times the distance at which the approach begins: with _minimumDistance
        // 4, a target 5 away leaves a hidden arrow hidden, while an arrow already shown stays
        // shown.
        if (g > 1.5f * _minimumDistance) {
            _gameObject->SetActive(true);
            _transform->SetPosition(from + unit * _offset);
            if (arrowPart) arrowPart->SetRotation(Along(d));
        }
        _timestamp = Now();
        return;
    }
    if (arrowPart) arrowPart->SetRotation(Along(d));
    const Platform::Vector3 current = _transform->GetPosition();
    if (g < _minimumDistance) {
        // Seconds since the last call that found the arrow hidden or the target far, capped at 1,
        // so the slide of p takes one second.
        const float t = std::clamp(Now() - _timestamp, 0.0f, 1.0f);
        _progress = t;
        // Runs from _offset at t = 0 to _offset + 1 short of the target at t = 1. With g = 5 and
        // _offset = 1, p is 1, 2 and 3 at t = 0, 0.5 and 1. The arrow then covers half the
        // remaining way to that point in each call.
        const float p = _offset + (g - 2.0f * _offset - 1.0f) * t;
        _transform->SetPosition(current + (from + unit * p - current) * 0.5f);
    } else {
        _timestamp = Now();
        const Platform::Vector3 goal = from + unit * _offset;
        // With _progress 0 the arrow lands exactly on the goal. After a full approach _progress is
        // 1, so it moves back gently: successive calls cover 0, 0.01 and about 0.02 of the
        // remaining way.
        _transform->SetPosition(current + (goal - current) * (1.0f - _progress));
        _progress *= 0.99f;
    }
}

// ---------------------------------------------------------------- CompassFeature

CompassFeature::CompassFeature(std::shared_ptr<const IGameDatabase> database,
                               std::shared_ptr<const IIconsDatabase> icons)
    : _db(std::dynamic_pointer_cast<const GameDatabase>(database)), _icons(std::move(icons)) {
    // _find and _follow split the arrows by EntityReference, so adding or removing that component
    // moves an arrow between searching and following. _db is null when the database is not a
    // GameDatabase, and spawners are then not looked up.
    _update.WithAll<Compass, Position, ComponentHandle>();
    _find.WithAll<Compass>().WithNone<EntityReference>();
    _follow.WithAll<Position, Compass, EntityReference>();
    _items.WithAll<StaticResource, ItemId, Alive, Position>();
    _agents.WithAll<AgentId, Alive, Position>();
    _homes.WithAll<ResourceDisposalPoint, Position>();
    _spawners.WithAll<SpawnerId>();
    _records.reserve(8);
}

// The arrow starts without a target and gets one from the search pass of Execute. A world must
// already be published.
Entity CompassFeature::CreateArrow(const Compass& type) {
    World* game = GameContext::Static();
    if (game == nullptr) throw std::logic_error("No game world is published");
    return game->Create(type, Position(), Prefab(ArrowTemplate));
}

void CompassFeature::CheckHomeArrow(World& game) {
    // Once a reference is stored, further calls return at once, so repeated calls make one home
    // arrow.
    if (_homeArrow != EntityReference{}) return;
    Compass home;
    home.Type = ECompassType::Home;
    _homeArrow = game.Reference(game.Create(home, Position(), Prefab(ArrowTemplate)));
}

void CompassFeature::Execute(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (player == Entity::Null) return;
    // A player without an Alive component passes; while the player is dead the arrows are not
    // updated.
    if (const Alive* alive = game.TryGet<Alive>(player); alive && alive->IsNot()) return;
    const Platform::Vector3 p = game.Get<Position>(player).Vector;
    // NearestOf measures from _position, so it must be set before the search pass.
    _position = p;
    game.ForEach<Compass, Position>(_update, [&](Entity entity, Compass& compass, Position& position) {
        UpdateCompass(game, entity, p, compass, position);
    });
    game.ForEach<Compass>(_find, [&](Entity entity, Compass& compass) { FindCompassTarget(game, entity, p, compass); });
    game.ForEach<Position, Compass, EntityReference>(
        _follow, [&](Entity entity, Position& position, Compass& compass, EntityReference& reference) {
            UpdateCompassPosition(game, entity, position, compass, reference);
        });
}

void CompassFeature::UpdateCompass(World& game, Entity entity, Platform::Vector3 playerPosition, const Compass& compass,
                                   const Position& position) {
    auto* arrow = GameResources::GetComponent<CompassArrowBehaviour>(game, entity);
    if (arrow == nullptr) return;
    // The arrow gets a plain pointer without ownership; the feature's shared pointer is what keeps
    // the icons alive.
    if (arrow->_icons == nullptr) arrow->_icons = _icons.get();
    arrow->PointAt(compass, playerPosition, position.Vector);
}

// Squared distances order the same as real ones, so no root is taken. The candidates are disposed
// whatever the outcome, so the caller must not use the list afterwards; nearest is written only
// when the result is true.
bool CompassFeature::NearestOf(World& game, EntityPooledList& candidates, Entity& nearest) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const Entity candidate : candidates.List()) {
        const float d = (game.Get<Position>(candidate).Vector - _position).SqrMagnitude();
        // A stable choice among equals: the first in list order, as a sort would keep it.
        if (!found || d < best) {
            best = d;
            nearest = candidate;
            found = true;
        }
    }
    candidates.Dispose();
    return found;
}

// When nothing is found the arrow gets no reference, so the next search pass tries again.
void CompassFeature::FindCompassTarget(World& game, Entity entity, Platform::Vector3 playerPosition,
                                       const Compass& compass) {
    switch (compass.Type) {
        case ECompassType::Object:
        case ECompassType::Structure:
        case ECompassType::Position:
        case ECompassType::Resource: {
            EntityPooledList& candidates = EntityPooledList::Spawn();
            const ItemId item = compass.ItemId;
            game.ForEach<ItemId, Alive>(_items, [&](Entity e, ItemId& id, Alive& alive) {
                if (id == item && alive.IsYes) candidates.List().push_back(e);
            });
            Entity nearest = Entity::Null;
            if (NearestOf(game, candidates, nearest)) game.Add(entity, game.Reference(nearest));
            return;
        }
        case ECompassType::Agent: {
            EntityPooledList& candidates = EntityPooledList::Spawn();
            const AgentId agent = compass.AgentId;
            game.ForEach<AgentId, Alive>(_agents, [&](Entity e, AgentId& id, Alive& alive) {
                if (id == agent && alive.IsYes) candidates.List().push_back(e);
            });
            Entity nearest = Entity::Null;
            // With no living agent of this id, the arrow falls back to a spawner that has the
            // agent.
            if (NearestOf(game, candidates, nearest))
                game.Add(entity, game.Reference(nearest));
            else
                PointAtNearestSpawner(game, playerPosition, agent, entity);
            return;
        }
        case ECompassType::Home: {
            float best = std::numeric_limits<float>::max();
            Entity home = Entity::Null;
            game.ForEach<Position>(_homes, [&](Entity e, Position& at) {
                const float d = (at.Vector - playerPosition).SqrMagnitude();
                // On equal distance the later one wins.
                if (d <= best) {
                    best = d;
                    home = e;
                }
            });
            if (home != Entity::Null) game.Add(entity, game.Reference(home));
            return;
        }
    }
    throw Platform::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(compass.Type)));
}

// Without a queue a positive count is enough. With one, the count must exceed the queue's size
// unless HasInstanst holds: a count of 3 passes with 2 queued and fails with 3.
bool CompassFeature::IsValid(World& game, Entity entity, const Spawner& spawner, const AgentId& agentId) {
    const SpawnQueue* queue = game.TryGet<SpawnQueue>(entity);
    if (queue == nullptr) return spawner.Count(agentId) > 0;
    return queue->HasInstanst() || spawner.Count(agentId) > static_cast<std::int32_t>(queue->Reference->size());
}

// Collects the records that have the agent, then matches them by id with the spawner entities in
// the world. The arrow must have a Position. If no spawner matches, it is left without a reference
// and searches again.
void CompassFeature::PointAtNearestSpawner(World& game, Platform::Vector3 playerPosition, const AgentId& agentId,
                                           Entity arrow) {
    if (!_db) return;
    _records.clear();
    for (const Spawner& record : _db->Spawners)
        if (record.Has(agentId)) _records.push_back(&record);
    if (_records.empty()) return;
    EntityPooledList& spawners = EntityPooledList::Spawn();
    game.GetEntities(_spawners, spawners.List());
    Entity best = Entity::Null;
    float bestDistance = std::numeric_limits<float>::max();
    bool bestValid = false;
    Platform::Vector3 bestPoint{};
    for (const Entity spawner : spawners.List()) {
        const SpawnerId& id = game.Get<SpawnerId>(spawner);
        for (const Spawner* record : _records) {
            if (!(record->Id == id)) continue;
            const Platform::Bounds* bounds = game.TryGet<Platform::Bounds>(spawner);
            // A spawner with bounds is measured to their closest point, so a large area counts by
            // its near edge.
            const Platform::Vector3 point =
                bounds ? bounds->ClosestPoint(playerPosition) : game.Get<Position>(spawner).Vector;
            const float d = (point - playerPosition).SqrMagnitude();
            if (d > bestDistance) continue;
            const bool valid = IsValid(game, spawner, *record, agentId);
            // Once a valid spawner is held, a nearer one that is not valid cannot replace it.
            if (bestValid && !valid) continue;
            bestDistance = d;
            best = spawner;
            bestPoint = point;
            bestValid = valid;
        }
    }
    spawners.Dispose();
    // The pointers lead into the database's records and are not kept beyond this call.
    _records.clear();
    if (best == Entity::Null) return;
    game.Get<Position>(arrow).Vector = bestPoint;
    // With a Countdown already present, the follow pass does not start one of ResourceRecheck, so
    // SpawnerRecheck sets how long the arrow waits before living agents are searched again.
    game.Add(arrow, Countdown{SpawnerRecheck, SpawnerRecheck});
    game.Add(arrow, game.Reference(best));
}

void CompassFeature::UpdateCompassPosition(World& game, Entity entity, Position& position, const Compass& compass,
                                           const EntityReference& reference) {
    if (!game.IsAlive(reference)) {
        game.Add(entity, Destroyed{});
        // Retired as pooled world entities are, so the instance factory returns the arrow's object.
        if (!game.Has<Dead>(entity)) game.Add(entity, Dead{-100.0, 3.0f, 0, 0});
        return;
    }
    switch (compass.Type) {
        case ECompassType::Object:
        case ECompassType::Structure:
        case ECompassType::Position:
        case ECompassType::Home:
            position.Vector = game.Get<Position>(reference.Entity).Vector;
            return;
        case ECompassType::Resource:
        case ECompassType::Agent: {
            position.Vector = game.Get<Position>(reference.Entity).Vector;
            // The first visit only starts the wait; later ones follow the target until
            // CountdownComplete appears.
            if (!game.Has<Countdown>(entity)) {
                game.Add(entity, Countdown{ResourceRecheck, ResourceRecheck});
                return;
            }
            if (!game.Has<CountdownComplete>(entity)) return;
            // The mark has to go, or the next target would be dropped without a wait.
            game.Remove<CountdownComplete>(entity);
            game.Set(entity, Countdown{ResourceRecheck, ResourceRecheck});
            // This sends the arrow back to the search pass, where a target that is now nearer can
            // win.
            game.Remove<EntityReference>(entity);
            return;
        }
    }
    throw Platform::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(compass.Type)));
}

}  // namespace Ecs::Game
