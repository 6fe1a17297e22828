/*
 * Sends progress events by three routes. Quest starts and ends pass a gate that uses a statistics
 * counter as the mark of having been sent. Deaths raise a counter and send its total. The
 * remaining calls forward ids and levels with no memory, so a repeated call sends a repeated
 * event.
 */
#include "telemetry/ProgressAnalytics.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "game/world/GameExtensions.hpp"

namespace Ecs::Game::Analytics {

using Tolvar::Statistics::StatisticsExtensions;
using Tolvar::Statistics::StatisticsIdConstants;

// The tutorial list is held by value and no reference to constants is kept.
ProgressAnalytics::ProgressAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                     std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                     const GameConstants& constants)
    : _analytics(std::move(analytics)),
      _statistics(std::move(statistics)),
      _tutorialQuestsList(constants.TutorialQuests) {}

void ProgressAnalytics::QuestStart(const Quest& quest) { Once(quest, "Start", "start"); }

void ProgressAnalytics::QuestComplete(const Quest& quest) { Once(quest, "End", "end"); }

// The suffix is part of the counter, so a quest's start and end are gated separately: having sent
// "start" does not hold back "end".
void ProgressAnalytics::Once(const Quest& quest, const char* suffix, const char* value) {
    const Tolvar::Identifier::StatisticsId counter = GameExtensions::Create(quest.Id, suffix);
    if (_statistics->Has(counter)) return;
    const auto& tutorial = _tutorialQuestsList.Quests;
    // Membership of the tutorial list changes just the sub-event name; the gate is the same for
    // both kinds.
    const bool isTutorial = std::find(tutorial.begin(), tutorial.end(), quest.Id) != tutorial.end();
    _analytics->Create(Key)
        .SubEvent(isTutorial ? "tutorial" : "quest")
        .SetParameter(quest.Id.ToString(), value)
        .Flush();
    // Marked only after Flush returns, so if sending throws, the counter stays unset and a later
    // call tries again.
    _statistics->Increment(counter, 1.0);
}

// The agent id is dropped here; this event carries the death total alone.
void ProgressAnalytics::OnDeath(const AgentId&) { PlayerDeath(); }

void ProgressAnalytics::PlayerDeath() {
    const double total =
        StatisticsExtensions::IncrementAndGet(*_statistics, StatisticsIdConstants::PlayerDeath(), 1).Total;
    _analytics->Create(Key).SubEvent("player").SetParameter("death", fmt::format("{}", total)).Flush();
}

void ProgressAnalytics::PlayerLevel(int level) {
    _analytics->Create(Key).SubEvent("player").SetParameter("level", static_cast<std::int32_t>(level)).Flush();
}

void ProgressAnalytics::PlayerUpgrade(const UpgradeId& upgrade, std::int32_t level) {
    _analytics->Create(Key).SubEvent("player").SubEvent("upgrade").SetParameter(upgrade.ToString(), level).Flush();
}

void ProgressAnalytics::PlayerBuild(const StructureId& structure, std::int32_t level) {
    // Delegates to the static form so both routes produce an identical event.
    PlayerBuildStatic(*_analytics, structure, level);
}

void ProgressAnalytics::PlayerBuildStatic(Tolvar::Analytics::IAnalytics& analytics, const StructureId& structure,
                                          std::int32_t level) {
    analytics.Create(Key).SubEvent("player").SubEvent("build").SetParameter(structure.ToString(), level).Flush();
}

// The value is the fixed word "upgrade"; the tool's id is the parameter name.
void ProgressAnalytics::PlayerWeapon(const ItemId& tool) {
    _analytics->Create(Key).SubEvent("player").SubEvent("weapon").SetParameter(tool.ToString(), "upgrade").Flush();
}

// The structure becomes a level of the path and the recipe the parameter name, so one recipe made
// at two structures is reported apart.
void ProgressAnalytics::PlayerCraft(const StructureId& structure, const ItemId& recipe, std::int32_t level) {
    _analytics->Create(Key)
        .SubEvent("player")
        .SubEvent("craft")
        .SubEvent(structure.ToString())
        .SetParameter(recipe.ToString(), level)
        .Flush();
}

}  // namespace Ecs::Game::Analytics
