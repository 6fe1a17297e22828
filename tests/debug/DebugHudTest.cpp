// The developer panels of the HUD's code: the debug items panel over the player's bag, and the camera
// tuning sliders over the follow camera.
#include <gtest/gtest.h>

#include "debug/hud/DebugItemsPanel.hpp"
#include "debug/hud/TestFovBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace {

using Ecs::Game::ItemId;
using Ui::HudWindow::DebugItemsPanel;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    // Returned by reference, so this object must outlive whoever reads the list; the fixture
    // declares it before the id factories.
    std::vector<std::string> _words{"None", "Wood", "Stone"};
};

class DebugItemsTest : public ::testing::Test {
protected:
    DebugItemsTest() {
        // The item template is copied through the registry.
        Platform::Ui::RegisterUiComponents();
        Ui::HudWindow::RegisterHudComponents();
        for (const char* word : {"Wood", "Stone"}) {
            Tolvar::Hoardwell::Item item;
            item.Id = ItemId::Create(word);
            // A cell holds at most ten of an item, which is why 12 wood takes two cells.
            item.StackSize = 10;
            database.Items.push_back(item);
            auto icon = std::make_shared<Ecs::Game::Icon>();
            // Item and icon are tied together by the same word: the panel shows Icon.Wood for the
            // item Wood.
            icon->Id = Ecs::Game::IconId::Create(word);
            icon->Image = std::string("Icon.") + word;
            icons->Icons.push_back(icon);
        }
        bag = Ecs::Game::InventoryContainer::Create(4, 100, cells);
        // The panel is not handed the bag. It gets the game context, and this entity, the one
        // controlled by the player, carries the handle.
        context->World.Create(Ecs::Game::ControlledByPlayer{}, bag);
        // The item template: a price drawer with its icon and quantity label.
        Platform::GameObject& view = scenes.CreateGameObject("DebugItemsView");
        Platform::GameObject& container = scenes.CreateGameObject("Items", &view.GetTransform());
        // The template is kept here and not under Items, because Shown reads the active children
        // of Items and would list the template among the drawn widgets.
        Platform::GameObject& parking = scenes.CreateGameObject("Parking", &view.GetTransform());
        Platform::GameObject& item = scenes.CreateGameObject("Item", &parking.GetTransform());
        auto& drawer = item.AddComponent<Ui::Common::PriceDrawerBehaviour>();
        drawer._icon = Platform::Weak<Platform::Ui::Image>::From(
            &scenes.CreateGameObject("Icon", &item.GetTransform()).AddComponent<Platform::Ui::Image>());
        drawer._quantity = Platform::Weak<Platform::Ui::Label>::From(
            &scenes.CreateGameObject("Count", &item.GetTransform()).AddComponent<Platform::Ui::Label>());
        Platform::GameObject& factoryObject = scenes.CreateGameObject("Factory", &view.GetTransform());
        auto& widget = factoryObject.AddComponent<Ecs::Quendle::ArchWidget>();
        widget.SetName("Factory");
        // The part is given the template to copy, the parent for the widgets in use and the place
        // for those that are not.
        widget.AddPart(std::make_unique<Ecs::Quendle::FactoryWidgetPart>(&item, &container.GetTransform(),
                                                                         &parking.GetTransform()));
        const Ecs::Entity factory = Ecs::Quendle::QuendleArchetypes::CreateWidget(
            quendle->World(), Tolvar::Identifier::Path::Create("Cheats", "DebugItems"), widget);
        // The panel has no other way to the item factory than this entry, so the key has to stay
        // Factory.
        panel.Children = std::unordered_map<std::string, Ecs::Entity>{{"Factory", factory}};
        panel.Subscribe(*bus, context_);
        items_ = &container;
    }
    // The body runs before the members are destroyed, so the bus and the context are still there
    // to unsubscribe from.
    ~DebugItemsTest() override { panel.Unsubscribe(*bus, context_); }
    // ASSERT_TRUE returns from this helper only. A failed put marks the test as failed, but the
    // test itself goes on.
    void Put(const char* word, int quantity) { ASSERT_TRUE(stacks.Put(Bag(), ItemId::Create(word), quantity)); }
    // The container is looked up by its handle at each call, so the view is made afresh after
    // every change.
    Tolvar::Hoardwell::Container Bag() { return Ecs::Game::GameResources::Containers().Get(bag).Value->View(); }
    // Runs one frame of the window: the loop's frame, then the window's update event.
    void Frame() {
        // The frame has to advance before the event, because the panel decides by frame number
        // whether to compare. Firing the event alone would leave it waiting.
        loop.RunFrame();
        bus->Fire(Tolvar::Quendle::EWindowEvent::OnUpdate);
    }
    // The quantities the active item widgets show, in order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (int i = 0; i < items_->GetTransform().GetChildCount(); ++i) {
            Platform::GameObject& widget = items_->GetTransform().GetChild(i).GetGameObject();
            // Inactive children are pooled widgets or leftovers of an earlier drawing, not part of
            // what the player sees.
            if (!widget.IsActiveSelf()) continue;
            // Not checked for null: an active child here is expected to be a copy of the template,
            // which has this component.
            auto* drawer = widget.GetComponent<Ui::Common::PriceDrawerBehaviour>();
            shown.push_back(drawer->_icon->GetSprite() + " " + drawer->_quantity->GetText());
        }
        return shown;
    }

    Words words;
    Ecs::Game::GameIdFactories factories{words};
    Tolvar::Identifier::PathFactory paths;
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    Ecs::Game::GameDatabase database;
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    // The members from here on are built from one another, so their order matters: the instances
    // before the items factory, both registries before the cells, and the database before the
    // stacks.
    Tolvar::Hoardwell::ItemsFactory itemsFactory{instances};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, itemsFactory};
    Tolvar::Hoardwell::StackManipulator stacks{database, itemsFactory};
    std::shared_ptr<Ecs::Quendle::QuendleContext> quendle = std::make_shared<Ecs::Quendle::QuendleContext>();
    std::shared_ptr<Ecs::Game::GameContext> context =
        std::make_shared<Ecs::Game::GameContext>(std::vector<std::shared_ptr<Ecs::Game::GameContext::Listener>>{});
    std::shared_ptr<Ecs::Game::IconsDatabase> icons = std::make_shared<Ecs::Game::IconsDatabase>();
    Ecs::Game::ContainerHandle bag{};
    std::shared_ptr<Tolvar::Quendle::WindowBus> bus = std::make_shared<Tolvar::Quendle::WindowBus>();
    // Points into the world that quendle owns, so it must come after quendle and is valid no
    // longer than it.
    Ecs::Quendle::UiContext context_ = &quendle->World();
    // Last of the objects that depend on others, and therefore the first to go, while the context,
    // the icons and the bus still exist.
    DebugItemsPanel panel{quendle, nullptr, context, icons};
    Platform::GameObject* items_ = nullptr;
};

TEST_F(DebugItemsTest, TheBagIsComparedEveryThirdFrameAndRedrawnWhenAnythingInItChanged) {
    Put("Wood", 12);  // two cells: 10 and 2
    Frame();
    EXPECT_TRUE(Shown().empty()) << "fewer than three frames since the start (frame -1)";
    // The first frame is 1 - (-1) = 2 frames from the start value and too early; this one is 2 -
    // (-1) = 3 and draws.
    Frame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Icon.Wood 10", "Icon.Wood 2"}));

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> shown;
    };
    // The cases build on each other and cannot be reordered: the stone put in by the first is what
    // the last takes out. Removing one wood lowers the first cell from 10 to 9 and leaves the cell
    // of 2 alone.
    const Case cases[] = {
        {"a new item", [&] { Put("Stone", 3); }, {"Icon.Wood 10", "Icon.Wood 2", "Icon.Stone 3"}},
        {"a quantity",
         [&] { stacks.Remove(Bag(), ItemId::Create("Wood"), 1); },
         {"Icon.Wood 9", "Icon.Wood 2", "Icon.Stone 3"}},
        {"an emptied cell", [&] { stacks.Remove(Bag(), ItemId::Create("Stone"), 3); }, {"Icon.Wood 9", "Icon.Wood 2"}},
    };
    std::vector<std::string> before = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // With the last comparison on frame 2, frames 3 and 4 pass without one and frame 5
        // compares. The following cases fall on frames 8 and 11 in the same way.
        Frame();
        Frame();
        EXPECT_EQ(Shown(), before) << "a change within three frames of the last comparison waits";
        Frame();
        EXPECT_EQ(Shown(), c.shown);
        // If a redraw took new widgets without returning the old ones, this number would grow past
        // what is shown.
        EXPECT_EQ(panel.Reserved(), c.shown.size()) << "the widgets of the last drawing went back to the pool";
        before = c.shown;
    }
    // Nine frames cover three more comparisons, on frames 14, 17 and 20.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(Shown(), before) << "an unchanged bag draws nothing new";
    EXPECT_FALSE(panel.NeedRedraw(Bag())) << "compared within three frames";
}

TEST_F(DebugItemsTest, APanelThatWentIsNoLongerCalledByTheBus) {
    // Kept outside the block so that the listeners can still be counted after the second panel is
    // destroyed.
    const Tolvar::Quendle::EventProperty<>* update = nullptr;
    {
        DebugItemsPanel second{quendle, nullptr, context, icons};
        // Both panels use the same factory widget.
        second.Children = panel.Children;
        second.Subscribe(*bus, context_);
        update = bus->Find(Tolvar::Quendle::EWindowEvent::OnUpdate);
        EXPECT_EQ(update->ListenerCount(), 2u);
        second.Unsubscribe(*bus, context_);
        EXPECT_EQ(update->ListenerCount(), 1u) << "losing focus ends its listener";
        // Subscribed again and not unsubscribed: the block ends here, so it is the panel's
        // destruction that has to remove the listener. One left behind would be called on the next
        // frame with its panel gone.
        second.Subscribe(*bus, context_);
    }
    EXPECT_EQ(update->ListenerCount(), 1u) << "only the fixture's panel is left";
    Put("Wood", 12);
    // The fixture's panel must have survived the removal of the other listener, so it still draws
    // on the second frame.
    Frame();
    Frame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Icon.Wood 10", "Icon.Wood 2"}));
}

class TestFovTest : public ::testing::Test {
protected:
    TestFovTest() {
        Platform::GameObject& target = scenes.CreateGameObject("Player");
        Platform::GameObject& follow = scenes.CreateGameObject("CameraFollow");
        camera = &follow.AddComponent<Platform::Render::VirtualCamera>();
        camera->follow = Platform::Weak<Platform::Transform>::From(&target.GetTransform());
        // The x and z parts are not zero, so the height slider's effect on them can be seen later.
        camera->trackedObjectOffset = {1, 0, 3};
        // Pitch 45, yaw 30 and roll 10: three different values, so a mix-up of the axes would
        // show.
        follow.GetTransform().SetLocalEulerAngles({45, 30, 10});
        Platform::GameObject& view = scenes.CreateGameObject("CameraTuning");
        // Kept inactive while the sliders and labels are wired, so that the behaviour is not
        // switched on with empty fields.
        view.SetActive(false);
        tuning = &view.AddComponent<Ui::HudWindow::TestFovBehaviour>();
        auto slider = [&](Platform::Weak<Platform::Ui::Slider>& into, float max) {
            auto& s = scenes.CreateGameObject("Slider", &view.GetTransform()).AddComponent<Platform::Ui::Slider>();
            s.minValue = -20;
            s.maxValue = max;
            into = Platform::Weak<Platform::Ui::Slider>::From(&s);
        };
        auto label = [&](Platform::Weak<Platform::Ui::Label>& into) {
            auto& l = scenes.CreateGameObject("Label", &view.GetTransform()).AddComponent<Platform::Ui::Label>();
            // A text the behaviour does not write itself, which tells an untouched label from an
            // updated one.
            l.SetText("authored");
            into = Platform::Weak<Platform::Ui::Label>::From(&l);
        };
        // The maximum of each slider lies above the values that the test sets on it, such as 70
        // for the field of view.
        slider(tuning->_fovSlider, 120);
        slider(tuning->_distanceSlider, 100);
        slider(tuning->_angleSlider, 360);
        slider(tuning->_angleYSlider, 360);
        slider(tuning->_heightSlider, 10);
        for (auto* l : {&tuning->_fovLabel, &tuning->_distanceLabel, &tuning->_angleLabel, &tuning->_angleYLabel,
                        &tuning->_heightLabel})
            label(*l);
        view.SetActive(true);
    }
    Platform::Vector3 Angles() const { return camera->GetTransform().GetLocalEulerAngles(); }

    // Owns the objects behind the two raw pointers below, which are valid only as long as it is.
    Platform::SceneManager scenes;
    Platform::Render::VirtualCamera* camera = nullptr;
    Ui::HudWindow::TestFovBehaviour* tuning = nullptr;
};

TEST_F(TestFovTest, SlidersTuneTheLensFramingAndTurnOfTheFollowCameraOnceFound) {
    // Cleared before the first update, so the behaviour finds the camera but not yet something for
    // it to frame.
    camera->follow = {};
    scenes.Update();
    EXPECT_EQ(tuning->Camera(), camera);
    EXPECT_FALSE(tuning->HasFraming()) << "a camera following nothing has no framing";
    tuning->_fovSlider->SetValue(70);
    EXPECT_EQ(camera->GetFieldOfView(), 60.0f) << "nothing changes before the framing is found";
    EXPECT_EQ(tuning->_fovLabel->GetText(), "authored");

    camera->follow = Platform::Weak<Platform::Transform>::From(&scenes.CreateGameObject("Target").GetTransform());
    scenes.Update();
    ASSERT_TRUE(tuning->HasFraming());
    // The camera's own 60 is shown and not the 70 set above: a value set too early is dropped, not
    // applied later.
    EXPECT_EQ(tuning->_fovLabel->GetText(), "60deg");
    EXPECT_EQ(tuning->_distanceLabel->GetText(), "10.00m");
    EXPECT_EQ(tuning->_heightLabel->GetText(), "0.00m");
    EXPECT_EQ(tuning->_angleLabel->GetText(), "45 x.deg");
    EXPECT_EQ(tuning->_angleYLabel->GetText(), "30 y.deg");

    tuning->_fovSlider->SetValue(35);
    tuning->_distanceSlider->SetValue(24.5f);
    EXPECT_EQ(camera->GetFieldOfView(), 35.0f);
    EXPECT_EQ(camera->cameraDistance, 24.5f);

    // The pitch slider writes a whole new rotation from its own value and the present yaw, so (45,
    // 30, 10) becomes (60, 30, 0).
    tuning->_angleSlider->SetValue(60);
    EXPECT_NEAR(Angles().x, 60.0f, 1e-3f);
    EXPECT_NEAR(Angles().y, 30.0f, 1e-3f) << "the yaw stays";
    EXPECT_NEAR(Angles().z, 0.0f, 1e-3f) << "the roll goes";
    // The same the other way round: the yaw changes to 90 and the pitch of 60 from the step before
    // is kept.
    tuning->_angleYSlider->SetValue(90);
    EXPECT_NEAR(Angles().x, 60.0f, 1e-3f);
    EXPECT_NEAR(Angles().y, 90.0f, 1e-3f);

    tuning->_heightSlider->SetValue(2.5f);
    EXPECT_EQ(camera->trackedObjectOffset, (Platform::Vector3{0, 2.5f, 0})) << "x and z of the offset go";
    // The labels are compared after another update, so that they have had a chance to follow the
    // camera.
    scenes.Update();
    EXPECT_EQ(tuning->_fovLabel->GetText(), "35deg");
    EXPECT_EQ(tuning->_heightLabel->GetText(), "2.50m");
    EXPECT_EQ(tuning->_angleYLabel->GetText(), "90 y.deg");

    // Switched off, the sliders no longer reach the camera.
    tuning->GetGameObject().SetActive(false);
    // The slider itself still accepts the value; what has ended is the link to the lens, which
    // stays at 35.
    tuning->_fovSlider->SetValue(50);
    EXPECT_EQ(camera->GetFieldOfView(), 35.0f);
}

}  // namespace
