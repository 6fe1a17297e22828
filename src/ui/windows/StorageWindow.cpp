/*
 * Fills and draws the storage window and wires the close buttons of the storage and profile
 * windows. Opening the storage panel makes the model rebuild the presenter's item list and fire an
 * event; the panel, subscribed in Build, answers by handing that list to its drawer. Build
 * therefore has to run before Open, or that fill is not drawn. Closing goes through the model to
 * Back on the windows controller. The register functions tell the container how to make each panel
 * with its model.
 */
#include "ui/windows/StorageWindow.hpp"

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui::StorageWindow {

using Tolvar::Quendle::Callback;

// Rebuilds the list from nothing on each call, so it shows the quantities at the moment of opening
// and does not follow later changes in the container.
void StorageModel::Open() {
    _presenter->Items.clear();
    // Without a base container the list stays empty, yet OnRedraw still fires below, so the panel
    // does not keep the items of an earlier opening.
    if (const auto& base = Ecs::Game::GameResources::BaseContainer())
        for (const auto& cell : base->Cells) {
            // The null test has to come first because IsEmpty is called through the cell. Cells
            // are not merged: 20 and 5 of one visible item in two cells give two entries.
            if (!cell || cell->IsEmpty()) continue;
            const Ecs::Game::ItemId id = cell->Item()->ItemId;
            if (_database->GetItem(id).IsVisible)
                _presenter->Items.push_back({id, static_cast<double>(cell->Quantity())});
        }
    _presenter->OnRedraw.Fire();
}

void StorageModel::OnClose() {
    if (_windows) Ecs::Game::GameScope::Run(_windows->Back());
}

void ProfileModel::OnClose() {
    if (_windows) Ecs::Game::GameScope::Run(_windows->Back());
}

StoragePanel::StoragePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<StorageModel> model,
                           std::shared_ptr<StoragePresenter> presenter,
                           std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel("Storage", std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)) {}

void StoragePanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    Hold(_presenter->OnRedraw.Subscribe(Callback<void()>::Bind<&StoragePanel::Redraw>(this)));
}

void StoragePanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->Open();
}

void StoragePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handler holds a plain pointer, which stays valid while the panel's own shared pointer
    // keeps the model alive.
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
}

void StoragePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
}

void StoragePanel::Redraw() {
    // The span only views the presenter's vector and owns nothing.
    if (auto* drawer = WindowPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Items"))
        drawer->Initialize(std::span<const Ecs::Game::Price>(_presenter->Items));
}

void ProfilePanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Bind(*this, "Close", [m = _model.get()] { m->OnClose(); });
}

void ProfilePanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    WindowPanels::Unbind(*this, "Close");
}

void RegisterStorage(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    // Model and panel must receive the same presenter instance, or the panel would listen to an
    // event the model does not fire.
    builder.Register<StoragePresenter>().AsSelf();
    Ext::RegisterPanel<StoragePanel, StorageModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<StoragePanel>> loader, Resolver& r) {
            return std::make_shared<StoragePanel>(loader, r.Resolve<StorageModel>(), r.Resolve<StoragePresenter>(),
                                                  r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            return std::make_shared<StorageModel>(r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                                                  r.Resolve<StoragePresenter>(), r.Resolve<Ecs::Game::IGameDatabase>());
        });
    Ext::RegisterWindow<StorageWindow>(builder, "Storage");
}

void RegisterProfile(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using Platform::Di::Resolver;
    using Ext = Ecs::Quendle::ContainerUiExtensions;
    Ext::RegisterPanel<ProfilePanel, ProfileModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<ProfilePanel>> loader, Resolver& r) {
            return std::make_shared<ProfilePanel>(loader, r.Resolve<ProfileModel>(),
                                                  r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) { return std::make_shared<ProfileModel>(r.Resolve<Ecs::Quendle::ArchWindowsController>()); });
    Ext::RegisterWindow<ProfileWindow>(builder, "Profile");
}

}  // namespace Ui::StorageWindow
