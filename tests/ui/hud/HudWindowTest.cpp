// The window "Hud" as the game composes it, over the shipped panel views: its panels in slot order,
// the message label, and the top panel's currencies, level, bars and full-bag warning.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventorySupport.hpp"
#include "game/world/WorldTestSupport.hpp"
#include "inventory/CellModel.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudInstaller.hpp"
#include "ui/hud/TopPanel.hpp"

namespace Ui::HudWindow::Testing {
namespace {

using Ecs::Quendle::LabelText;
using Ecs::Quendle::Path;
using Ecs::Quendle::QuendleContext;
using Ecs::Quendle::QuendleExtensions;
using Platform::Di::ContainerBuilder;
using Platform::Di::Resolver;

class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

class FixedTime final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
};

// A panel of another subsystem in one of the overlay slots.
class OverlayPanel final : public Ecs::Quendle::AArchPanel {
public:
    explicit OverlayPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("HealthBars", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

std::filesystem::path ShippedData() {
    const char* env = std::getenv("VV_DATA_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::path("data");
}

std::shared_ptr<Ecs::Game::Icon> MakeIcon(const char* id, const char* image) {
    auto icon = std::make_shared<Ecs::Game::Icon>();
    icon->Id = Ecs::Game::IconId::Parse(id);
    icon->Image = image;
    return icon;
}

class Hud : public ::testing::Test {
protected:
    Hud() {
        Platform::Ui::RegisterUiComponents();
        Tolvar::Quendle::RegisterFrameworkComponents();
        RegisterHudComponents();
        for (const char* view : {"Hud.Controls", "Hud.Top", "Hud.Message"})
            catalog.Add(view, Platform::Assets::AssetKind::Template, std::string("views/") + view + ".json");
        catalog.Add("Overlay", Platform::Assets::AssetKind::Template, "views/Hud.Controls.json");
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        assets = std::make_unique<Platform::Assets::AssetSystem>(
            catalog, Platform::Files::ResourceStore({ShippedData()}), scenes, Platform::ComponentRegistry::Global());
        assets->BindToLoop(loop);
        scenes.BindToLoop(loop);
        entryPoints.Attach(loop);
        ui._constrolsPanel = "Hud.Controls";
        ui._topPanel = "Hud.Top";
        ui._messagePanel = "Hud.Message";

        icons->Icons = {MakeIcon("Currency.Crystal", "crystal"), MakeIcon("Resource.Diamond", "diamond")};
        constants->TopPanelItems = {ItemId::Parse("Currency.Crystal"), ItemId::Parse("Resource.Diamond")};
        Ecs::Game::Character player;
        player.Id = Ecs::Game::CharacterId::Create("Character", "Player");
        for (std::int64_t next : {100, 250, 500}) {
            Ecs::Game::CharacterLevel level;
            level.NextLevelExperience = next;
            player.Levels.push_back(level);
        }
        database->Characters = {player};
        characteristics = std::make_shared<Ecs::Game::PlayerCharacteristics>(game->World, *database);
        buffs = std::make_shared<Ecs::Game::RuntimeBuffs>(*characteristics);
        base->Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
        base->Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
        saved = Ecs::Game::GameResources::BaseContainer;
        Ecs::Game::GameResources::BaseContainer = base;
        Tolvar::UiButtons::TooMuchToHandle(false);
    }
    ~Hud() override {
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
        Ecs::Game::GameResources::BaseContainer = saved;
    }

    void Compose(HudInstaller hud = HudInstaller()) {
        ContainerBuilder builder;
        builder.RegisterInstance(context);
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        builder.RegisterInstance(input);
        builder.RegisterInstance(game);
        builder.RegisterInstance<Ecs::Game::IIconsDatabase>(icons);
        builder.RegisterInstance(constants);
        builder.RegisterInstance<Tolvar::Hoardwell::IStackManipulator>(stacks);
        builder.RegisterInstance<Ecs::Game::IGameDatabase>(database);
        builder.RegisterInstance(characteristics);
        builder.RegisterInstance(std::make_shared<Ecs::Game::BuffTimerProvider>(*buffs));
        builder.RegisterInstance<Tolvar::ITime>(std::make_shared<FixedTime>());
        HudInstaller::Set(ui, std::move(hud));
        ui.Install(builder);
        scope = builder.Build(nullptr, &entryPoints);
        loop.RunFrames(5);
    }
    Ecs::World& World() { return context->World(); }
    Ecs::Entity Find(const char* path) {
        return QuendleExtensions::FindSingleEntityWithPath(World(), Path::Parse(path));
    }
    // Widget names may hold dots ("Price.01"): the last name is one word of the path.
    Ecs::Entity FindWidget(const char* panel, const char* widget) {
        return QuendleExtensions::FindSingleEntityWithPath(World(), Path::Create(Path::Parse(panel), widget));
    }
    Platform::GameObject& ObjectOf(const char* path) {
        std::string text(path);
        const auto second = text.find('.', text.find('.') + 1);
        const Ecs::Entity entity = second == std::string::npos
                                       ? Find(path)
                                       : FindWidget(text.substr(0, second).c_str(), text.substr(second + 1).c_str());
        return Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
    }
    std::string Text(const char* path, const char* child = nullptr) {
        Platform::GameObject& object = ObjectOf(path);
        Platform::GameObject* holder = &object;
        if (child != nullptr) holder = &object.GetTransform().Find(child)->GetGameObject();
        return holder->GetComponent<Platform::Ui::Label>()->GetText();
    }
    void Put(const char* item, int quantity) { ASSERT_TRUE(stacks->Put(base->View(), ItemId::Parse(item), quantity)); }

    WorldTest::Factories factories{WorldTest::Words({"None", "Character", "Player", "Currency", "Crystal", "Resource",
                                                     "Diamond", "Experience", "Tutorial", "Full"})};
    Ecs::Quendle::PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::shared_ptr<QuendleContext> context = std::make_shared<QuendleContext>();
    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    std::shared_ptr<Ecs::Game::GameContext> game =
        std::make_shared<Ecs::Game::GameContext>(std::vector<std::shared_ptr<Ecs::Game::GameContext::Listener>>{});
    std::shared_ptr<Ecs::Game::IconsDatabase> icons = std::make_shared<Ecs::Game::IconsDatabase>();
    std::shared_ptr<Ecs::Game::GameConstants> constants = std::make_shared<Ecs::Game::GameConstants>();
    WorldTest::Items items{
        {ItemId::Parse("Currency.Crystal"), ItemId::Parse("Resource.Diamond"), ItemId::Parse("Resource.Experience")}};
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory instanceFactory{instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(items, instanceFactory);
    std::shared_ptr<Ecs::Game::GameDatabase> database = std::make_shared<Ecs::Game::GameDatabase>();
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics;
    std::shared_ptr<Ecs::Game::RuntimeBuffs> buffs;
    std::shared_ptr<Ecs::Game::InventoryContainer> base = std::make_shared<Ecs::Game::InventoryContainer>();
    std::shared_ptr<Ecs::Game::InventoryContainer> saved;
    UiInstaller ui;
    std::unique_ptr<Platform::Di::Scope> scope;
};

TEST_F(Hud, OpensAsTheStartWindowWithItsPanelsInSlotOrder) {
    HudInstaller hud;
    hud.Overlays = [](ContainerBuilder& builder, const UiInstaller&, HudPanels& panels) {
        Ecs::Quendle::ContainerUiExtensions::RegisterPanel<OverlayPanel>(
            builder, "Overlay", [](std::shared_ptr<Tolvar::Quendle::ViewLoader<OverlayPanel>> loader, Resolver&) {
                return std::make_shared<OverlayPanel>(std::move(loader));
            });
        panels.Set(EHudPanel::HealthBars, PanelType::Of<OverlayPanel>());
    };
    Compose(std::move(hud));
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    ASSERT_EQ(stack->Stack().size(), 1u);
    auto window = scope->Resolve<HudWindow>();
    std::vector<std::string> names;
    for (const auto& panel : window->Panels().Instances())
        names.push_back(dynamic_cast<Ecs::Quendle::AArchPanel&>(*panel).PanelName());
    EXPECT_EQ(names, (std::vector<std::string>{"Controls", "HealthBars", "Message", "Top"}));
    for (const char* path : {"Hud.Controls", "Hud.HealthBars", "Hud.Message.Label", "Hud.Message.SpecialItem",
                             "Hud.Top.LevelLabel", "Hud.Top.Cargo"})
        EXPECT_NE(Find(path), Ecs::Entity::Null) << path;
    EXPECT_NE(FindWidget("Hud.Top", "Price.01"), Ecs::Entity::Null);
    // The top panel's view is drawn last, above the others.
    Platform::Transform& root = *window->Panels().Root();
    EXPECT_EQ(root.GetChild(root.GetChildCount() - 1).GetGameObject().GetName().rfind("HudTop", 0), 0u);
}

TEST_F(Hud, AMessageShowsAtOnceAndFadesOutUnlessANewOneCame) {
    Compose();
    Platform::GameObject& label = ObjectOf("Hud.Message.Label");
    EXPECT_FALSE(label.IsActiveSelf());
    QuendleExtensions::ShowMessage(World(), std::string("Inventory is full"));
    EXPECT_TRUE(label.IsActiveSelf());
    EXPECT_EQ(label.GetComponent<Platform::Ui::Label>()->GetText(), "Inventory is full");
    loop.RunFrames(120);  // 2 s of the 2.5 s fade
    QuendleExtensions::ShowMessage(World(), std::string("Level up"));
    EXPECT_EQ(label.GetComponent<Platform::Ui::Label>()->GetText(), "Level up");
    loop.RunFrames(60);  // the first fade would have ended here
    EXPECT_TRUE(label.IsActiveSelf());
    EXPECT_LT(label.GetComponent<Platform::Ui::CanvasGroup>()->alpha, 1.0f);
    loop.RunFrames(120);
    EXPECT_FALSE(label.IsActiveSelf());
}

TEST_F(Hud, TheTopPanelShowsTheStorageAndTheLevelEveryFifthUpdate) {
    Put("Currency.Crystal", 1500);
    Put("Resource.Experience", 130);
    Compose();
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1500");
    EXPECT_EQ(Text("Hud.Top.Price.02", "Count"), "0");
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "1");
    // Level 0 counts from 0 to the first level's experience; level 1 from there to the second's.
    auto& experience = *ObjectOf("Hud.Top.Experience").GetComponent<BarBehaviour>();
    EXPECT_EQ(Text("Hud.Top.Experience", "Value"), "100");
    characteristics->SetLevel(1);
    loop.RunFrames(5);
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "2");
    EXPECT_EQ(Text("Hud.Top.Experience", "Value"), "30");
    loop.RunFrames(70);
    EXPECT_NEAR(experience.GetSegment().Value, 30.0f / 150.0f, 1e-4);
    // A level beyond the last entry shows the last one.
    characteristics->SetLevel(7);
    loop.RunFrames(5);
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "3");

    // A change shows within five updates; right after a redraw the next one is five updates away.
    Put("Currency.Crystal", 1);
    int frames = 0;
    while (Text("Hud.Top.Price.01", "Count") != "1501" && frames < 10) loop.RunFrames(1), ++frames;
    EXPECT_LE(frames, 5);
    Put("Currency.Crystal", 1);
    loop.RunFrames(4);
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1501");
    loop.RunFrames(1);
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1502");
}

TEST_F(Hud, AFullBagShakesTheWeightBarAndWarnsAtMostEveryTenSeconds) {
    Compose();
    const Ecs::Entity label = Find("Hud.Message.Label");
    auto warned = [&] { return World().Has<Ecs::Quendle::LocalizationId>(label); };
    // Both timestamps start at 0: nothing before 10 s of real time.
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    EXPECT_FALSE(Tolvar::UiButtons::TooMuchToHandle());  // consumed
    EXPECT_FALSE(warned());
    loop.RunFrames(600);
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    ASSERT_TRUE(warned());
    EXPECT_EQ(World().Get<Ecs::Quendle::LocalizationId>(label).ToString(), "Tutorial.Full");
    World().Remove<Ecs::Quendle::LocalizationId>(label);
    loop.RunFrames(60);
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    EXPECT_FALSE(warned());  // a second failure within 10 s shakes only
}

}  // namespace
}  // namespace Ui::HudWindow::Testing
