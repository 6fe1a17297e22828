// The game's cheats, each a row of controls in the cheats panel: the language, the player's strength,
// speed and drawing switches, resources, teleportation, saving and window tests. Every cheat changes the
// game through its services; only the resource cheat keeps state of its own (the amount and where it
// goes). Main thread only: controls are built one cheat after another and clicks arrive from the
// interface.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "debug/cheats/CheatBuilders.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/IconsDatabase.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/IStackManipulator.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/scene/SceneManager.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::Cheats {

using Tolvar::Cheats::CheatPanelDrawer;
using Tolvar::Cheats::ICheat;

// "Toggle Localization": the next offered language.
class LocalizationCheat final : public ICheat {
public:
    explicit LocalizationCheat(std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> settings)
        : _settings(std::move(settings)) {}
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

private:
    std::shared_ptr<Tolvar::Localization::ILocalizationLanguageSettings> _settings;
};

// "Fragile" (health 1), "Weakling" (damage and production all but gone), the immortality toggle and
// "SlowShooter" (a bow that takes 10 s to draw).
class ImmortalityCheat final : public ICheat {
public:
    ImmortalityCheat(std::shared_ptr<Ecs::Game::GameContext> game,
                     std::shared_ptr<Ecs::Notifications::IGameNotifications> notifications,
                     std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                     std::shared_ptr<Tolvar::ITime> time);
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void OnFragile();
    void OnWeakling();
    void OnToggleImmortality(bool immortal);
    void OnSlowShooter();
    // A local "Offers" reminder 15 seconds from now (no control calls it).
    void OnScheduleNotification();

private:
    std::shared_ptr<Ecs::Notifications::IGameNotifications> _notifications;
    std::shared_ptr<Ecs::Game::GameContext> _context;
    Ecs::World& _game;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _characteristics;
    std::shared_ptr<Tolvar::ITime> _time;
};

// Speed buffs that stack, and switches for the sun's shadows and for drawing the chunks' grass-like and
// solid meshes.
class DamageCheat final : public ICheat {
public:
    DamageCheat(std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                Platform::SceneManager& scenes = Platform::SceneManager::Current());
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void OnSpeed(double amount);
    // 0 none, 1 hard, 2 soft; any other value changes nothing.
    void OnShadows(int mode);
    // Hides (true) or shows the mesh child at `index` (0 solid, 1 grass-like) of every chunk renderer.
    void OnChunkMeshes(int index, bool hide);
    // Damage numbers show the raw power (no control calls it).
    static void OnToggleImmortality(bool drawFullDamage);

private:
    // The first root object of that name in the loaded scenes, in load order.
    Platform::GameObject* FindRoot(const std::string& name) const;

    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _characteristics;
    Platform::SceneManager& _scenes;
};

// Items into the base storage, the bag or the scene, 1 unit at a time until a count button is pressed.
// Without a mining helper nothing drops into the scene.
class ResourceCheat final : public ICheat {
public:
    static constexpr std::array<int, 4> Counts{100, 500, 10000, 500000};

    ResourceCheat(std::shared_ptr<Tolvar::Hoardwell::IItemsDatabase> items,
                  std::shared_ptr<Ecs::Game::IIconsDatabase> icons,
                  std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                  std::shared_ptr<Ecs::Game::GameContext> game, std::shared_ptr<Ecs::Game::MiningHelper> mining);
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void ResourceCount(int count) { _count = count; }
    int Count() const { return _count; }
    // 0 the base storage, 1 the player's bag, 2 the scene.
    int Destination() const { return _toInventory; }
    void SetDestination(int destination) { _toInventory = destination; }
    void OnGive(const Tolvar::Hoardwell::ItemId& item);
    void OnAddAll();
    void OnSpawnSome();

private:
    // The destination's cells; empty for the scene or when the container is missing.
    Tolvar::Hoardwell::Container Cells() const;
    Platform::Vector3 PlayerPosition() const;

    std::array<std::string, 4> _countsLabels{"100", "500", "10k", "500k"};
    int _count = 1;
    int _toInventory = 0;
    std::shared_ptr<Tolvar::Hoardwell::IItemsDatabase> _items;
    std::shared_ptr<Ecs::Game::IIconsDatabase> _icons;
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stackManipulator;
    std::shared_ptr<Ecs::Game::GameContext> _context;
    Ecs::World& _game;
    std::shared_ptr<Ecs::Game::MiningHelper> _mining;
    std::array<std::string, 3> _labels{"To Warehouse", "To Inventory", "To Scene"};
};

// Folders of buttons that teleport the player to the delivery points, the position markers and the
// structures. Built 20 frames after the panel, so the scene's entities exist.
class TeleportationCheat final : public ICheat {
public:
    explicit TeleportationCheat(std::shared_ptr<Ecs::Game::GameContext> game);
    ~TeleportationCheat() override { _alive.Cancel(); }
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void TeleportTo(Platform::Vector3 position);

private:
    void AddPositions(CheatPanelDrawer& drawer);
    void AddStructures(CheatPanelDrawer& drawer);

    std::shared_ptr<Ecs::Game::GameContext> _context;
    Ecs::World& _game;
    Platform::CancellationSource _alive;
};

// Switches saving off and on, and deletes the save (leaving saving off).
class SaveCheat final : public ICheat {
public:
    explicit SaveCheat(std::shared_ptr<Ecs::Game::Save::ISaveInternal> save) : _save(std::move(save)) {}
    ~SaveCheat() override { _alive.Cancel(); }
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void SetSaving(bool enabled);
    void OnDelete();
    void OnRefreshVoxel() {}

private:
    std::shared_ptr<Ecs::Game::Save::ISaveInternal> _save;
    Platform::CancellationSource _alive;
};

// Buttons that open windows: the characteristics, the advertise offer, the wait and dialog windows, and
// one that shows every HUD button.
class WindowTestCheat final : public ICheat {
public:
    WindowTestCheat(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                    std::shared_ptr<Ecs::Input::InputContext> input);
    ~WindowTestCheat() override { _alive.Cancel(); }
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

    void OnPlayerStats();
    void OnOpenAdsWindow();
    void OnShowAllButtons();
    // Opens "Wait" and goes back 3 seconds later, whatever window is on top then.
    Platform::Task<> OnWaitWindow();
    void OnDialog();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    Platform::CancellationSource _alive;
};

// "Open DeathWindow"; no scope registers it.
class WindowCheat final : public ICheat {
public:
    explicit WindowCheat(std::shared_ptr<Ecs::Input::InputContext> input) : _input(std::move(input)) {}
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override;

private:
    std::shared_ptr<Ecs::Input::InputContext> _input;
};

}  // namespace Ui::Cheats
