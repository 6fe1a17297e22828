#pragma once
// The window "Inventory": what the player carries, as a grid of the bag's non-empty cells, the icons
// of the current axe, sword and pickaxe, and the bag's weight. Read-only; "Characteristics" closes it
// and opens the characteristics window in its place.
//
// The grid is a pooled list: only the visible cells have drawers, spare drawers are reused last parked
// first, and a warm scroll redraws cells without allocating.

#include <memory>
#include <vector>

#include "audio/SoundContext.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/IconsDatabase.hpp"
#include "inventory/ICell.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/PooledRows.hpp"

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

class InventoryScrollRectMediator;
class InventoryDrawerBehaviourFactory;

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
    std::unique_ptr<InventoryScrollRectMediator> GetMediator(InventoryDrawerBehaviourFactory factory);

private:
    void Click();
    Services _s;
};

using Tolvar::Hoardwell::ICell;

// One grid cell: the item's icon, its rarity marks and the whole quantity.
class InventoryItemDrawerBehaviour final : public Rows::RowDrawerBehaviour<ICell> {
public:
    std::string TypeName() const override { return "InventoryItemDrawerBehaviour"; }
    // An item without an icon shows its quantity only.
    void Activate(const ICell& cell);
    void RemapClonedReferences(const CloneMap& map) override;

    // Authored.
    Platform::Weak<Ui::Common::PriceDrawerBehaviour> _price;
    std::string _icons = "IconsDatabase";
};

class InventoryPooledScrollRectBehaviour final : public Rows::RowGridBehaviour<ICell> {
public:
    std::string TypeName() const override { return "InventoryPooledScrollRectBehaviour"; }
};

class InventoryDrawerBehaviourFactory final : public Rows::RowFactory<InventoryItemDrawerBehaviour> {
public:
    using RowFactory::RowFactory;
    explicit InventoryDrawerBehaviourFactory(Ecs::Entity listWidget)
        : RowFactory(RowFactory::FromWidget<InventoryPooledScrollRectBehaviour>(listWidget)) {}
};

class InventoryScrollRectMediator final : public Tolvar::PooledScrollList::IPooledScrollRectMediator<ICell> {
public:
    InventoryScrollRectMediator(InventoryDrawerBehaviourFactory factory, std::shared_ptr<InventoryPresenter> presenter)
        : _factory(std::move(factory)), _presenter(std::move(presenter)) {}

    std::vector<Drawer*>& ActiveElements() override { return _active; }
    int Count() const override { return static_cast<int>(_presenter->Container.Value().size()); }
    void RedrawElement(Drawer& drawer, int index) override;
    void UpdateActiveElement(Drawer&, int) override {}
    Drawer* GetElement(int index) override;
    void ReturnElement(int index, Drawer* drawer) override;

private:
    const ICell& Cell(int index) const;

    std::vector<Drawer*> _active;
    Rows::RowParking<InventoryItemDrawerBehaviour, false> _pool;
    InventoryDrawerBehaviourFactory _factory;
    std::shared_ptr<InventoryPresenter> _presenter;
};

class InventoryPanel final : public Ecs::Quendle::AFadingPanel,
                             public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    InventoryPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<InventoryModel> model,
                   std::shared_ptr<InventoryPresenter> presenter,
                   std::shared_ptr<const Ecs::Game::IIconsDatabase> icons,
                   std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& request) override { _request = request; }
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    InventoryPooledScrollRectBehaviour* List() const { return _list; }

private:
    using IconRef = const Ecs::Game::Icon*;
    void OnShowing() override;
    void OnRedraw() { _model->OnRedraw(); }
    void OnFullRefresh();
    void OnAxeChanged(const IconRef& icon) { ChangeIcon("Item.Axe", icon); }
    void OnSwordChanged(const IconRef& icon) { ChangeIcon("Item.Sword", icon); }
    void OnPickaxeChanged(const IconRef& icon) { ChangeIcon("Item.Pickaxe", icon); }
    void OnHelmetChanged(const IconRef& icon) { ChangeIcon("Item.Helmet", icon); }
    void OnPetChanged(const IconRef& icon) { ChangeIcon("Item.Pet", icon); }
    void OnWeightChanged(const double& value);
    void ChangeIcon(const std::string& child, const Ecs::Game::Icon* icon);
    void Bindings();

    std::shared_ptr<InventoryModel> _model;
    std::shared_ptr<InventoryPresenter> _presenter;
    std::shared_ptr<const Ecs::Game::IIconsDatabase> _icons;
    std::unique_ptr<InventoryScrollRectMediator> _mediator;
    InventoryPooledScrollRectBehaviour* _list = nullptr;
};

class InventoryWindow final : public Ecs::Quendle::ArchWindow {
public:
    InventoryWindow() : ArchWindow(Bag::Create<InventoryPanel>("Inventory")) {}
};

// The presenter, the panel with its model, then the window "Inventory"; the panel's view is the view
// document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::InventoryWindow
