#pragma once
// Places alerted enemies around the player instead of letting them pile up: slots lie on rings
// around the player (ring i at PlayerRadius + (2i + 1) × EnemyRadius, as many slots as fit
// EnemyRadius wide), and each round gives every alerted enemy, fastest first among those within the
// outer ring, the free slot that best matches its direction and distance. Enemies beyond the slots
// wait just outside the outer ring on their own line. A round takes three frames (collect, build the
// rings once, hand out) and starts at most every Pause seconds.
//
// Offsets (enemy → offset from the player, the state machines' attack slots) is read by their attack
// walk; it keeps its entries until the next round that finds an alerted enemy. Both are the game
// scope's and are emptied when the feature goes. Lists are reused; a round allocates nothing once warm. Main thread only.

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/world/GameConstants.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

// One ring slot.
class PossiblePosition {
public:
    PossiblePosition() = default;
    // Relative to the player.
    Platform::Vector3 Offset{};
    Platform::Vector3 OffsetNormalized{};
    // A slot under a collider is never handed out (no slot is yet).
    bool IsUnderCollider = false;
    // The ring's radius.
    float Distance = 0.0f;
};

class PositionForEnemyFeature final : public IGameExecuteFeature {
public:
    enum class State { None, Prepare, PositionsUpdate };

    static std::unordered_map<EntityReference, Platform::Vector3>& Offsets();
    // The slots, for debug drawing.
    static std::span<const PossiblePosition>& Positions();

    PositionForEnemyFeature(std::shared_ptr<const GameConstants> constants, std::shared_ptr<const Tolvar::ITime> time);
    ~PositionForEnemyFeature() override;
    PositionForEnemyFeature(const PositionForEnemyFeature&) = delete;
    PositionForEnemyFeature& operator=(const PositionForEnemyFeature&) = delete;

    void Execute(World& game) override;

    static float GetRadius(int ring, float radius, float outerRadius);
    // Appends ring `ring`'s slots in increasing yaw.
    static void GetPositions(std::vector<PossiblePosition>& positions, int ring, float radius, float outerRadius,
                             float angleOffset);

    State CurrentState() const { return _state; }

private:
    void CollectEnemies(World& game);
    void SortEnemies(World& game);
    bool Compare(World& game, const EntityReference& a, const EntityReference& b) const;
    void GivePositions(World& game);
    void GetPositionFor(World& game, const EntityReference& enemy, Platform::Vector3 playerPosition);

    std::vector<PossiblePosition> _positions;
    std::vector<PossiblePosition> _positionsBuffer;
    std::vector<Entity> _enemies;
    std::vector<EntityReference> _enemiesBuffer;
    float _pause = 0.1f;
    Platform::Vector3 _playerPosition{};
    float _totalRadius = 0.0f;
    float _sqrTotalRadius = 0.0f;
    State _state = State::None;
    std::shared_ptr<const GameConstants> _constants;
    std::shared_ptr<const Tolvar::ITime> _time;
    QueryDescription _vigilant;
};

}  // namespace Ecs::Game
