/*
 * Runs offer windows in a test process and lets the tests drive them by hand. The constructor
 * registers the component types, loads the asset catalogue, ties assets and entry points to one
 * frame loop and fills the installer with window groups. A derived fixture may add groups, and
 * then Compose must run once, because it builds the scope and sets the window stack that Open
 * relies on. Open and Click start work that finishes over later frames, so both run the loop
 * before they return. Requests are entities in the input world, shared with the windows, and tests
 * read the outcome from that world or from the stack.
 */
#pragma once
// A game scope's user interface for the offer windows: the shipped views and catalogue, a root window
// beneath, the input world for requests, and the window stack. Tests add their services and groups,
// then Compose.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/world/Bag.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/offers/OfferPanels.hpp"
#include "ui/offers/PopUpWindows.hpp"

namespace Ui::Testing {

using Ecs::Entity;
using Ecs::Game::BagItem;
using Ecs::Game::BagItemArrayPool;
using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindow;
using Ecs::Quendle::ArchWindowsController;
using Ecs::Quendle::UiContext;
using Platform::Di::ContainerBuilder;
using Tolvar::Identifier::ItemId;

// Ids need no word list here: only equality matters.
inline ItemId Id(std::uint64_t b) {
    ItemId id;
    // A is the same for all ids made here, so b alone tells them apart: Id(2) and Id(3) differ,
    // and two calls of Id(2) give equal ids.
    id.A = 1;
    id.B = b;
    return id;
}

// Gives the root window a view to load and reacts to nothing, so it adds no effects of its own to
// a test.
class RootPanel final : public AArchPanel {
public:
    explicit RootPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader) : AArchPanel("Root", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};
// Stays at the bottom of the stack, so a stack size of 1 in the tests means that the windows
// opened above it are gone.
class RootWindow final : public ArchWindow {
public:
    RootWindow() : ArchWindow(Bag::Create<RootPanel>("Root")) {}
};

// Gives the same canvas for whichever kind is asked for. It does not own the canvas, which belongs
// to the scene and has to outlive it.
class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

class OfferWindows : public ::testing::Test {
protected:
    OfferWindows() {
        // The factory is found through a static accessor, so one is made only when there is none
        // yet. Otherwise localization stays null and this fixture owns no factory.
        if (!Tolvar::Identifier::LocalizationIdFactory::Instance())
            localization = std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
        // The component types go into the registry before the asset system is created over it, so
        // that views can be built from them.
        Platform::Ui::RegisterUiComponents(registry);
        Tolvar::Quendle::RegisterFrameworkComponents(registry);
        Ui::HudWindow::RegisterHudComponents(registry);
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        const auto store = Platform::Files::ResourceStore::Default();
        catalog = Platform::Assets::AssetCatalog::Load(store);
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, store, scenes, registry);
        assets->BindToLoop(loop);
        entryPoints.Attach(loop);
        installer.SetAddress(EUiGroup::NoAds, "Window.NoAds");
        installer.SetAddress(EUiGroup::NotEnoughResourcesOffer, "Window.NotEnoughResources");
        // The root panel borrows the "Window.NoAds" view: it needs some view to load and
        // subscribes to nothing in it.
        installer.SetAddress(EUiGroup::Hud, "Window.NoAds");
        // Stored here and run later by Install, which is why the address is read from the
        // installer passed in.
        installer.Set(EUiGroup::Hud, [](ContainerBuilder& b, const UiInstaller& ui) {
            Ecs::Quendle::ContainerUiExtensions::RegisterPanel<RootPanel>(
                b, ui.Address(EUiGroup::Hud),
                [](std::shared_ptr<Tolvar::Quendle::ViewLoader<RootPanel>> loader, Platform::Di::Resolver&) {
                    return std::make_shared<RootPanel>(loader);
                });
            Ecs::Quendle::ContainerUiExtensions::RegisterStartWindow<RootWindow>(b, "Root");
        });
        installer.Set(EUiGroup::NoAds, &RegisterNoAdsWindow);
        installer.Set(EUiGroup::NotEnoughResourcesOffer, &RegisterNotEnoughResourcesWindow);
    }
    // Builds the scope with the services `more` adds, and runs the root window's first frames.
    void Compose(const std::function<void(ContainerBuilder&)>& more = {}) {
        ContainerBuilder builder;
        // The default argument is an empty function, and calling one would throw.
        if (more) more(builder);
        builder.RegisterInstance(context);
        builder.RegisterInstance(input);
        // The deleter does nothing because the fixture's unique_ptr keeps ownership. The scope
        // therefore must not outlive assets, and the destructor sees to that order.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        installer.Install(builder);
        scope = builder.Build(nullptr, &entryPoints);
        stack = scope->Resolve<ArchWindowsController>();
        // Gives the start window time to appear, so tests begin with the root already on the
        // stack.
        loop.RunFrames(5);
    }
    ~OfferWindows() override {
        // The scope goes first, as it holds a pointer to the asset system that does not keep it
        // alive. The check covers a test that never composed and a derived destructor that has
        // already emptied the scope.
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
    }

    template <class W>
    void Open(Entity request) {
        // The window is looked up by its type. The returned task is dropped and not awaited, so
        // the 30 frames below are what gives the opening time to finish.
        stack->Open(std::type_index(typeid(W)), request).Forget();
        loop.RunFrames(30);
    }
    // The name has to be that of a child which carries a Button, as the component is used without
    // a check. The frames afterwards leave time for a window to close.
    void Click(const AArchPanel& panel, const char* button) {
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(panel, button))
            .GetGameObject()
            .GetComponent<Platform::Ui::Button>()
            ->onClick.Invoke();
        loop.RunFrames(30);
    }
    // An empty list leaves the request without a bag, and nullopt leaves it without the flag,
    // which is not the same as a flag set to false. Tests use both to reach the windows' defaults.
    Entity Request(std::vector<BagItem> missing, std::optional<bool> fromShop) {
        Ecs::World& world = input->World;
        const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(world, "NotEnoughResources");
        if (!missing.empty()) {
            // The rented array has room for five items, so missing may hold no more than that. The
            // bag takes the array together with the real count and hands it back to the pool when
            // disposed.
            std::span<BagItem> array = BagItemArrayPool::Rent(5);
            std::copy(missing.begin(), missing.end(), array.begin());
            world.Add(request, Ecs::Game::Bag(array, static_cast<std::int32_t>(missing.size()), 0.0f));
        }
        if (fromShop) world.Add(request, Ecs::Game::IsFromShop{*fromShop});
        return request;
    }
    // Counts requests for the shop only; the request that opened the window under test has another
    // name and stays out of the count.
    std::size_t ShopRequests() {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Input::PopUpWindow>();
        std::vector<Entity> requests;
        input->World.GetEntities(query, requests);
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](Entity e) {
            return input->World.Get<Ecs::Input::PopUpWindow>(e).Name == "Shop";
        }));
    }

    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localization;
    Ecs::Quendle::PathFactory paths;
    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    // Pools clone their templates through the global registry.
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global();
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::shared_ptr<Ecs::Quendle::QuendleContext> context = std::make_shared<Ecs::Quendle::QuendleContext>();
    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    UiInstaller installer;
    // Null until Compose, as is stack below.
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<ArchWindowsController> stack;
};

}  // namespace Ui::Testing
