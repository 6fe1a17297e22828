#pragma once
// The "progress" events: each quest's start and end once for the life of the statistics, the player's
// deaths, levels, upgrades, builds, tools and crafts.

#include <memory>
#include <string>
#include <vector>

#include "combat/DamageContracts.hpp"
#include "foundation/analytics/IAnalytics.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/LevelUp.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/QuestListeners.hpp"

namespace Ecs::Game::Analytics {

class ProgressAnalytics final : public IOnQuestChangeStateListener,
                                public IOnDeathListener,
                                public IPlayerLevelListener,
                                public IProgressAnalytics {
public:
    static constexpr const char* Key = "progress";

    ProgressAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                      std::shared_ptr<Tolvar::Statistics::IStatistics> statistics, const GameConstants& constants);

    void QuestStart(const Quest& quest) override;
    void QuestComplete(const Quest& quest) override;
    void OnDeath(const AgentId& agentId) override;
    void PlayerDeath();
    void PlayerLevel(int level) override;
    void PlayerUpgrade(const UpgradeId& upgrade, std::int32_t level) override;
    void PlayerBuild(const StructureId& structure, std::int32_t level) override;
    // The same event through the builder given (the quest action holds the state machines' builder).
    static void PlayerBuildStatic(Tolvar::Analytics::IAnalytics& analytics, const StructureId& structure,
                                  std::int32_t level);
    void PlayerWeapon(const ItemId& tool) override;
    void PlayerCraft(const StructureId& structure, const ItemId& recipe, std::int32_t level) override;

private:
    // Sends "progress"/tutorial-or-quest once per counter; the counter marks it sent.
    void Once(const Quest& quest, const char* suffix, const char* value);

    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
    TutorialQuestsList _tutorialQuestsList;
};

}  // namespace Ecs::Game::Analytics
