/*
 * Checks the installer that registers the groups of the user interface in a dependency container,
 * and the static tables behind it. The GameScope fixture holds what a composed scope needs: a
 * temporary view document, its catalog, scenes, a player loop and the context with the entity
 * world. Its tests hand group functions to the installer, and those that call Compose then run a
 * few frames before they look up entities by path. The table tests need no scope and compare rows,
 * names and addresses with each other and with the default catalog.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "support/TempFolder.hpp"
#include "ui/framework/UiInstaller.hpp"

namespace Ui::Testing {
namespace {

using Ecs::Entity;
using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindow;
using Ecs::Quendle::ContainerUiExtensions;
using Ecs::Quendle::Path;
using Ecs::Quendle::QuendleContext;
using Ecs::Quendle::UiContext;
using Platform::Di::ContainerBuilder;
using Platform::Di::Resolver;
using Tolvar::Quendle::ViewLoader;
using Tolvar::Quendle::WindowTypes;

// The name "Controls" given to the base is the last part of the path "Hud.Controls" by which the
// tests look for this panel.
class ControlsPanel final : public AArchPanel {
public:
    explicit ControlsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("Controls", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};
// Carries no data; only its identity is compared between two resolutions.
struct ControlsModel {};

// Its bag bears the same name, "Hud", that HudGroup registers the window under and that the tests
// search for.
class TestHudWindow final : public ArchWindow {
public:
    TestHudWindow() : ArchWindow(Bag::Create<ControlsPanel>("Hud")) {}
};
class TestShopWindow final : public ArchWindow {
public:
    TestShopWindow() : ArchWindow(Bag::Create<ControlsPanel>("Shop")) {}
};

// Ignores which canvas is asked for and returns the one it was given. It only borrows that canvas,
// which must outlive it.
class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

// A game scope's surroundings: the user-interface world, one canvas, and a view document with an
// ArchPanelView under "ControlsView".
class GameScope : public ::testing::Test {
protected:
    GameScope() {
        Platform::Ui::RegisterUiComponents(registry);
        registry.Register<Ecs::Quendle::ArchPanelView>("ArchPanelView");
        // An output stream creates a file but not its directories, so the folder comes first.
        std::filesystem::create_directories(folder.Path / "views");
        // The stream is a temporary: it closes at the end of the statement, so the document is
        // complete before the asset system is made.
        std::ofstream(folder.Path / "views/Controls.json")
            << R"({"format": "vv-template", "version": 1, "root": {"name": "ControlsView", "components": [)"
               R"({"type": "RectTransform"}, {"type": "ArchPanelView"}]}})";
        catalog.Add("ControlsView", Platform::Assets::AssetKind::Template, "views/Controls.json");
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder.Path}),
                                                                 scenes, registry);
        // Assets and entry points hang on the same loop, so RunFrames drives both.
        assets->BindToLoop(loop);
        entryPoints.Attach(loop);
        // Points the HUD at the document written above; HudGroup reads the address back from the
        // installer.
        installer.SetAddress(EUiGroup::Hud, "ControlsView");
    }
    // The scope goes before the asset system, which its container only borrows. Tests that never
    // compose leave the scope null. One that has disposed it itself gets a second Dispose here,
    // which therefore has to be harmless.
    ~GameScope() override {
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
    }

    // The HUD group as the HUD subsystem gives it: a panel with its model, the start window "Hud".
    static void HudGroup(ContainerBuilder& builder, const UiInstaller& ui) {
        // The address is read while the group is being installed, so a SetAddress made after
        // Compose would not reach this registration.
        ContainerUiExtensions::RegisterPanel<ControlsPanel, ControlsModel>(
            builder, ui.Address(EUiGroup::Hud),
            [](std::shared_ptr<ViewLoader<ControlsPanel>> loader, Resolver&) {
                return std::make_shared<ControlsPanel>(std::move(loader));
            },
            [](Resolver&) { return std::make_shared<ControlsModel>(); });
        ContainerUiExtensions::RegisterStartWindow<TestHudWindow>(builder, "Hud");
    }

    // Builds a new scope around the long-lived parts of the fixture. The context is shared, so the
    // entity world carries over from one scope to the next.
    void Compose() {
        ContainerBuilder builder;
        builder.RegisterInstance(context);
        // The empty deleter leaves ownership with the fixture's unique_ptr; with the default one
        // the asset system would be deleted twice.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        installer.Install(builder);
        scope = builder.Build(nullptr, &entryPoints);
    }
    // Gives Entity::Null when the path has no entity, which the tests use to show that a window or
    // panel is gone.
    Entity Find(const char* path) {
        return Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(context->World(), Path::Parse(path));
    }

    Ecs::Quendle::PathFactory paths;
    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    TempFolder folder;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::shared_ptr<QuendleContext> context = std::make_shared<QuendleContext>();
    UiInstaller installer;
    std::unique_ptr<Platform::Di::Scope> scope;
};

// The groups are given in a scrambled order and must still run in the installer's own.
// PremiumProvider sees an empty builder and runs before the stack's services, WindowOpener comes
// right after them, and the windows follow.
TEST_F(GameScope, GroupsRegisterInInstallOrderWhoeverGaveThemFirst) {
    std::vector<std::string> order;
    auto mark = [&order](const char* name) {
        return [&order, name](ContainerBuilder&, const UiInstaller&) { order.push_back(name); };
    };
    installer.Set(EUiGroup::PremiumOffer, mark("PremiumOffer"));
    installer.Set(EUiGroup::Shop, mark("Shop"));
    installer.Set(EUiGroup::TutorialArrowOverlay, mark("TutorialArrowOverlay"));
    installer.Set(EUiGroup::Wait, mark("Wait"));
    installer.Set(EUiGroup::Hud, mark("Hud"));
    // Records the last registered name at the moment the group runs, which shows what was
    // installed just before it.
    installer.Set(EUiGroup::WindowOpener, [&order](ContainerBuilder& b, const UiInstaller&) {
        order.push_back("WindowOpener after " + b.RegisteredNames().back());
    });
    installer.Set(EUiGroup::PremiumProvider, [&order](ContainerBuilder& b, const UiInstaller&) {
        order.push_back("PremiumProvider first of " + std::to_string(b.Count()));
    });
    ContainerBuilder builder;
    installer.Install(builder);
    EXPECT_EQ(order, (std::vector<std::string>{"PremiumProvider first of 0",
                                               "WindowOpener after Ecs::Quendle::ArchWindowsController", "Hud", "Wait",
                                               "TutorialArrowOverlay", "Shop", "PremiumOffer"}));
    EXPECT_EQ(builder.RegisteredNames().size(), 5u);  // the stack's own services
    // Seven groups were set above, so all the others must be reported as missing.
    EXPECT_EQ(installer.MissingGroups().size(), static_cast<std::size_t>(UiGroupCount - 7));
}

TEST_F(GameScope, TheComposedStackOpensTheStartWindowOverTheUiWorldAndEndsWithTheScope) {
    installer.Set(EUiGroup::Hud, &HudGroup);
    Compose();
    // Gives the entry points time to open the window and the assets time to load its view; the
    // checks below expect both to be finished.
    loop.RunFrames(5);
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    using Stack = Tolvar::Quendle::WindowsController<UiContext, Entity>;
    // The controller can be resolved by its own type and by the generic one, and both must give
    // the same object, or there would be two window stacks.
    EXPECT_EQ(scope->Resolve<Stack>(), stack);
    ASSERT_EQ(stack->Stack().size(), 1u);
    const Entity hud = Find("Hud");
    ASSERT_NE(hud, Entity::Null);
    EXPECT_EQ(context->World().Get<Tolvar::Quendle::EWindowState>(hud), Tolvar::Quendle::EWindowState::Active);
    EXPECT_NE(Find("Hud.Controls"), Entity::Null);
    EXPECT_EQ(WindowTypes::Find("Hud"), std::type_index(typeid(TestHudWindow)));

    // Panels and their loaders are made per resolution; the model once.
    auto first = scope->Resolve<ControlsPanel>();
    auto second = scope->Resolve<ControlsPanel>();
    EXPECT_NE(first, second);
    EXPECT_NE(&first->ViewLoader(), &second->ViewLoader());
    EXPECT_EQ(scope->Resolve<ControlsModel>(), scope->Resolve<ControlsModel>());

    // Only the scope ends here. The context still belongs to the fixture, so the world can be
    // searched afterwards and must no longer hold the entities.
    scope->Dispose();
    EXPECT_EQ(Find("Hud"), Entity::Null);
    EXPECT_EQ(Find("Hud.Controls"), Entity::Null);
}

TEST_F(GameScope, ASecondCompositionReplacesTheSameNames) {
    installer.Set(EUiGroup::Hud, &HudGroup);
    installer.Set(EUiGroup::Shop, [](ContainerBuilder& builder, const UiInstaller&) {
        ContainerUiExtensions::RegisterWindow<TestShopWindow>(builder, "Shop");
        ContainerUiExtensions::RegisterWindow<TestShopWindow>(builder, "");
    });
    Compose();
    loop.RunFrames(5);
    // The table of window types is static and outlives the scope, so composing again must leave
    // its size unchanged.
    const std::size_t names = WindowTypes::All().size();
    scope->Dispose();
    // Destroys the old scope before the next is built; a plain assignment in Compose would build
    // the new one first.
    scope.reset();
    Compose();
    loop.RunFrames(5);
    EXPECT_EQ(WindowTypes::All().size(), names);
    EXPECT_EQ(WindowTypes::Find("Shop"), std::type_index(typeid(TestShopWindow)));
    EXPECT_NE(Find("Hud.Controls"), Entity::Null);  // built again by the new scope, once
}

// Each group once, under its own name, with a window exactly where it loads a view of its own.
TEST(UiInstallerTable, EveryGroupHasItsOwnNameAndAWindowWhereItHasAnAddress) {
    std::set<std::string_view> names;
    std::set<std::string_view> windowless;
    for (const UiGroupRow& row : UiInstaller::Groups()) {
        // Inserting reports false for a name that is already in the set, which is how a duplicate
        // row is caught.
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_EQ(ToString(row.Group), row.Name);
        EXPECT_EQ(row.Window.empty(), row.Address.empty()) << row.Name;
        if (row.Window.empty()) windowless.insert(row.Name);
    }
    // Compares the whole set, so a further group without a window fails here until it is listed.
    EXPECT_EQ(windowless, (std::set<std::string_view>{"PremiumProvider", "WindowOpener", "TutorialArrowOverlay"}));
}

// Each view's address is its own and names a view document the game ships; a fresh installer starts
// every view there, and setting one moves that one only.
TEST(UiInstallerTable, EveryViewStartsAtItsOwnShippedAddress) {
    // Reads the default resources and not a temporary folder, so the test needs the game's data to
    // be present.
    const auto catalog = Platform::Assets::AssetCatalog::Load(Platform::Files::ResourceStore::Default());
    UiInstaller installer;
    // Both changes come before the checks, so the loops can show that just these two views moved.
    installer.SetAddress(EUiGroup::Fade, "Elsewhere");
    installer.SetAddress(EHudView::Top, "Elsewhere too");
    // Shared by both loops, so a group and a HUD view cannot have the same address either.
    std::set<std::string_view> addresses;
    // Takes the table's address and the one this installer holds. They must differ exactly when
    // the view was moved: for Fade the installer holds "Elsewhere", so the equality is false and
    // moved is true.
    auto check = [&](std::string_view address, const std::string& held, bool moved) {
        EXPECT_TRUE(addresses.insert(address).second) << address;
        const auto entry = catalog.Find(std::string(address));
        EXPECT_TRUE(entry && entry->kind == Platform::Assets::AssetKind::Template) << address;
        EXPECT_EQ(held == address, !moved) << address;
    };
    for (const UiGroupRow& row : UiInstaller::Groups())
        if (!row.Address.empty()) check(row.Address, installer.Address(row.Group), row.Group == EUiGroup::Fade);
    for (const HudViewRow& row : UiInstaller::HudViews())
        check(row.Address, installer.Address(row.View), row.View == EHudView::Top);
    // Counts the group and HUD addresses together, so adding or removing a view changes this
    // number.
    EXPECT_EQ(addresses.size(), 33u);
}

// The windows of the game come with the subsystems above the framework (HUD, game windows, trade,
// debug). Until each gives its group, its name is missing from the table; this lists them.
TEST(UiInstallerNames, TheTwentyThreeWindowNamesAndThoseStillMissing) {
    const auto& names = UiInstaller::WindowNames();
    // The set drops duplicates, so 23 means 23 different names.
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 23u);
    EXPECT_EQ(names.front(), "Hud");
    EXPECT_EQ(names.back(), "PremiumOffer");
    // A window's name can differ from its group's name, and a group without a window gives an
    // empty one.
    EXPECT_EQ(UiInstaller::WindowNameOf(EUiGroup::NotEnoughResourcesOffer), "NotEnoughResources");
    EXPECT_EQ(UiInstaller::WindowNameOf(EUiGroup::TutorialArrowOverlay), "");
    EXPECT_EQ(UiInstaller::WindowNameOf(EUiGroup::Wait), "Wait");

    UiInstaller installer;
    ContainerBuilder builder;
    // No group was set, so this install gets no window from a group function.
    installer.Install(builder);
    const auto missing = UiInstaller::MissingWindowNames();
    std::string listed;
    for (std::string_view name : missing) listed += std::string(listed.empty() ? "" : ", ") + std::string(name);
    std::cout << "Windows not registered yet (" << missing.size() << " of 23): " << listed << "\n";
    // The window table is static and may already hold names from other tests in the process. The
    // loop therefore expects no fixed number, only that a name is listed once exactly when the
    // table lacks it.
    for (std::string_view name : names)
        EXPECT_EQ(std::count(missing.begin(), missing.end(), name) == 1,
                  !WindowTypes::Find(std::string(name)).has_value())
            << name;
    // Missing groups are counted per installer, so other tests do not matter here: none was set,
    // and all are missing.
    EXPECT_EQ(installer.MissingGroups().size(), static_cast<std::size_t>(UiGroupCount));
}

}  // namespace
}  // namespace Ui::Testing
