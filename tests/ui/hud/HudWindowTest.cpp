// The window "Hud" as the game composes it, over the shipped panel views: its panels in slot order,
// the message label, and the top panel's currencies, level, bars and full-bag warning.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventorySupport.hpp"
#include "game/world/WorldComponents.hpp"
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
#include "ui/hud/HudButtons.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudInstaller.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/hud/QuestInfoPanel.hpp"
#include "ui/hud/SmallWindows.hpp"
#include "ui/hud/TopPanel.hpp"

namespace Ui::HudWindow::Testing {
namespace {

using Ecs::Quendle::LabelText;
using Ecs::Quendle::Path;
using Ecs::Quendle::QuendleContext;
using Ecs::Quendle::QuendleExtensions;
using Platform::Di::ContainerBuilder;
using Platform::Di::Resolver;

// Every ECanvas value gets the same canvas, so all windows of a test hang under one object. The
// pointer does not own the canvas, which is a component in the fixture's scenes and has to outlive
// this provider.
class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

// Delta is a constant 1/60 s while all clocks stand at zero. Code that adds up deltas moves on by
// one second per 60 calls, but code that compares timestamps from here sees no time pass.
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
    // The name given to the base class becomes the panel's word in paths, so the test finds this
    // panel as "Hud.HealthBars" whatever view file the loader brings.
    explicit OverlayPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("HealthBars", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

// Texts by key; a missing key fails as the real lookup does.
class KeyTexts final : public Tolvar::Localization::ILocalization {
public:
    // Public, so that a test can add its own keys before or after Compose; the container shares
    // this same object.
    std::map<std::string, std::string> texts;
    bool Has(const Ecs::Quendle::LocalizationId& id) const override { return texts.count(id.ToString()) != 0; }
    std::string Get(const Ecs::Quendle::LocalizationId& id) const override {
        auto it = texts.find(id.ToString());
        if (it == texts.end())
            throw std::out_of_range("Localization key with \"" + id.ToString() + "\" was not found!");
        return it->second;
    }
    // A missing key leaves the caller's string untouched and does not throw, unlike Get.
    bool TryGet(const Ecs::Quendle::LocalizationId& id, std::string& result) const override {
        if (!Has(id)) return false;
        result = Get(id);
        return true;
    }
};

// Without the environment variable the path is relative, so the tests then have to be started from
// a directory that holds "data".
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

// The constructor prepares everything the container will need, but builds no container. A test
// first changes constants, storage, texts or buffs, then calls Compose, and only after that may it
// resolve from scope or look up paths. Time passes only when the test runs frames of loop.
class Hud : public ::testing::Test {
protected:
    Hud() {
        Platform::Ui::RegisterUiComponents();
        Tolvar::Quendle::RegisterFrameworkComponents();
        RegisterHudComponents();
        // The catalog name is also the file name: "Hud.Top" is read from views/Hud.Top.json under
        // the data directory.
        for (const char* view : {"Hud.Controls", "Hud.Top", "Hud.Message", "Hud.QuestInfo", "Hud.HudButtons", "Fade",
                                 "Wait", "Dialog", "Camera"})
            catalog.Add(view, Platform::Assets::AssetKind::Template, std::string("views/") + view + ".json");
        catalog.Add("Overlay", Platform::Assets::AssetKind::Template, "views/Hud.Controls.json");
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        assets = std::make_unique<Platform::Assets::AssetSystem>(
            catalog, Platform::Files::ResourceStore({ShippedData()}), scenes, Platform::ComponentRegistry::Global());
        assets->BindToLoop(loop);
        scenes.BindToLoop(loop);
        entryPoints.Attach(loop);
        // From here each window group or HUD panel is tied to a name in the catalog above; the two
        // spellings have to agree. The HUD group itself uses the controls view, and the other HUD
        // panels have addresses under EHudView.
        ui.SetAddress(EUiGroup::Hud, "Hud.Controls");
        ui.SetAddress(EHudView::Top, "Hud.Top");
        ui.SetAddress(EHudView::Message, "Hud.Message");
        ui.SetAddress(EHudView::QuestInfo, "Hud.QuestInfo");
        ui.SetAddress(EHudView::HudButtons, "Hud.HudButtons");
        ui.SetAddress(EUiGroup::Fade, "Fade");
        ui.SetAddress(EUiGroup::Wait, "Wait");
        // Fade, Wait, Dialog and Camera get their registration here, while the HUD's own is set in
        // Compose, because a test may pass in a changed HudInstaller.
        ui.Set(EUiGroup::Fade, &Ui::FadeWindow::RegisterFadeWindow);
        ui.Set(EUiGroup::Wait, &Ui::WaitWindow::RegisterWaitWindow);
        ui.SetAddress(EUiGroup::Dialog, "Dialog");
        ui.SetAddress(EUiGroup::Camera, "Camera");
        ui.Set(EUiGroup::Dialog, &Ui::DialogWindow::RegisterDialogWindow);
        ui.Set(EUiGroup::Camera, &Ui::CameraWindow::RegisterCameraWindow);
        texts->texts = {{"Quest.Wood", "Chop wood"}, {"Quest.Logs", "Logs"}, {"Quest.Back", "Go back"}};

        icons->Icons = {MakeIcon("Currency.Crystal", "crystal"), MakeIcon("Resource.Diamond", "diamond"),
                        MakeIcon("Boost.Speed", "boost-speed"), MakeIcon("Boost.Weight", "boost-weight")};
        // The order decides the widgets: the first item is drawn in Price.01 and the second in
        // Price.02.
        constants->TopPanelItems = {ItemId::Parse("Currency.Crystal"), ItemId::Parse("Resource.Diamond")};
        Ecs::Game::Character player;
        player.Id = Ecs::Game::CharacterId::Create("Character", "Player");
        // The numbers are running totals, not amounts per level. Level 0 runs from 0 to 100, level
        // 1 from 100 to 250 and level 2 from 250 to 500; the experience test counts on these
        // bounds.
        for (std::int64_t next : {100, 250, 500}) {
            Ecs::Game::CharacterLevel level;
            level.NextLevelExperience = next;
            player.Levels.push_back(level);
        }
        database->Characters = {player};
        // Construction follows the dependencies: the characteristics are built over the filled
        // database, and the buffs over the characteristics.
        characteristics = std::make_shared<Ecs::Game::PlayerCharacteristics>(game->World, *database);
        buffs = std::make_shared<Ecs::Game::RuntimeBuffs>(*characteristics);
        // Two cells are enough, because the fullest test stores two kinds of item, crystals and
        // experience.
        base->Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
        base->Cells.push_back(std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create()));
        // The base container is reached through a global accessor, so each test's constructor
        // replaces what the previous test left there. The fixture keeps its own pointer to the
        // same container for Put.
        Ecs::Game::GameResources::BaseContainer() = base;
        // The views find the icons by address, as they find the game data's in the running game.
        Ui::Common::AuthoredIcons::Set("IconsDatabase", icons.get());
    }
    ~Hud() override {
        // The container goes first, because it holds the asset system through a pointer that does
        // not own it; resetting assets earlier would leave its services with a dangling one. A
        // test that never called Compose has no scope to dispose of.
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
    }

    // Builds the container from the fixture's objects and opens the HUD. Anything read while the
    // window is being built or first drawn has to be set before this call. A test that needs extra
    // panels passes its own installer.
    void Compose(HudInstaller hud = HudInstaller()) {
        ContainerBuilder builder;
        builder.RegisterInstance(context);
        // The empty deleter lets the container use the asset system without owning it; the
        // fixture's unique_ptr remains the one owner. A normal deleter would free it twice.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        builder.RegisterInstance(input);
        builder.RegisterInstance(game);
        builder.RegisterInstance<Ecs::Game::IIconsDatabase>(icons);
        builder.RegisterInstance(constants);
        // This is the same manipulator that Put uses, registered under its interface.
        builder.RegisterInstance<Tolvar::Hoardwell::IStackManipulator>(stacks);
        builder.RegisterInstance<Ecs::Game::IGameDatabase>(database);
        builder.RegisterInstance(characteristics);
        builder.RegisterInstance(std::make_shared<Ecs::Game::BuffTimerProvider>(*buffs));
        builder.RegisterInstance<Tolvar::ITime>(std::make_shared<FixedTime>());
        builder.RegisterInstance<Tolvar::Localization::ILocalization>(texts);
        HudInstaller::Set(ui, std::move(hud));
        ui.Install(builder);
        scope = builder.Build(nullptr, &entryPoints);
        // Five frames are enough for the start window to open and for the top panel, which redraws
        // on every fifth update, to draw once. Tests read its texts right after Compose.
        loop.RunFrames(5);
    }
    Ecs::World& World() { return context->World(); }
    // Splits the text at every dot, so it suits only names without dots of their own; use
    // FindWidget for the others.
    Ecs::Entity Find(const char* path) {
        return QuendleExtensions::FindSingleEntityWithPath(World(), Path::Parse(path));
    }
    // Widget names may hold dots ("Price.01"): the last name is one word of the path.
    Ecs::Entity FindWidget(const char* panel, const char* widget) {
        return QuendleExtensions::FindSingleEntityWithPath(World(), Path::Create(Path::Parse(panel), widget));
    }
    // Cuts the path after its second word, so "Hud.Top.Price.01" becomes the panel "Hud.Top" and
    // the widget "Price.01". A path of at most two words has no second dot and goes to Find whole.
    // The entity has to carry a widget; a bare panel such as "Hud.QuestInfo" is reached through
    // GetBehaviour instead.
    Platform::GameObject& ObjectOf(const char* path) {
        std::string text(path);
        const auto second = text.find('.', text.find('.') + 1);
        const Ecs::Entity entity = second == std::string::npos
                                       ? Find(path)
                                       : FindWidget(text.substr(0, second).c_str(), text.substr(second + 1).c_str());
        return Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
    }
    // Reads the label on the widget's own object, or on its named child when the widget is a
    // group, as with the "Count" of a price. The text is what was last drawn, so a change in the
    // data needs frames before it shows here.
    std::string Text(const char* path, const char* child = nullptr) {
        Platform::GameObject& object = ObjectOf(path);
        Platform::GameObject* holder = &object;
        if (child != nullptr) holder = &object.GetTransform().Find(child)->GetGameObject();
        return holder->GetComponent<Platform::Ui::Label>()->GetText();
    }
    // The assertion ends only this helper: the test is marked as failed but goes on after the
    // call.
    void Put(const char* item, int quantity) { ASSERT_TRUE(stacks->Put(base->View(), ItemId::Parse(item), quantity)); }

    // Declared first, so it is built before the members below and destroyed after them. The
    // initialiser of items already parses ids, and so does the constructor.
    WorldTest::Factories factories{
        WorldTest::Words({"None",       "Character", "Player", "Currency", "Crystal", "Resource", "Diamond",
                          "Experience", "Tutorial",  "Full",   "Quest",    "Wood",    "Logs",     "Back",
                          "Unknown",    "Title",     "Hello",  "Ok",       "Boost",   "Speed",    "Weight"})};
    Ecs::Quendle::PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    // Has to stay above tweens, which is constructed over it.
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    Platform::Assets::AssetCatalog catalog;
    // Left empty here, because the constructor has to fill the catalog before the asset system is
    // made from it.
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
    // The instances, their factory and the stack manipulator are each built over the one before,
    // so their order of declaration matters.
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory instanceFactory{instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(items, instanceFactory);
    std::shared_ptr<Ecs::Game::GameDatabase> database = std::make_shared<Ecs::Game::GameDatabase>();
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics;
    std::shared_ptr<Ecs::Game::RuntimeBuffs> buffs;
    std::shared_ptr<Ecs::Game::InventoryContainer> base = std::make_shared<Ecs::Game::InventoryContainer>();
    std::shared_ptr<KeyTexts> texts = std::make_shared<KeyTexts>();
    UiInstaller ui;
    // Null until Compose has run, so resolving from it earlier is not possible.
    std::unique_ptr<Platform::Di::Scope> scope;
};

TEST_F(Hud, OpensAsTheStartWindowWithItsPanelsInSlotOrder) {
    HudInstaller hud;
    // Runs while the HUD is being registered: it adds the panel type to the container and then
    // puts that type in the HealthBars slot. Both steps are needed, since one tells how to build
    // the panel and the other where it goes.
    hud.Overlays = [](ContainerBuilder& builder, const UiInstaller&, HudPanels& panels) {
        Ecs::Quendle::ContainerUiExtensions::RegisterPanel<OverlayPanel>(
            builder, "Overlay", [](std::shared_ptr<Tolvar::Quendle::ViewLoader<OverlayPanel>> loader, Resolver&) {
                return std::make_shared<OverlayPanel>(std::move(loader));
            });
        panels.Set(EHudPanel::HealthBars, PanelType::Of<OverlayPanel>());
    };
    Compose(std::move(hud));
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    // No test code opened a window: composing alone puts the HUD on the stack.
    ASSERT_EQ(stack->Stack().size(), 1u);
    auto window = scope->Resolve<HudWindow>();
    std::vector<std::string> names;
    for (const auto& panel : window->Panels().Instances())
        names.push_back(dynamic_cast<Ecs::Quendle::AArchPanel&>(*panel).PanelName());
    // HealthBars stands second although a callback registered it, so the slot decides the place
    // and not the order of registration.
    EXPECT_EQ(names, (std::vector<std::string>{"Controls", "HealthBars", "QuestInfo", "HudButtons", "Message", "Top"}));
    for (const char* path : {"Hud.Controls", "Hud.HealthBars", "Hud.Message.Label", "Hud.Message.SpecialItem",
                             "Hud.Top.LevelLabel", "Hud.Top.Cargo"})
        EXPECT_NE(Find(path), Ecs::Entity::Null) << path;
    EXPECT_NE(FindWidget("Hud.Top", "Price.01"), Ecs::Entity::Null);
    // The top panel's view is drawn last, above the others.
    Platform::Transform& root = *window->Panels().Root();
    // rfind with position 0 tests for a prefix, so the object's name may carry a suffix after
    // "HudTop".
    EXPECT_EQ(root.GetChild(root.GetChildCount() - 1).GetGameObject().GetName().rfind("HudTop", 0), 0u);
}

TEST_F(Hud, AMessageShowsAtOnceAndFadesOutUnlessANewOneCame) {
    Compose();
    Platform::GameObject& label = ObjectOf("Hud.Message.Label");
    EXPECT_FALSE(label.IsActiveSelf());
    QuendleExtensions::ShowMessage(World(), std::string("Inventory is full"));
    // No frame has run since ShowMessage, so the label is switched on within the call itself.
    EXPECT_TRUE(label.IsActiveSelf());
    // The argument true includes inactive children in the search.
    EXPECT_EQ(label.GetComponentInChildren<Platform::Ui::Label>(true)->GetText(), "Inventory is full");
    loop.RunFrames(120);  // 2 s of the 2.5 s fade
    // The second message comes at 2 s and starts the 2.5 s fade anew, so it now ends at 4.5 s.
    QuendleExtensions::ShowMessage(World(), std::string("Level up"));
    EXPECT_EQ(label.GetComponentInChildren<Platform::Ui::Label>(true)->GetText(), "Level up");
    // This reaches 3 s, past the 2.5 s end of the first fade. The label has to be still active,
    // yet below full alpha, because the second fade is 1 s old.
    loop.RunFrames(60);  // the first fade would have ended here
    EXPECT_TRUE(label.IsActiveSelf());
    EXPECT_LT(label.GetComponent<Platform::Ui::CanvasGroup>()->alpha, 1.0f);
    // Now the second message is 3 s old and its own fade is over.
    loop.RunFrames(120);
    EXPECT_FALSE(label.IsActiveSelf());
}

// A message reads on its dark backing in the upper part of the screen, clear of the player in the middle.
TEST_F(Hud, AMessageSitsOnItsBackingAboveThePlayer) {
    Compose();
    QuendleExtensions::ShowMessage(World(), std::string("Level up! Wooden sword 1"));
    loop.RunFrames(1);
    // The special item label is measured too, although no message was sent to it; its layout has
    // to be right before one comes.
    for (const char* path : {"Hud.Message.Label", "Hud.Message.SpecialItem"}) {
        Platform::GameObject& message = ObjectOf(path);
        // The message view spans the whole screen.
        const auto screen = message.GetComponent<Platform::Ui::RectTransform>()->GetParentRect()->GetWorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right, with y growing upwards.
        const float middle = (screen[0].y + screen[2].y) * 0.5f;
        const float quarter = (screen[2].y - screen[0].y) * 0.25f;
        const auto* back = message.GetComponent<Platform::Ui::Image>();
        ASSERT_NE(back, nullptr) << path << " has no backing";
        EXPECT_GE(back->color.a, 0.6f) << path;
        const auto box = message.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
        // The lower edge has to lie above three quarters of the height. On a screen from 0 to 1080
        // the middle is 540 and the quarter 270, so the box has to start above 810.
        EXPECT_GT(box[0].y, middle + quarter) << path << " lies over the player";
        EXPECT_LE(box[2].y, screen[2].y) << path;
        const auto* text = message.GetComponentInChildren<Platform::Ui::Label>(true);
        ASSERT_NE(text, nullptr) << path;
        const auto inner = text->GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
        EXPECT_TRUE(inner[0].x >= box[0].x && inner[0].y >= box[0].y && inner[2].x <= box[2].x &&
                    inner[2].y <= box[2].y)
            << path << "'s text leaves its backing";
    }
}

TEST_F(Hud, TheTopPanelShowsTheStorageAndTheLevelEveryFifthUpdate) {
    // Stored before Compose, so the very first draw already shows it.
    Put("Currency.Crystal", 1500);
    Put("Resource.Experience", 130);
    Compose();
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1500");
    // An item that is not in storage shows as zero and its widget stays.
    EXPECT_EQ(Text("Hud.Top.Price.02", "Count"), "0");
    // Levels count from 0 in the data and from 1 on the label.
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "1");
    // Level 0 counts from 0 to the first level's experience; level 1 from there to the second's.
    auto& experience = *ObjectOf("Hud.Top.Experience").GetComponent<BarBehaviour>();
    // The player has 130 experience but is still at level 0, which ends at 100, so the shown value
    // is held at 100.
    EXPECT_EQ(Text("Hud.Top.Experience", "Value"), "100");
    characteristics->SetLevel(1);
    loop.RunFrames(5);
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "2");
    // The experience beyond the start of level 1: 130 - 100 = 30.
    EXPECT_EQ(Text("Hud.Top.Experience", "Value"), "30");
    // The number changes with the redraw but the bar moves towards its value over time, so it gets
    // a little over a second to arrive.
    loop.RunFrames(70);
    // The level spans 250 - 100 = 150, so the bar stands at 30 / 150 = 0.2.
    EXPECT_NEAR(experience.GetSegment().Value, 30.0f / 150.0f, 1e-3);
    // A level beyond the last entry shows the last one.
    characteristics->SetLevel(7);
    loop.RunFrames(5);
    // Three levels are authored, so level 7 falls back to index 2, shown as 3.
    EXPECT_EQ(Text("Hud.Top.LevelLabel"), "3");

    // A change shows within five updates; right after a redraw the next one is five updates away.
    Put("Currency.Crystal", 1);
    // The count of frames depends on where in its cycle the panel is. The limit of 10 ends the
    // loop if the text never changes, and the check below then fails.
    int frames = 0;
    while (Text("Hud.Top.Price.01", "Count") != "1501" && frames < 10) loop.RunFrames(1), ++frames;
    EXPECT_LE(frames, 5);
    Put("Currency.Crystal", 1);
    // The loop above stopped on the very frame of a redraw, so four more updates still show the
    // old count and the fifth shows the new one.
    loop.RunFrames(4);
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1501");
    loop.RunFrames(1);
    EXPECT_EQ(Text("Hud.Top.Price.01", "Count"), "1502");
}

TEST_F(Hud, TheBuffLineShowsBonusAndPremiumBuffsUpToItsDrawers) {
    using Ecs::Game::Buff;
    // The tool's buff is left out of the line. The two bonuses take the first two of the three
    // drawers, and the third stays switched off, noted as "-".
    characteristics->Buffs = {Buff(EBuffSource::Tool, ECharacteristic::Speed, 1.0),
                              Buff(EBuffSource::Bonus, ECharacteristic::Speed, 1.0),
                              Buff(EBuffSource::Bonus, ECharacteristic::WeightMultiplier, 2.0)};
    Compose();
    auto& line = *ObjectOf("Hud.Top.BuffContainer").GetComponent<BuffLineBehaviour>();
    // Fatal on purpose, because drawer 0 is read by index further down.
    ASSERT_EQ(line._drawers.size(), 3u);
    std::vector<std::string> shown;
    for (const auto& drawer : line._drawers)
        shown.push_back(drawer.Get()->GetGameObject().IsActiveSelf() ? drawer.Get()->_icon.Get()->GetSprite() : "-");
    EXPECT_EQ(shown, (std::vector<std::string>{"boost-speed", "boost-weight", "-"}));
    // A bonus lasts for ever: no countdown.
    EXPECT_EQ(line._drawers[0].Get()->_timer.Get()->GetText(), "");
    auto presenter = scope->Resolve<TopPanelPresenter>();
    // The missing countdown comes from an infinite duration, not from a zero one.
    EXPECT_TRUE(std::isinf(presenter->Timers.Value()->at(0).Duration));

    // Speed and weight can be shown but a damage bonus is refused with an exception. The entry is
    // taken out again so that the list is valid for the teardown.
    characteristics->Buffs.push_back(Buff(EBuffSource::Bonus, ECharacteristic::Damage, 1.0));
    EXPECT_THROW(scope->Resolve<TopPanelModel>()->RefreshBuffList(), std::invalid_argument);
    characteristics->Buffs.pop_back();
}

TEST_F(Hud, AFullBagShakesTheWeightBarAndWarnsAtMostEveryTenSeconds) {
    Compose();
    const Ecs::Entity label = Find("Hud.Message.Label");
    // The warning arrives as a text key on the label's entity, so the presence of that component
    // tells whether one was sent.
    auto warned = [&] { return World().Has<Ecs::Quendle::LocalizationId>(label); };
    // Both timestamps start at 0: nothing before 10 s of real time.
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    // Called with an argument the function sets the flag, without one it reads it. The flag has
    // been taken although no warning came, so a refused warning is not kept for later.
    EXPECT_FALSE(Tolvar::UiButtons::TooMuchToHandle());  // consumed
    EXPECT_FALSE(warned());
    // At 60 frames a second this is the 10 s that have to pass before a first warning.
    loop.RunFrames(600);
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    ASSERT_TRUE(warned());
    EXPECT_EQ(World().Get<Ecs::Quendle::LocalizationId>(label).ToString(), "Tutorial.Full");
    // Removed by hand, since a leftover key could not be told from a second warning.
    World().Remove<Ecs::Quendle::LocalizationId>(label);
    // Only about one second has passed since the warning, well inside the 10 s pause.
    loop.RunFrames(60);
    Tolvar::UiButtons::TooMuchToHandle(true);
    loop.RunFrames(5);
    EXPECT_FALSE(warned());  // a second failure within 10 s shakes only
}

// Builds one line of the quest list with its label under the "Quest" keys. Types without numbers
// can leave value and demand at zero.
Ecs::Game::QuestInfoEntry Line(const char* word, Ecs::Game::EQuestInfoEntryType type, double value = 0,
                               double demand = 0, bool complete = false) {
    Ecs::Game::QuestInfoEntry entry;
    entry.Label = Ecs::Quendle::LocalizationId::Create("Quest", word);
    entry.Type = type;
    entry.Value = value;
    entry.Demand = demand;
    entry.Complete = complete;
    return entry;
}

TEST_F(Hud, QuestLinesAreRebuiltWhenTheQuestCodeRaisesItsFlag) {
    using Ecs::Game::EQuestInfoEntryType;
    Compose();
    // Lines are numbered from 1 with two digits, so 1 reads "TaskEntry.01". A line that is
    // switched off gives "-", which tells it from one with an empty text.
    auto line = [&](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "TaskEntry.%02d", i);
        Platform::GameObject& object =
            Ecs::Quendle::QuendleResources::GetWidget(FindWidget("Hud.QuestInfo", name)).GetGameObject();
        return object.IsActiveSelf() ? object.GetComponent<Platform::Ui::Label>()->GetText() : std::string("-");
    };
    // A reference to the shared list itself: the test edits it in place, and the panel notices
    // only when Changed is raised.
    auto& entries = Ecs::Game::QuestInfoEntry::Entries();
    entries = {Line("Wood", EQuestInfoEntryType::Header), Line("Logs", EQuestInfoEntryType::ValueCondition, 3, 10),
               Line("Logs", EQuestInfoEntryType::ValueCondition, 2.5, 2.5, true),
               Line("Logs", EQuestInfoEntryType::BoolCondition, 0, 0, false),
               Line("Back", EQuestInfoEntryType::Complete)};
    loop.RunFrames(2);
    EXPECT_EQ(line(1).find("Chop wood"), std::string::npos);  // the flag is down: nothing yet
    Ecs::Game::QuestInfoEntry::Changed() = true;
    loop.RunFrames(1);
    // The panel lowers the flag once it has rebuilt the lines, so each later change to the list
    // has to raise it again.
    EXPECT_FALSE(Ecs::Game::QuestInfoEntry::Changed());
    EXPECT_EQ(line(1), "<color=#ECC57E><size=32>Chop wood</color></size>");
    // An open condition gets the empty bullet and the empty check mark, with value and demand as
    // 3/10.
    EXPECT_EQ(line(2),
              " <sprite name=\"BulletinEmpty\"> </color>Logs</color> \t3/10  <sprite name=\"CheckMarkEmpty\">");
    // The value is cut to a whole number while the demand keeps its fraction, so 2.5 of 2.5 reads
    // "2/2.5". The check mark therefore follows the Complete field and not the printed numbers.
    EXPECT_EQ(line(3),
              " <sprite name=\"BulletinFull\"> <color=#696A6A>Logs</color> \t2/2.5  <sprite name=\"CheckMark\">");
    // A yes-or-no condition prints no numbers, only its bullet and check mark.
    EXPECT_EQ(line(4), " <sprite name=\"BulletinEmpty\"> </color>Logs</color>\t <sprite name=\"CheckMarkEmpty\">");
    EXPECT_EQ(line(5), " <sprite name=\"BulletinEmpty\"><color=#02F202>Go back</color>");
    EXPECT_EQ(line(6), "-");

    // Eleven entries: the eleventh is dropped; fewer again: the rest are emptied.
    entries.assign(11, Line("Wood", EQuestInfoEntryType::Header));
    Ecs::Game::QuestInfoEntry::Changed() = true;
    loop.RunFrames(1);
    EXPECT_EQ(line(10), "<color=#ECC57E><size=32>Chop wood</color></size>");
    entries.resize(1);
    Ecs::Game::QuestInfoEntry::Changed() = true;
    loop.RunFrames(1);
    EXPECT_EQ(line(2), "-");

    // After the last task no empty "Tasks" bar stays; the next task brings it back.
    Platform::GameObject& header =
        Ecs::Quendle::QuendleResources::GetWidget(FindWidget("Hud.QuestInfo", "Header")).GetGameObject();
    // The list is the header's sibling, so it is reached through their common parent.
    Platform::GameObject& list = header.GetTransform().GetParent()->FindChild("List")->GetGameObject();
    entries.clear();
    Ecs::Game::QuestInfoEntry::Changed() = true;
    loop.RunFrames(1);
    EXPECT_FALSE(header.IsActiveSelf());
    EXPECT_FALSE(list.IsActiveSelf());
    entries.assign(1, Line("Wood", EQuestInfoEntryType::Header));
    Ecs::Game::QuestInfoEntry::Changed() = true;
    loop.RunFrames(1);
    EXPECT_TRUE(header.IsActiveSelf());
    EXPECT_TRUE(list.IsActiveSelf());

    // A tap on the header folds the list, a second unfolds it.
    auto presenter = scope->Resolve<QuestInfoPresenter>();
    EXPECT_TRUE(presenter->Enabled.Value());
    auto model = scope->Resolve<QuestInfoModel>();
    // Each click turns Enabled round, so two clicks restore the first state.
    model->OnClick();
    EXPECT_FALSE(presenter->Enabled.Value());
    model->OnClick();
    EXPECT_TRUE(presenter->Enabled.Value());

    // A key without a text fails in the lookup.
    entries = {Line("Unknown", EQuestInfoEntryType::Header)};
    Ecs::Game::QuestInfoEntry::Changed() = true;
    // Called directly and not through a frame, so that the exception comes straight to this check.
    EXPECT_THROW(model->OnUpdate(), std::out_of_range);
}

TEST_F(Hud, TheButtonsOpenTheirWindowsAndTheMaskShowsAndHidesWholeWidgets) {
    using Tolvar::EHudButtons;
    // Each entry holds a path, its bit in the mask and whether it is visible at first. Only
    // Settings starts visible, so the mask after Compose is exactly that bit.
    constants->HudButtonSettings = {{"Hud.HudButtons.Shop", EHudButtons::Shop, false},
                                    {"Hud.Top.Settings", EHudButtons::Settings, true},
                                    {"Hud.QuestInfo", EHudButtons::Quests, false},
                                    {"Hud.HudButtons.Nowhere", EHudButtons::Inventory, false}};
    Compose();
    auto visibility = scope->Resolve<ButtonVisibilitySystem>();
    EXPECT_EQ(Tolvar::UiButtons::Visible(), EHudButtons::Settings);  // the defaults
    Platform::GameObject& shop = ObjectOf("Hud.HudButtons.Shop");
    Platform::GameObject& settings = ObjectOf("Hud.Top.Settings");
    Platform::GameObject& quests =
        Ecs::Quendle::QuendleResources::GetBehaviour<Platform::Component>(Find("Hud.QuestInfo"))->GetGameObject();
    // Run by hand on the game's world: the mask alone changes nothing on screen until this system
    // executes.
    visibility->Execute(game->World);
    EXPECT_FALSE(shop.IsActiveSelf());
    EXPECT_TRUE(settings.IsActiveSelf());
    EXPECT_FALSE(quests.IsActiveSelf());  // a panel, through its view
    // Later only the bits that changed are touched.
    settings.SetActive(false);
    // Settings was just switched off behind the system's back while its bit stayed set. Only the
    // shop's bit differs from the last run, so the shop appears and Settings stays off; writing
    // the whole mask again would have turned it back on.
    Tolvar::UiButtons::Visible() = Tolvar::UiButtons::Visible() | EHudButtons::Shop;
    visibility->Execute(game->World);
    EXPECT_TRUE(shop.IsActiveSelf());
    EXPECT_FALSE(settings.IsActiveSelf());

    // A tap asks for the window as a deferred request; the potion is drunk only when ready.
    shop.GetComponent<Platform::Ui::Button>()->onClick.Invoke();
    // The window's name need not match the button's: Profile asks for "Upgrade".
    ObjectOf("Hud.HudButtons.Profile").GetComponent<Platform::Ui::Button>()->onClick.Invoke();
    Ecs::QueryDescription requests;
    requests.WithAll<Ecs::Input::DefferedWindow>();
    std::vector<Ecs::Entity> found;
    input->World.GetEntities(requests, found);
    std::vector<std::string> windows;
    for (Ecs::Entity request : found) windows.push_back(input->World.Get<Ecs::Input::DefferedWindow>(request).Name);
    // Sorted, so that the check does not depend on the order in which the query returns entities.
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, (std::vector<std::string>{"Shop", "Upgrade"}));

    auto presenter = scope->Resolve<HudButtonsPresenter>();
    Platform::GameObject& potion = ObjectOf("Hud.HudButtons.PremiumBuff");
    // The first field shows the button and the third is here the waiting time: with 42 s to go the
    // potion is visible but cannot be pressed.
    presenter->PremiumBuff.SetValue(HudOfferData{true, 0.0f, 42.0f, {}, {}, {}});
    EXPECT_TRUE(potion.IsActiveSelf());
    EXPECT_FALSE(potion.GetComponent<Platform::Ui::Button>()->IsInteractable());
    // The countdown's text is written by an update, not when the value is set.
    loop.RunFrames(1);
    EXPECT_EQ(potion.GetTransform().Find("Timer")->GetGameObject().GetComponent<Platform::Ui::Label>()->GetText(),
              "42s");
    // A negative time means ready, so the button takes taps again.
    presenter->PremiumBuff.SetValue(HudOfferData{true, 0.0f, -1.0f, {}, {}, {}});
    EXPECT_TRUE(potion.GetComponent<Platform::Ui::Button>()->IsInteractable());
    // A default record has its first field down and hides the button.
    presenter->PremiumBuff.SetValue(HudOfferData{});
    EXPECT_FALSE(potion.IsActiveSelf());
    presenter->PremiumOffer.SetValue(HudOfferData{true, 0.0f, 0.0f, {}, {}, {}});
    EXPECT_TRUE(ObjectOf("Hud.HudButtons.PremiumOffer").IsActiveSelf());
    // The panel keeps the potion's button between updates, not past the button's end.
    scenes.Destroy(*potion.GetComponent<PremiumBuffButtonBehaviour>());
    EXPECT_THROW(presenter->PremiumBuff.SetValue(HudOfferData{true, 0.0f, -1.0f, {}, {}, {}}), std::logic_error);
}

TEST_F(Hud, TheOfferButtonsShowTheirRewardAndTimeAndHideWhenTheTimeIsOver) {
    Compose();
    auto presenter = scope->Resolve<HudButtonsPresenter>();
    Platform::GameObject& advertise = ObjectOf("Hud.HudButtons.Advertise");
    auto* small = advertise.GetComponent<SmallAdvertiseOfferBehaviour>();
    ASSERT_NE(small, nullptr);
    // The bar's width stands for the time left, so it is read afresh at each check.
    const auto bar = [&] { return small->_timerBarTransform.Require().GetSizeDelta().x; };
    // The second field is the time left and the third the whole time: 2 s of 4 s, so the bar
    // begins at half its width.
    presenter->SmallOffer.SetValue(HudOfferData{true, 2.0f, 4.0f, {}, {ItemId::Parse("Currency.Crystal"), 1500}, {}});
    EXPECT_TRUE(advertise.IsActiveSelf());
    // Rewards are shortened, 1500 to "1.5k", while the top panel prints the same amount in full.
    EXPECT_EQ(small->_reward->_quantity->GetText(), "1.5k");
    EXPECT_FLOAT_EQ(bar(), small->_width / 2) << "half the show is left";
    loop.RunFrames(60);
    // One second later 1 s of 4 s is left, a quarter of the width. The tolerance of one unit
    // allows for a frame more or less.
    EXPECT_NEAR(bar(), small->_width / 4, 1.0f);
    // The first 60 frames use up the last second; the other 70 leave time for the fade-out before
    // the object is switched off.
    loop.RunFrames(60 + 70);
    EXPECT_FALSE(advertise.IsActiveSelf()) << "faded out once the time was over";
    presenter->SmallOffer.SetValue(HudOfferData{true, 0.0f, 0.0f, {}, {}, {}});
    EXPECT_FALSE(advertise.IsActiveSelf()) << "a pause record shows nothing";

    Platform::GameObject& bundle = ObjectOf("Hud.HudButtons.BundleOffer");
    auto* deal = bundle.GetComponent<BundleOfferBehaviour>();
    ASSERT_NE(deal, nullptr);
    float left = 90.0f;
    // The last field is a function that the button asks for the time left. It reads the local
    // variable by reference, so changing left changes the text on the next frame without a new
    // record.
    presenter->BundleOffer.SetValue(HudOfferData{true, left, 100.0f, {}, {}, [&left] { return left; }});
    EXPECT_TRUE(bundle.IsActiveSelf());
    loop.RunFrames(1);
    // 90 s are written as minutes and seconds, 1:30.
    EXPECT_EQ(deal->_reward->_quantity->GetText(), "1:30");
    left = 59.0f;
    loop.RunFrames(1);
    EXPECT_EQ(deal->_reward->_quantity->GetText(), "59s") << "under a minute, in words";
    // Lowering the first field does not hide the button at once; it fades out during the frames
    // that follow.
    presenter->BundleOffer.SetValue(HudOfferData{false, 0.0f, 100.0f, {}, {}, {}});
    loop.RunFrames(70);
    EXPECT_FALSE(bundle.IsActiveSelf());
}

TEST_F(Hud, AFadeCallsBackOnceAtHalfTimeAndGoesBackAtItsEnd) {
    Compose();
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    int calls = 0;
    int calledAt = -1;
    // Shared by both loops and captured by the callback, so calledAt holds the number of the frame
    // in which the callback ran.
    int frame = 0;
    Ecs::Entity request =
        Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "Fade", [&] { ++calls, calledAt = frame; });
    // Forget lets the opening go on by itself; it advances only as frames run, so nothing can be
    // checked before the loop below.
    stack->Open(std::type_index(typeid(Ui::FadeWindow::FadeWindow)), request).Forget();
    // Forty frames are past the half at 30 but before the end at 60, so the window is still open
    // and the callback has already run.
    for (; frame < 40; ++frame) loop.RunFrame();
    ASSERT_EQ(stack->Stack().size(), 2u);
    EXPECT_EQ(calls, 1);
    // One frame below 30 allows for rounding in the adding up of 1/60 s steps.
    EXPECT_GE(calledAt, 29);  // just after half of the one-second fade
    // Leaves about half a second beyond the end of the fade for the window to close.
    for (; frame < 90; ++frame) loop.RunFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stack->Stack().size(), 1u);
    // Closing the window also marks the request, so whoever made it can see that the fade is over.
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));
}

TEST_F(Hud, AWaitEndsWhenItsRequestIsCompleteOrGone) {
    Compose();
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    // Both ways of ending are tried in one container, so the second round also shows that the
    // window can be opened again after it was closed.
    for (bool destroy : {false, true}) {
        Ecs::Entity request = Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "Wait");
        stack->Open(std::type_index(typeid(Ui::WaitWindow::WaitWindow)), request).Forget();
        loop.RunFrames(30);
        ASSERT_EQ(stack->Stack().size(), 2u) << destroy;
        // A destroyed entity has no Complete mark left to read, so the window has to take its
        // absence as the end too.
        if (destroy)
            input->World.Destroy(request);
        else
            Ecs::Input::InputExtensions::Close(request);
        loop.RunFrames(30);
        EXPECT_EQ(stack->Stack().size(), 1u) << destroy;
    }
}

TEST_F(Hud, ACameraWindowStaysWhileItsRequestSaysTheCameraIsShown) {
    Compose();
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    Ecs::Entity request = Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "Camera");
    // Added before the window opens, because the window stays open only as long as this value is
    // true.
    input->World.Add(request, Ecs::Input::RequestBool(true));
    stack->Open(std::type_index(typeid(Ui::CameraWindow::CameraWindow)), request).Forget();
    loop.RunFrames(60);
    ASSERT_EQ(stack->Stack().size(), 2u);
    // The cut-scene hides the HUD under its letterbox, and its buttons take no taps meanwhile.
    Platform::GameObject& hud = scope->Resolve<HudWindow>()->Panels().Root()->GetGameObject();
    // The HUD stays on the stack under the camera window; it is hidden through its root's
    // CanvasGroup and not by being closed. The same group is checked again after the window has
    // gone.
    const auto* group = hud.GetComponent<Platform::Ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    // Changed in place: the window watches the value and closes by itself, without any call to the
    // stack.
    input->World.Get<Ecs::Input::RequestBool>(request).Value = false;
    loop.RunFrames(60);
    EXPECT_EQ(stack->Stack().size(), 1u);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the HUD is back";
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(Hud, ADialogShowsItsTextsAndClosesItsRequestWhenAccepted) {
    // insert keeps the fixture's own texts, and "Quest.Wood" is used again below as the dialog's
    // body.
    texts->texts.insert({{"Quest.Title", "Elder"}, {"Quest.Hello", "Welcome"}, {"Quest.Ok", "Fine"}});
    Compose();
    auto stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
    Ecs::Entity request = Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "Dialog");
    const auto key = [](const char* word) { return Ecs::Quendle::LocalizationId::Create("Quest", word); };
    // The keys are, in order, the window's header, the dialog's header, its text and the accept
    // button.
    input->World.Add(request, Ecs::Game::DialogData{key("Title"), key("Hello"), key("Wood"), key("Ok")});
    stack->Open(std::type_index(typeid(Ui::DialogWindow::DialogWindow)), request).Forget();
    loop.RunFrames(30);
    ASSERT_EQ(stack->Stack().size(), 2u);
    EXPECT_EQ(Text("Dialog.Panel.WindowHeader"), "Elder");
    EXPECT_EQ(Text("Dialog.Panel.DialogHeader"), "Welcome");
    EXPECT_EQ(Text("Dialog.Panel.DialogText"), "Chop wood");
    // Only the button is pressed; the closed window and the completed request below both follow
    // from that.
    ObjectOf("Dialog.Panel.Accept").GetComponent<Platform::Ui::Button>()->onClick.Invoke();
    loop.RunFrames(30);
    EXPECT_EQ(stack->Stack().size(), 1u);
    EXPECT_TRUE(input->World.Has<Ecs::Input::Complete>(request));
}

// Needs no fixture: it works on a bare bus and checks that a panel takes its listeners off when it
// is destroyed. Without that the bus would call into freed objects.
TEST(HudPanelLifetime, APanelThatWentIsNoLongerCalledByItsWindowsBus) {
    using Tolvar::Quendle::EWindowAsyncEvent;
    using Tolvar::Quendle::EWindowEvent;
    Platform::PlayerLoop loop;
    auto bus = std::make_shared<Tolvar::Quendle::WindowBus>();
    {
        // Null dependencies are enough here, because neither panel gets a request and so an update
        // finds nothing to do. The inner block ends the panels' lives while the bus lives on.
        Ui::CameraWindow::CameraPanel camera(nullptr, nullptr);
        Ui::WaitWindow::WaitPanel wait(nullptr, nullptr, nullptr);
        camera.InjectBus(*bus);
        wait.InjectBus(*bus);
        // One listener for each panel, added by InjectBus.
        EXPECT_EQ(bus->Find(EWindowEvent::OnUpdate)->ListenerCount(), 2u);
        bus->Fire(EWindowEvent::OnUpdate);  // neither has a request to watch yet
    }
    EXPECT_EQ(bus->Find(EWindowEvent::OnUpdate)->ListenerCount(), 0u);
    // With no listeners left, firing has to pass without touching the panels that are gone.
    bus->Fire(EWindowEvent::OnUpdate);
    // Show and hide are asynchronous, so a leftover listener would leave its task waiting for
    // frames. No frame is run here, and a task that is complete right after Start had nothing to
    // wait for.
    for (EWindowAsyncEvent e : {EWindowAsyncEvent::OnShow, EWindowAsyncEvent::OnHide}) {
        Platform::Task<> fire = bus->Fire(e);
        fire.Start();
        EXPECT_TRUE(fire.IsCompleted()) << "no fade of a gone panel started";
    }
}

}  // namespace
}  // namespace Ui::HudWindow::Testing
