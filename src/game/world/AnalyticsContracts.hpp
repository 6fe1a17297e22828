#pragma once
// What game code reports to analytics. The reporting classes sit high in the build order (they hear
// quests, deaths and windows), so the code below them holds these interfaces and the game scope hands
// it the reporting classes. Every call builds and sends one event at once; main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/world/GameIds.hpp"

namespace Ecs::Game::Analytics {

// The location every caller passes: the village is the game's one location.
inline constexpr std::string_view StartLocation = "Start";

class IProgressAnalytics {
public:
    virtual ~IProgressAnalytics() = default;
    virtual void PlayerUpgrade(const UpgradeId& upgrade, std::int32_t level) = 0;
    // A built structure raised to `level`; the first construction reports nothing.
    virtual void PlayerBuild(const StructureId& structure, std::int32_t level) = 0;
    virtual void PlayerWeapon(const ItemId& tool) = 0;
    virtual void PlayerCraft(const StructureId& structure, const ItemId& recipe, std::int32_t level) = 0;
};

class ILocationAnalytics {
public:
    virtual ~ILocationAnalytics() = default;
    virtual void Died(std::string_view location, const std::string& killer) = 0;
    virtual void Visit(std::string_view location) = 0;
    // The last stage of the resource object `index` (its scene identifier) of template `target` was mined.
    virtual void MineResources(std::string_view location, const std::string& target, std::uint16_t index) = 0;
    virtual void InventoryFull(std::string_view location) = 0;
};

class IFunnelAnalytics {
public:
    virtual ~IFunnelAnalytics() = default;
    virtual void BundlesImpression() = 0;
    virtual void BundlesShow() = 0;
    virtual void BundlesClose() = 0;
    virtual void BundlesBuy(bool success) = 0;
    virtual void DeathShow() = 0;
    virtual void DeathReviveCrystal() = 0;
    // The player accepted death instead of reviving; `adsReady`: a rewarded advertisement was ready.
    virtual void DeathReviveAds(bool adsReady) = 0;
};

class IUiAnalytics {
public:
    virtual ~IUiAnalytics() = default;
    virtual void StatisticsWindow() = 0;
    virtual void DisableMusic() = 0;
    virtual void DisableSound() = 0;
};

}  // namespace Ecs::Game::Analytics
