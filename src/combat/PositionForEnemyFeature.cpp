/*
 * Spreads vigilant enemies over rings of slots around the player. A round takes three steps on
 * separate frames: None waits out the pause, notes the player's position and sorts the enemies,
 * Prepare builds the slots if there are none yet, and PositionsUpdate hands them out. The later
 * steps rely on the position and order saved by the first. Results go into the shared Offsets map,
 * keyed by enemy and relative to the player, and the slots are exposed through Positions.
 */
#include "combat/PositionForEnemyFeature.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/game/GameState.hpp"
#include "fsm/nodes/MovementNodes.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

namespace {
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// Initial room only; the vectors grow beyond it when there are more slots or enemies.
constexpr int Capacity = 16;
}  // namespace

PositionForEnemyFeature::PositionForEnemyFeature(std::shared_ptr<const GameConstants> constants,
                                                 std::shared_ptr<const Tolvar::ITime> time)
    : _constants(std::move(constants)), _time(std::move(time)) {
    _positions.reserve(Capacity);
    _positionsBuffer.reserve(Capacity);
    _enemies.reserve(Capacity);
    _enemiesBuffer.reserve(Capacity);
    _vigilant.WithAll<Vigilant>();
}

namespace {
// A view into the feature's _positions, not a copy: it must be set again whenever that vector
// reallocates and emptied before the feature dies.
struct DrawnSlots {
    std::span<const PossiblePosition> Positions;
};
}  // namespace

// The map lives with the attack nodes' slots, so what is written here is shared with them.
std::unordered_map<EntityReference, Platform::Vector3>& PositionForEnemyFeature::Offsets() {
    return Ecs::Fsm::AttackSlots::Offsets();
}

std::span<const PossiblePosition>& PositionForEnemyFeature::Positions() {
    return GameState::Of<DrawnSlots>().Positions;
}

PositionForEnemyFeature::~PositionForEnemyFeature() {
    // The game scope's state may have ended first, and these with it.
    if (!GameState::TryCurrent()) return;
    // Emptied so that no offsets outlive the feature and the span does not point into a destroyed
    // vector.
    Offsets().clear();
    Positions() = {};
}

// Rings lie one enemy diameter apart, the first touching the player's circle. With radius 0.5 and
// outer radius 1, ring 0 is at 1.5 and ring 1 at 2.5.
float PositionForEnemyFeature::GetRadius(int ring, float radius, float outerRadius) {
    return outerRadius + static_cast<float>(2 * ring + 1) * radius;
}

void PositionForEnemyFeature::GetPositions(std::vector<PossiblePosition>& positions, int ring, float radius,
                                           float outerRadius, float angleOffset) {
    const float r = GetRadius(ring, radius, outerRadius);
    // An enemy circle at distance r spans an angle of 2 * asin(radius / r), and as many as fit
    // whole are placed. Radius 0.5 at 1.5 spans about 0.68 rad, so 9 fit, 40 degrees apart. A
    // negative outerRadius could push the ratio above 1, where asin is undefined.
    const int count = static_cast<int>(std::floor(TwoPi / (2.0f * std::asin(radius / r))));
    const float step = TwoPi / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        // The offset is in steps of the ring itself: 0.5 turns ring 1 by half a step, so its slots
        // need not line up with ring 0.
        const float yaw = step * (static_cast<float>(ring) * angleOffset + static_cast<float>(k));
        PossiblePosition slot;
        slot.OffsetNormalized = Platform::Vector3{std::sin(yaw), 0.0f, std::cos(yaw)};
        slot.Offset = slot.OffsetNormalized * r;
        slot.OffsetNormalized = slot.Offset.Normalized();
        slot.Distance = r;
        positions.push_back(slot);
    }
}

void PositionForEnemyFeature::Execute(World& game) {
    // Refreshed each frame, before any state can return early.
    Positions() = _positions;
    const EnemyPositionsSettings& settings = _constants->EnemyPositions;
    switch (_state) {
        case State::None: {
            _pause -= _time->Delta();
            if (_pause > 0.0f) return;
            // Rearmed before the player is looked up, so a missing player costs a full pause, not
            // a search every frame.
            _pause = settings.Pause;
            const Entity player = GameExtensions::GetPlayer(game);
            if (player == Entity::Null) return;
            _playerPosition = game.Get<Position>(player).Vector;
            CollectEnemies(game);
            SortEnemies(game);
            if (!_enemiesBuffer.empty()) _state = State::Prepare;
            return;
        }
        case State::Prepare:
            _state = State::PositionsUpdate;
            // Built once and kept, so later changes to the ring settings do not move existing
            // slots.
            if (_positions.empty()) {
                for (int ring = 0; ring < settings.Count; ++ring)
                    GetPositions(_positions, ring, settings.EnemyRadius, settings.PlayerRadius,
                                 settings.EachLineAngleOffset);
                // Equals GetRadius of the last ring: 3 rings, player radius 1 and enemy radius 0.5
                // give 1 + 5 * 0.5 = 3.5.
                _totalRadius =
                    settings.PlayerRadius + static_cast<float>(2 * settings.Count - 1) * settings.EnemyRadius;
                _sqrTotalRadius = _totalRadius * _totalRadius;
                // Filling the vector may have moved its storage, which leaves the view taken at
                // the top of Execute stale.
                Positions() = _positions;
            }
            return;
        case State::PositionsUpdate:
            _state = State::None;
            GivePositions(game);
            return;
    }
}

void PositionForEnemyFeature::CollectEnemies(World& game) {
    _enemies.clear();
    game.GetEntities(_vigilant, _enemies);
}

// Stores references rather than plain entities, because the slots are given out frames later and
// GivePositions must notice enemies gone by then.
void PositionForEnemyFeature::SortEnemies(World& game) {
    _enemiesBuffer.clear();
    for (const Entity enemy : _enemies)
        if (game.IsAlive(enemy) && !game.Has<Dead>(enemy)) _enemiesBuffer.push_back(game.Reference(enemy));
    std::sort(_enemiesBuffer.begin(), _enemiesBuffer.end(),
              [&](const EntityReference& a, const EntityReference& b) { return Compare(game, a, b); });
}

// Order of service: enemies within the outermost ring first, the faster ones ahead.
bool PositionForEnemyFeature::Compare(World& game, const EntityReference& a, const EntityReference& b) const {
    auto within = [&](const EntityReference& e) {
        const Position* at = game.TryGet<Position>(e.Entity);
        return at != nullptr && (at->Vector - _playerPosition).SqrMagnitude() <= _sqrTotalRadius;
    };
    // Enemies without speeds count as the slowest.
    auto speed = [&](const EntityReference& e) {
        const SpeedParamters* speeds = game.TryGet<SpeedParamters>(e.Entity);
        return speeds ? speeds->Vigilant : 0.0f;
    };
    const bool inA = within(a);
    const bool inB = within(b);
    if (inA != inB) return inA;
    // Enemies outside the rings all compare equal, which keeps the ordering consistent for
    // std::sort; their order among themselves is unspecified.
    if (!inA) return false;
    return speed(a) > speed(b);
}

void PositionForEnemyFeature::GivePositions(World& game) {
    const EnemyPositionsSettings& settings = _constants->EnemyPositions;
    Offsets().clear();
    // A working copy: GetPositionFor removes each slot it gives away, while _positions stays whole
    // for the next round.
    _positionsBuffer.clear();
    for (const PossiblePosition& slot : _positions)
        if (!slot.IsUnderCollider) _positionsBuffer.push_back(slot);
    for (const EntityReference& enemy : _enemiesBuffer) {
        // An enemy gone since the round began gets nothing.
        if (!game.IsAlive(enemy) || !game.Has<Position>(enemy.Entity)) continue;
        const Platform::Vector3 direction = (game.Get<Position>(enemy.Entity).Vector - _playerPosition).Normalized();
        if (!settings.Enabled) {
            const AttackParameters* attack = game.TryGet<AttackParameters>(enemy.Entity);
            // With slots disabled, each enemy keeps its own direction and stands at three quarters
            // of its attack radius: radius 2 gives 1.5.
            Offsets()[enemy] = direction * (0.75f * (attack ? attack->Radius : 0.0f));
        } else if (!_positionsBuffer.empty()) {
            GetPositionFor(game, enemy, _playerPosition);
        } else {
            // Slots have run out, so the rest wait one enemy radius beyond the last ring, at 4
            // when the total radius is 3.5.
            Offsets()[enemy] = direction * (_totalRadius + settings.EnemyRadius);
        }
    }
}

// Gives the enemy the best-scoring free slot. The buffer must not be empty, which the caller
// checks.
void PositionForEnemyFeature::GetPositionFor(World& game, const EntityReference& enemy,
                                             Platform::Vector3 playerPosition) {
    const EnemyPositionsSettings& settings = _constants->EnemyPositions;
    const Platform::Vector3 difference = game.Get<Position>(enemy.Entity).Vector - playerPosition;
    const float distance = difference.Magnitude();
    // On the player's own spot the direction is undefined and scores nothing.
    const Platform::Vector3 direction = difference / distance;
    const AttackParameters* attack = game.TryGet<AttackParameters>(enemy.Entity);
    const float preferred = (attack ? attack->Radius : 0.0f) * settings.PrefferedDistanceCoefficient * _totalRadius;
    const float divisor = std::max(settings.DistanceToCenterCoef + settings.DotProductCoeficient, 1.0f);
    float best = -1000.0f;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < _positionsBuffer.size(); ++i) {
        const PossiblePosition& slot = _positionsBuffer[i];
        float dot = Platform::Vector3::Dot(direction, slot.OffsetNormalized);
        // Slots on the far side of the player earn no direction score, but are not penalised
        // either.
        if (std::isnan(dot) || dot < 0.0f) dot = 0.0f;
        // Rewards a slot on the enemy's side, more so the farther away the enemy is, and one near
        // the preferred distance. With both coefficients 1, an enemy at the total radius scores (1
        // + 1) / 2 = 1 for a slot straight ahead at that distance, and 0.5 for the opposite one.
        const float score =
            ((distance / _totalRadius) * dot * settings.DotProductCoeficient +
             (1.0f - std::abs(slot.Distance - preferred) / _totalRadius) * settings.DistanceToCenterCoef) /
            divisor;
        // On a tie the later slot wins, which lies on the same ring or one farther out.
        if (score >= best) {
            best = score;
            chosen = i;
        }
    }
    Offsets()[enemy] = _positionsBuffer[chosen].Offset;
    // Removed so that no two enemies share a slot; erasing keeps the others in ring order.
    _positionsBuffer.erase(_positionsBuffer.begin() + static_cast<std::ptrdiff_t>(chosen));
}

}  // namespace Ecs::Game
