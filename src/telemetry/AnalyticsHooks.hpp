#pragma once
// Reports that run on their own: quest rewards counted as free currency, a visit when the game scene
// is ready, and one "inventory full" per overload of the carried load.

#include <memory>

#include "app/game/GameContracts.hpp"
#include "game/world/QuestListeners.hpp"
#include "platform/di/EntryPoints.hpp"
#include "telemetry/LocationAnalytics.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"

namespace Ecs::Game::Analytics {

class CurrencyOnQuestStateListener final : public IOnQuestChangeStateListener {
public:
    explicit CurrencyOnQuestStateListener(std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> balance);
    // Every reward in list order, quantity cut toward zero; the balance ignores items other than currency.
    void QuestComplete(const Quest& quest) override;
    void QuestStart(const Quest& quest) override;

private:
    std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> _balance;
};

}  // namespace Ecs::Game::Analytics

namespace Ecs::Game {

class SceneLoadedAnalytics final : public IOnGameSceneInitialized {
public:
    explicit SceneLoadedAnalytics(std::shared_ptr<Analytics::LocationAnalytics> location);
    void OnGameSceneInitialized() override;

private:
    std::shared_ptr<Analytics::LocationAnalytics> _location;
};

// Watches the HUD's latched overload flag: one report when it rises, none while it stays set.
class InventoryFullAnalytics final : public Platform::Di::ITickable {
public:
    explicit InventoryFullAnalytics(std::shared_ptr<Analytics::LocationAnalytics> location);
    void Tick() override;

private:
    std::shared_ptr<Analytics::LocationAnalytics> _location;
    bool _send = false;
};

}  // namespace Ecs::Game
