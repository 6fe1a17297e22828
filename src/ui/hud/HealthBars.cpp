/*
 * Gives a health bar to each living entity near the player and keeps it placed, filled and faded.
 * A camera update first assigns bars to entities that came into range, then refreshes, places and
 * releases the existing ones. State objects and widgets are recycled separately: a state is free
 * again at once, while the widget of a dead entity fades out in `_dead` before it goes back to its
 * pool. Rewards are built in one shared cache, so each returned span must be used before the next
 * is made. `Build` must have supplied the widget pool before anything is shown.
 */
#include "ui/hud/HealthBars.hpp"

#include <algorithm>
#include <cmath>

#include "app/game/GameState.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ui::HudWindow {

namespace {
struct CriticalHits {
    EntitySet Entities;
};
}  // namespace

// The set lives in the game state and not in the model, so the damage numbers can mark targets
// without holding a reference to the health bars.
EntitySet& HealthBarsModel::RecievedCriticalDamage() { return Ecs::Game::GameState::Of<CriticalHits>().Entities; }

using namespace Ecs::Game;

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
// A bar of no maximum shows empty rather than a fraction of nothing.
float Fraction(double value, double maximum) {
    // Written as a negated comparison so that a NaN maximum also gives an empty bar.
    if (!(maximum > 0.0)) return 0.0f;
    return static_cast<float>(value / maximum);
}
// Ranges are measured on the ground plane, so a target high above or below the player is not
// farther away for it.
Platform::Vector3 Ground(Platform::Vector3 v) { return {v.x, 0.0f, v.z}; }
// Drops below these are not guaranteed, so they are not shown (the data's single-precision thresholds).
constexpr float GuaranteedChance = 0.99f;
constexpr double GuaranteedMinimum = static_cast<double>(0.9f);
// Changes below a tenth are not shown (single-precision 0.1, compared in double).
constexpr double ShownChange = static_cast<double>(0.1f);
}  // namespace

// ---------------------------------------------------------------- entity set

void EntitySet::Add(Ecs::Entity entity) {
    // Keeps each entity once, so several critical hits on one target between two updates punch its
    // bar a single time.
    if (!Contains(entity)) _items.push_back(entity);
}

bool EntitySet::Contains(Ecs::Entity entity) const {
    return std::find(_items.begin(), _items.end(), entity) != _items.end();
}

// ---------------------------------------------------------------- view

void HealthBarBehaviour::RemapClonedReferences(const CloneMap& map) {
    // Without this a cloned bar would resize and colour the template's images. The running values
    // need no reset here, since `Clear` sets them whenever a bar is given out.
    Platform::RemapReference(_group, map);
    Platform::RemapReference(_health, map);
    Platform::RemapReference(_healthImage, map);
    Platform::RemapReference(_additionalHealth, map);
    Platform::RemapReference(_additionalHealthImage, map);
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_currency, map);
    Platform::RemapReference(_punchContainer, map);
}

void HealthBarBehaviour::SetAlpha(float alpha) {
    if (auto* group = _group.Get()) group->alpha = Clamp01(alpha);
}

// Prepares a widget, new or reused, for its next entity. Previous, next and shown values all start
// equal, so the bar appears at its level without sliding there, and alpha starts at 0 for the
// fade-in.
void HealthBarBehaviour::Clear(double value, double maximum, std::span<const Price> bag) {
    SetAlpha(0.0f);
    // A negative timestamp means that the health has not changed since the bar was given out;
    // `HurtAlpha` and `IsShown` rely on it.
    _timestamp = -1.0f;
    const float a = Fraction(value, maximum);
    _healthSegment = {a, a, a};
    _additionalSegment = {a, a, a};
    // A widget that comes back from `_dead` still has this set. It must be cleared before
    // `Refresh`, which leaves alpha alone while hiding.
    _isHidding = false;
    _clearTimestamp = RealtimeNow();
    SetBag(bag);
    if (auto* label = _label.Get()) ShowAmount(*label, value);
    Refresh();
}

void HealthBarBehaviour::Refresh() {
    const float now = RealtimeNow();
    if (auto* health = _health.Get())
        health->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Left, _inset, _healthSegment.Value * _width);
    // The trailing part starts where the health ends and covers the difference: with a width of
    // 100, health 0.4 and trailing value 0.7, it begins 40 past the inset and is 30 wide.
    if (auto* trailing = _additionalHealth.Get())
        trailing->SetInsetAndSizeFromParentEdge(Platform::Ui::Edge::Left, _inset + _healthSegment.Value * _width,
                                                _width * (_additionalSegment.Value - _healthSegment.Value));
    // Fades in over the first quarter of `_duration`: at 0.4 seconds the bar is opaque after 0.1.
    // While hiding, `Hide` alone sets the alpha.
    if (!_isHidding && _duration > 0.0f) {
        float alpha = (now - _clearTimestamp) / (_duration * 0.25f);
        if (_onlyWhileHurt) alpha = std::min(alpha, HurtAlpha(now));
        SetAlpha(alpha);
    }
    // Linear from the old fraction to the new one: from 1.0 to 0.6, half of `_duration` after the
    // change gives 0.8. A duration of zero jumps to the end.
    const float slide = _duration > 0.0f ? Clamp01((now - _timestamp) / _duration) : 1.0f;
    _healthSegment.Value = _healthSegment.Previous + (_healthSegment.Next - _healthSegment.Previous) * slide;
    if (auto* image = _healthImage.Get()) image->SetColor(_healthColor.Evaluate(_healthSegment.Value));
    // The trailing part runs on its own duration and curve, so it can lag behind the health. The
    // curve's raw result picks the colour; only the length uses the clamped one.
    const float c =
        _additionalDuration > 0.0f ? _additionalCurve.Evaluate((now - _timestamp) / _additionalDuration) : 1.0f;
    _additionalSegment.Value =
        _additionalSegment.Previous + (_additionalSegment.Next - _additionalSegment.Previous) * Clamp01(c);
    if (auto* image = _additionalHealthImage.Get()) image->SetColor(_additionalColor.Evaluate(c));
}

void HealthBarBehaviour::Shape(Platform::Vector2 size, float fontSize, bool onlyWhileHurt) {
    _size = size;
    // The inner width is what remains between both insets: 100 with an inset of 5 leaves 90. A bar
    // narrower than its insets gets 0 and not a negative width.
    _width = std::max(size.x - 2.0f * _inset, 0.0f);
    _onlyWhileHurt = onlyWhileHurt;
    if (auto* rect = GetComponent<Platform::Ui::RectTransform>()) rect->SetSizeDelta(size);
    if (auto* label = _label.Get()) label->fontSize = fontSize;
}

float HealthBarBehaviour::HurtAlpha(float now) const {
    // Untouched since it was given: a tree or a rock the player only walks past.
    if (_timestamp < 0.0f) return 0.0f;
    // Opacity is the lesser of a rise and a fall. With `_duration` 0.4 it is full 0.1 seconds
    // after the change, starts to drop 0.4 seconds before `ShownAfterHurt` and is 0 at that
    // moment, just when `IsShown` turns false.
    const float since = now - _timestamp;
    const float fade = _duration > 0.0f ? _duration : 0.25f;
    return std::min(Clamp01(since / (fade * 0.25f)), Clamp01((ShownAfterHurt - since) / fade));
}

bool HealthBarBehaviour::IsShown() const {
    // A bar that is fading out counts as not shown although it may still be visible, and
    // `_timestamp` is then a countdown that must not be compared with the clock.
    if (_isHidding) return false;
    return !_onlyWhileHurt || (_timestamp >= 0.0f && RealtimeNow() - _timestamp < ShownAfterHurt);
}

void HealthBarBehaviour::SetHealth(double value, double maximum) {
    const float a = Fraction(value, maximum);
    // Changes under a thousandth of the bar are ignored. This also stops the first update after
    // `Clear`, which repeats the same fraction, from setting the timestamp, so an untouched tree
    // stays hidden. The comparison is with the drawn value, so small losses add up until they
    // show.
    if (std::fabs(a - _healthSegment.Value) < 0.001f) return;
    _healthSegment = _healthSegment.NewValue(a);
    _additionalSegment = _additionalSegment.NewValue(a);
    // Restarts both slides and, for a bar shown only while hurt, its time on screen.
    _timestamp = RealtimeNow();
    if (auto* label = _label.Get()) ShowAmount(*label, value);
}

void HealthBarBehaviour::SetBag(std::span<const Price> bag) {
    _bagLength = 0;
    for (const Price& price : bag) {
        // An empty id ends the list early, and entries beyond the bag's capacity are dropped.
        if (_bagLength == _bag.size() || price.Id == ItemId::None()) break;
        _bag[_bagLength++] = price;
    }
    // Runs for an empty bag too, so a reused widget does not keep the last entity's rewards.
    if (auto* currency = _currency.Get()) currency->Initialize(Bag());
}

void HealthBarBehaviour::Critical() {
    ++_criticalCount;
    auto* runner = Platform::Tweening::TweenRunner::Current();
    Platform::Transform* container = _punchContainer.Get();
    if (runner == nullptr || container == nullptr) return;
    // The punches outlive this call and the container may be destroyed meanwhile, so the callbacks
    // hold it weakly; the getters then fall back to a zero position and a scale of 1.
    const auto weak = Platform::Weak<Platform::Transform>::From(container);
    runner->Punch([weak] { return weak.Get() ? weak.Get()->GetLocalPosition() : Platform::Vector3{}; },
                  [weak](Platform::Vector3 v) {
                      if (auto* t = weak.Get()) t->SetLocalPosition(v);
                  },
                  {0.0f, 16.0f, 0.0f}, 0.5f, 10.0f, true);
    runner->Punch(
        [weak] {
            return weak.Get() ? weak.Get()->GetLocalScale() : Platform::Vector3{1, 1, 1};
        },
        [weak](Platform::Vector3 v) {
            if (auto* t = weak.Get()) t->SetLocalScale(v);
        },
        {0.2f, 0.2f, 0.2f}, 0.65f, 10.0f, true);
}

// Call once per update until it returns true. The first call only starts the fade; the later ones
// count down. With `_additionalDuration` 0.5 and frames of 0.25 seconds, the second call sets
// alpha to 0.5 and the third sets it to 0 and returns true.
bool HealthBarBehaviour::Hide() {
    if (!_isHidding) {
        _isHidding = true;
        // From here on `_timestamp` holds the seconds left and not a moment on the clock; `Clear`
        // gives it back its usual meaning.
        _timestamp = _additionalDuration;
        return false;
    }
    _timestamp -= FrameDelta();
    SetAlpha(_additionalDuration > 0.0f ? _timestamp / _additionalDuration : 0.0f);
    return _timestamp <= 0.0f;
}

// ---------------------------------------------------------------- model

HealthBarsModel::HealthBarsModel(Ecs::World& game, std::shared_ptr<const IGameDatabase> database,
                                 std::shared_ptr<const PlayerCharacteristics> player)
    : _game(&game), _player(std::move(player)), _database(std::move(database)) {
    _healthBarPool.reserve(4);
    _dead.reserve(4);
    _states.reserve(4);
    _taken.reserve(8);
    // Dead entities get no new bar. One that dies while it has a bar is still handled, because
    // `UpdateStates` walks its own list and not this query.
    _query.WithAll<Health, Position>().WithNone<Dead>();
}

void HealthBarsModel::Build(Ecs::Entity factory) { _pool.emplace(Ecs::Quendle::QuendleResources::GetFactory(factory)); }

const HealthBarsModel::HealthBarState* HealthBarsModel::Find(Ecs::Entity entity) const {
    // The liveness test keeps out a state whose entity was destroyed but whose entry has not been
    // removed yet.
    for (const Entry& entry : _states)
        if (entry.Reference.Entity == entity && entry.Reference.IsAlive()) return entry.State.get();
    return nullptr;
}

void HealthBarsModel::CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) {
    if (!_pool) return;
    const Ecs::Entity player = GameExtensions::GetPlayer(*_game);
    // Without a player there is no centre to measure from, so the whole update is skipped and
    // existing bars stay as they are.
    if (player == Ecs::Entity::Null) return;
    const Platform::Vector3 playerPosition = Ground(_game->Get<Position>(player).Vector);
    const double range = _player->GetAttackRange();
    _sqrRange = range * range;
    // Assigning comes before `UpdateStates`, so a new bar is placed in the same update and does
    // not spend a frame at its widget's old position.
    _game->ForEach<Health, Position>(_query, [&](Ecs::Entity e, Health& health, Position& position) {
        AssignHealthBar(e, playerPosition, health, position);
    });
    UpdateStates(playerPosition, cameraConverter);
}

void HealthBarsModel::AssignHealthBar(Ecs::Entity entity, Platform::Vector3 playerPosition, const Health& health,
                                      const Position& position) {
    // The range test first: it is the cheap one and turns most entities away (both only stop).
    if (_sqrRange < (Ground(position.Vector) - playerPosition).SqrMagnitude()) return;
    // The reference is compared and not the bare entity, so a bar left over from a destroyed
    // entity is not taken for that of a new one.
    const Ecs::EntityReference reference = _game->Reference(entity);
    for (const Entry& entry : _states)
        if (entry.Reference == reference) return;
    // A view into `_cache`: `Clear` below copies it into the bar's bag before another reward
    // overwrites it.
    const std::span<const Price> bag = GetReward(entity);
    HealthBarState& state = GetHealthState(reference);
    state.IsPlayer = _game->Has<ControlledByPlayer>(entity);
    if (auto* view = state.Behaviour.Get()) {
        const BarShape& shape = state.IsPlayer ? PlayerShape : OtherShape;
        // `Shape` must come before `Clear`, whose `Refresh` lays out the segments with the width
        // set here. Static resources are the ones whose bars show only while hurt.
        view->Shape(shape.Size, shape.FontSize, _game->Has<StaticResource>(entity));
        view->Clear(health.Amount, health.Maximum, bag);
    }
}

HealthBarsModel::HealthBarState& HealthBarsModel::GetHealthState(const Ecs::EntityReference& reference) {
    Platform::GameObject& widget = _pool->Get();
    std::unique_ptr<HealthBarState> state;
    // Reuses a released state object if there is one. Its weak references were emptied on release
    // and are all set again below.
    if (!_healthBarPool.empty()) {
        state = std::move(_healthBarPool.back());
        _healthBarPool.pop_back();
    } else {
        state = std::make_unique<HealthBarState>();
    }
    state->Transform =
        Platform::Weak<Platform::Ui::RectTransform>::From(widget.GetComponent<Platform::Ui::RectTransform>());
    state->Group = Platform::Weak<Platform::Ui::CanvasGroup>::From(widget.GetComponent<Platform::Ui::CanvasGroup>());
    state->Behaviour =
        Platform::Weak<HealthBarBehaviour>::From(widget.GetComponentInChildren<HealthBarBehaviour>(true));
    // -1 stands for nothing seen yet: it differs from any real health by at least 1, so the first
    // `UpdateHealth` always gets past its change test, and no block has the index -1.
    state->Previous = -1.0;
    state->PreviousBlock = -1;
    HealthBarState& result = *state;
    // The list owns the state by pointer, so `result` stays valid when the vector grows or its
    // entries are moved.
    _states.push_back({reference, std::move(state)});
    return result;
}

void HealthBarsModel::UpdateStates(Platform::Vector3 playerPosition,
                                   Tolvar::Cameras::ICameraConverter& cameraConverter) {
    _remove.clear();
    _taken.clear();
    // The player's own bar is placed first, so the others move out of its way rather than it out of theirs.
    for (Entry& entry : _states)
        if (entry.State->IsPlayer && entry.Reference.IsAlive()) Place(entry.Reference.Entity, *entry.State, cameraConverter);
    const double range = _player->GetAttackRange();
    for (std::size_t i = 0; i < _states.size(); ++i) {
        const Entry& entry = _states[i];
        // Must be tested before any component is read. A destroyed entity's bar goes back at once,
        // without the fade that a `Dead` one gets.
        if (!entry.Reference.IsAlive()) {
            FreeState(i, false);
            continue;
        }
        const Ecs::Entity entity = entry.Reference.Entity;
        HealthBarState& state = *entry.State;
        const Platform::Vector3 position = _game->Get<Position>(entity).Vector;
        // Comes before the `Dead` test, so the last hit still reaches the bar that is about to
        // fade out.
        UpdateHealth(entity, state);
        if (!state.IsPlayer) Place(entity, state, cameraConverter);
        // `FreeState` empties the entry's state, so the loop must move on before the range test
        // could free the same index again.
        if (_game->Has<Dead>(entity)) {
            FreeState(i, true);
            continue;
        }
        if (range * range < (Ground(position) - playerPosition).SqrMagnitude()) FreeState(i, false);
    }
    // Removed from the back, so the indices still ahead stay valid.
    for (auto it = _remove.rbegin(); it != _remove.rend(); ++it) {
        // The last entry fills the gap, so the order of `_states` is not kept. Removing 1 and 3
        // from four entries pops 3 first, then moves entry 2 into place 1. The test avoids moving
        // the last entry onto itself.
        if (*it + 1 != _states.size()) _states[*it] = std::move(_states.back());
        _states.pop_back();
    }
    _remove.clear();
    // Walked from the back because finished entries are erased on the way. A widget returns to the
    // pool only when `Hide` reports the end of its fade; one that was destroyed is just dropped.
    for (std::size_t i = _dead.size(); i-- > 0;) {
        HealthBarBehaviour* view = _dead[i].Get();
        if (view != nullptr && !view->Hide()) continue;
        if (view != nullptr) _pool->Return(view->GetGameObject());
        _dead.erase(_dead.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Cleared only after all bars have looked for their marks. Marks of entities without a bar go
    // too, so they cannot punch a bar given out later.
    RecievedCriticalDamage().Clear();
}

Platform::Rect HealthBarsModel::Cover(Platform::Vector2 anchor, const HealthBarBehaviour& view) {
    const Platform::Vector2 size = view.Size();
    const float reward = view.Bag().empty() ? 0.0f : RewardHeight;
    // The anchor is the middle of the bottom edge: an anchor of (100, 50) with a size of 80 by 20
    // covers x 60 to 140 and y 50 to 70, plus `RewardHeight` on top if there are rewards.
    return {anchor.x - size.x * 0.5f, anchor.y, size.x, size.y + reward};
}

void HealthBarsModel::Place(Ecs::Entity entity, HealthBarState& state,
                            Tolvar::Cameras::ICameraConverter& cameraConverter) {
    Platform::Ui::RectTransform* transform = state.Transform.Get();
    const HealthBarBehaviour* view = state.Behaviour.Get();
    if (transform == nullptr || view == nullptr) return;
    const Platform::Vector3 position = _game->Get<Position>(entity).Vector;
    // The bar hangs three world units above the entity's position.
    Platform::Vector2 anchor = cameraConverter.ToCanvasPosition(position + Platform::Vector3{0.0f, 3.0f, 0.0f}, {}, true);
    const bool shown = view->IsShown();
    if (shown) {
        // Up past every bar already taken that it would cover; each move can only meet the ones above.
        for (std::size_t pass = 0; pass <= _taken.size(); ++pass) {
            // `_taken` is not sorted, so moving past one bar can run into another that was already
            // checked; passes repeat until one moves nothing. Each move only raises the anchor, so
            // a bar once cleared is not met again and the pass limit is enough.
            bool moved = false;
            for (const Platform::Rect& taken : _taken)
                if (Cover(anchor, *view).Overlaps(taken)) {
                    anchor.y = taken.yMax() + Gap;
                    moved = true;
                }
            if (!moved) break;
        }
    }
    // A bar that is not shown is positioned too, so it is in the right place when a hit reveals
    // it, but it takes no room from the others.
    transform->SetAnchoredPosition(anchor);
    if (shown) _taken.push_back(Cover(anchor, *view));
}

std::optional<Platform::Rect> HealthBarsModel::Covered(Ecs::Entity entity) const {
    const HealthBarState* state = Find(entity);
    if (state == nullptr) return std::nullopt;
    const Platform::Ui::RectTransform* transform = state->Transform.Get();
    const HealthBarBehaviour* view = state->Behaviour.Get();
    // Empty for a bar that is not shown, in line with `Place`, which reserves no room for it.
    if (transform == nullptr || view == nullptr || !view->IsShown()) return std::nullopt;
    return Cover(transform->GetAnchoredPosition(), *view);
}

void HealthBarsModel::FreeState(std::size_t index, bool isDead) {
    // Leaves an entry with a null state in the list until the removal loop in `UpdateStates` runs,
    // so nothing may read that entry in between.
    std::unique_ptr<HealthBarState> state = std::move(_states[index].State);
    if (HealthBarBehaviour* view = state->Behaviour.Get()) {
        if (isDead)
            _dead.push_back(state->Behaviour);
        else
            _pool->Return(view->GetGameObject());
    }
    // Cleared before pooling, so an idle state does not point at a widget that may already serve
    // another entity.
    state->Transform = {};
    state->Group = {};
    state->Behaviour = {};
    _healthBarPool.push_back(std::move(state));
    _remove.push_back(index);
}

void HealthBarsModel::UpdateHealth(Ecs::Entity entity, HealthBarState& state) {
    HealthBarBehaviour* view = state.Behaviour.Get();
    if (view == nullptr) return;
    // Ahead of the change test, so a critical hit punches the bar even when the health barely
    // moved.
    if (RecievedCriticalDamage().Contains(entity)) view->Critical();
    const Health& health = _game->Get<Health>(entity);
    // `Previous` stays as it is on a skipped change, so small steps add up: from 10, a drop to
    // 9.95 is skipped, but a further drop to 9.88 is compared with 10 and shown.
    if (std::fabs(health.Amount - state.Previous) < ShownChange) return;
    if (const StaticResource* resource = _game->TryGet<StaticResource>(entity);
        resource != nullptr && resource->CurrentBlock != state.PreviousBlock) {
        const std::span<const Price> reward = UpdateRewardAndHealthFromStaticResource(entity, resource->CurrentBlock);
        view->SetHealth(health.Amount, health.Maximum);
        view->SetBag(reward);
        // Reaching another block punches the bar like a critical hit. The first pass only records
        // the block, since `PreviousBlock` is still -1.
        if (state.PreviousBlock != -1) view->Critical();
        state.Previous = health.Amount;
        state.PreviousBlock = resource->CurrentBlock;
        return;
    }
    state.Previous = health.Amount;
    view->SetHealth(health.Amount, health.Maximum);
}

// ---------------------------------------------------------------- rewards

void HealthBarsModel::GetCache() { _cache.fill(Price{ItemId::None(), 0.0}); }

// The list has no stored length; it ends at the first empty id. Its span points into `_cache` and
// changes with the next reward.
std::span<const Price> HealthBarsModel::Filled() const {
    std::size_t n = 0;
    while (n < _cache.size() && _cache[n].Id != ItemId::None()) ++n;
    return {_cache.data(), n};
}

std::span<const Price> HealthBarsModel::GetReward(Ecs::Entity target) {
    // An entity with both components is treated as an agent; one with neither has an empty reward.
    if (const AgentId* agent = _game->TryGet<AgentId>(target)) return GetRewardFromAgent(*agent);
    if (const StaticResource* resource = _game->TryGet<StaticResource>(target))
        return GetRewardFromStaticResource(target, resource->CurrentBlock);
    return {};
}

std::span<const Price> HealthBarsModel::GetRewardFromAgent(const AgentId& agentId) {
    // Must come first: entries left from a longer earlier reward would otherwise follow the new
    // ones and be counted by `Filled`.
    GetCache();
    std::size_t next = 0;
    for (const BlockResource& drop : _database->GetAgent(agentId).Rewards) {
        // A drop must pass both thresholds, and the amount shown is its minimum: a certain drop of
        // 2 to 5 appears as 2.
        if (drop.Chance < GuaranteedChance || drop.Minimum < GuaranteedMinimum) continue;
        // The list holds five entries; further drops are left out rather than written past it.
        if (next == _cache.size()) break;
        _cache[next++] = {drop.Id, drop.Minimum};
    }
    return Filled();
}

namespace {
const BlockAnimationBehaviour* StagesOf(Ecs::World& world, Ecs::Entity target) {
    const BlockAnimationHandle* handle = world.TryGet<BlockAnimationHandle>(target);
    // Null when the entity has no handle, when the slot is gone or when it holds another kind of
    // animation; the caller then shows no reward.
    if (handle == nullptr) return nullptr;
    const BlockAnimationSlot* slot = GameResources::BlockAnimations().TryGet(*handle);
    return slot ? dynamic_cast<const BlockAnimationBehaviour*>(slot->Value.Get()) : nullptr;
}
}  // namespace

std::span<const Price> HealthBarsModel::GetRewardFromStaticResource(Ecs::Entity target, int currentBlock) {
    GetCache();
    const BlockAnimationBehaviour* stages = StagesOf(*_game, target);
    if (stages == nullptr) return Filled();
    std::size_t last = 0;
    const int count = static_cast<int>(stages->Animations.size());
    // Adds up what the remaining stages still give: with 2, 2 and 3 wood in three stages and the
    // second one current, the bar shows 5. A negative block counts as the first, and one past the
    // end gives an empty list.
    for (int stage = std::max(currentBlock, 0); stage < count; ++stage)
        for (const BlockResource& drop :
             _database->GetBlock(stages->Animations[static_cast<std::size_t>(stage)].Block).Resources)
            if (drop.Chance >= GuaranteedChance && drop.Minimum >= GuaranteedMinimum)
                AddToResult(drop.Id, drop.Minimum, last);
    return Filled();
}

std::span<const Price> HealthBarsModel::UpdateRewardAndHealthFromStaticResource(Ecs::Entity target, int currentBlock) {
    // The same drops as above: every stage from the current one on.
    return GetRewardFromStaticResource(target, currentBlock);
}

void HealthBarsModel::AddToResult(const ItemId& item, double quantity, std::size_t& lastIndex) {
    // An item already listed grows in place, so drops of the same kind from several stages share
    // one entry.
    for (std::size_t k = 0; k < _cache.size(); ++k)
        if (_cache[k].Id == item) {
            _cache[k].Quantity += quantity;
            lastIndex = std::max(k + 1, lastIndex);
            return;
        }
    // When the list is full, a new item is left out, but those already listed can still grow.
    if (lastIndex == _cache.size()) return;
    _cache[lastIndex++] = {item, quantity};
}

// ---------------------------------------------------------------- panel

HealthBarsPanel::~HealthBarsPanel() {
    // The handler was given a raw pointer, so the model must be taken off it before the panel lets
    // go of the model.
    if (_subscribed) _cameraHandler->Unsubscribe(_model.get());
}

void HealthBarsPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    // Checked before subscribing, so a view without the widget fails without leaving the model on
    // the camera handler.
    if (!Children || !Children->count("Factory"))
        throw std::logic_error("The health bars' view has no widget 'Factory'");
    _model->Build(Children->at("Factory"));
    // A second `Build` replaces the widget pool but must not subscribe again, as the destructor
    // unsubscribes only once.
    if (!_subscribed) {
        _cameraHandler->Subscribe(_model.get());
        _subscribed = true;
    }
}

}  // namespace Ui::HudWindow
