#pragma once
// The window "Inventory": what the player carries, as a grid of the bag's non-empty cells, the icons
// of the current axe, sword and pickaxe, and the bag's weight. Read-only; "Characteristics" closes it
// and opens the characteristics window in its place.

#include <memory>
#include <vector>

#include "audio/SoundContext.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/IconsDatabase.hpp"
#include "inventory/ICell.hpp"
#include "inventory/IStackManipulator.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::InventoryWindow {

using Cells = std::vector<std::shared_ptr<Tolvar::Hoardwell::ICell>>;

class InventoryPresenter final : public Platform::Di::IDisposable {
public:
    InventoryPresenter();
    // Null until set.
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Icon*> AxeIcon;
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Icon*> SwordIcon;
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Icon*> PickaxeIcon;
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Icon*> HelmetIcon;
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Icon*> PetIcon;
    // One list, refilled in place.
    Tolvar::Quendle::MutableProperty<Cells> Container;
    Tolvar::Quendle::EventProperty<> Redraw;
    Tolvar::Quendle::MutableProperty<double> Weight;
    // Every property but Container.
    void Dispose() override;
};

class InventoryModel {
public:
    struct Services {
        std::shared_ptr<InventoryPresenter> Presenter;
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<const Ecs::Game::IIconsDatabase> Icons;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> StackManipulator;
        Ecs::World* Input = nullptr;
        Ecs::World* Game = nullptr;
    };
    explicit InventoryModel(Services services) : _s(std::move(services)) {}

    // The bag's cells, its weight and the three tool icons. "Can't find icon with id '{0}'!" for a tool
    // without an icon.
    void OnRedraw();
    void OnClose();
    void OnCharacteristics();

private:
    void Click();
    Services _s;
};

}  // namespace Ui::InventoryWindow
