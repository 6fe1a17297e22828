/*
 * Splits the storage window into a presenter that carries data, a model that fills it and a panel
 * that draws it. The model writes the list first and then fires the presenter's event, which is
 * the panel's only cue to draw. The profile window has no presenter, since its panel just stores
 * the request and passes the close click to its model. Each window type wraps its panel in a bag
 * under the window's name.
 */
#pragma once
// The windows "Storage" (what lies in the base storage: one icon with its quantity per occupied cell
// of a visible item) and "Profile" (a close button only).

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "game/world/GameDatabase.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::StorageWindow {

// State shared by model and panel. Items is a plain vector, so changing it notifies nobody;
// whoever edits it has to fire OnRedraw afterwards.
class StoragePresenter final : public Platform::Di::IDisposable {
public:
    // Room for 32 entries up front avoids regrowth while filling; a longer list still works, as
    // the vector then grows.
    StoragePresenter() { Items.reserve(32); }
    std::vector<Ecs::Game::Price> Items;
    Tolvar::Quendle::EventProperty<> OnRedraw;
    // Drops the entries and then the event itself.
    void Dispose() override {
        Items.clear();
        OnRedraw.Dispose();
    }
};

class StorageModel {
public:
    StorageModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                 std::shared_ptr<StoragePresenter> presenter, std::shared_ptr<const Ecs::Game::IGameDatabase> database)
        : _windows(std::move(windows)), _presenter(std::move(presenter)), _database(std::move(database)) {}
    // One entry per occupied cell of a visible item, in cell order, then OnRedraw.
    void Open();
    void OnClose();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<StoragePresenter> _presenter;
    // Consulted for the visibility of each item found in a cell; the pointer is to const, so the
    // model cannot alter the database through it.
    std::shared_ptr<const Ecs::Game::IGameDatabase> _database;
};

// Drawing is bound in Build and the button in Subscribe, so Unsubscribe releases the button alone
// and leaves the redraw subscription in place.
class StoragePanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    StoragePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<StorageModel> model,
                 std::shared_ptr<StoragePresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    // Runs as the callback of OnRedraw and reads the presenter's list at that moment.
    void Redraw();

    std::shared_ptr<StorageModel> _model;
    std::shared_ptr<StoragePresenter> _presenter;
};

class ProfileModel {
public:
    explicit ProfileModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows)
        : _windows(std::move(windows)) {}
    void Redraw() {}
    void Upgrade() {}
    void OnClose();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
};

class ProfilePanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    ProfilePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ProfileModel> model,
                 std::shared_ptr<Ecs::Sounds::SoundContext> sound)
        : AFadingPanel("Profile", std::move(loader), std::move(sound)), _model(std::move(model)) {}
    // The request is only remembered, as there is no content to fill on opening.
    void Open(const Ecs::Entity& request) override { _request = request; }
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    std::shared_ptr<ProfileModel> _model;
};

class StorageWindow final : public Ecs::Quendle::ArchWindow {
public:
    // The panel's name here is the same one that StoragePanel passes to its base and
    // RegisterStorage gives to the window; keep the three in step.
    StorageWindow() : ArchWindow(Bag::Create<StoragePanel>("Storage")) {}
};

class ProfileWindow final : public Ecs::Quendle::ArchWindow {
public:
    ProfileWindow() : ArchWindow(Bag::Create<ProfilePanel>("Profile")) {}
};

void RegisterStorage(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterProfile(Platform::Di::ContainerBuilder& builder, const std::string& address);

}  // namespace Ui::StorageWindow
