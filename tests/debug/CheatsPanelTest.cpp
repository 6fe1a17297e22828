// The cheats panel's host: the model's build one cheat after another into its container, a click during
// the build, a failing cheat, the button factory's template, and the developer's key.
#include <gtest/gtest.h>

#include "CheatViews.hpp"
#include "app/input/InputExtensions.hpp"
#include "debug/cheats/CheatsPanel.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace DebugTest {

using namespace Tolvar::Cheats;

// Adds one button named after itself, after waiting `frames`; throws instead when told to.
class FakeCheat final : public ICheat {
public:
    // `built` is kept by reference and written when the build runs, so it must outlive the cheat
    // and its task.
    FakeCheat(std::string name, int frames, std::vector<std::string>& built, bool fails = false)
        : _name(std::move(name)), _frames(frames), _built(built), _fails(fails) {}
    Platform::Task<void> Create(CheatPanelDrawer& drawer) override {
        co_await Platform::Frames(_frames);
        // Thrown after the wait, so the error comes up in the middle of a running build, and
        // before a button or a record is made.
        if (_fails) throw std::runtime_error("no such item");
        drawer.AddButton(_name, [] {});
        // Also records the name the layout holds at this moment, which shows that the panel set it
        // before running the cheat.
        _built.push_back(_name + " as " + drawer.Layout().CurrentCheat);
    }

private:
    std::string _name;
    int _frames;
    std::vector<std::string>& _built;
    bool _fails;
};

}  // namespace DebugTest

namespace {

using namespace Tolvar::Cheats;
using DebugTest::FakeCheat;
using DebugTest::ViewFactory;
using Ui::Cheats::CheatsPanelModel;

// Sets up a small scene, a CheatsView object with a Button widget in it, and real builders over
// ViewFactory. A test makes a model from fake cheats and initializes it with the button's entity;
// the model then builds its container beside that button. Frames pass only when the loop is run,
// so a test can stop between starting a build and finishing it.
class CheatsPanelTest : public ::testing::Test {
protected:
    CheatsPanelTest() {
        // One layout is shared by the three builders and the drawer, so they all work on the same
        // state.
        layout = std::make_shared<CheatLayoutBuilder>();
        auto icons = std::make_shared<CheatIcons>();
        drawer =
            std::make_shared<CheatPanelDrawer>(std::make_shared<CheatButtonBuilder>(factory, layout, icons),
                                               std::make_shared<CheatToggleBuilder>(factory, layout, icons), layout,
                                               std::make_shared<CheatToggleEnumBuilder>(factory, layout, icons));
        Platform::GameObject& view = scenes.CreateGameObject("CheatsView");
        view.AddComponent<Platform::Ui::RectTransform>();
        Platform::GameObject& object = scenes.CreateGameObject("Button", &view.GetTransform());
        object.AddComponent<Platform::Ui::RectTransform>();
        auto& widget = object.AddComponent<Ecs::Quendle::ArchWidget>();
        widget.SetName("Button");
        // Initialize takes an entity, not a widget, so the widget is registered in the Quendle
        // world first.
        button = Ecs::Quendle::QuendleArchetypes::CreateWidget(
            quendle.World(), Tolvar::Identifier::Path::Create("Cheats", "Cheats"), widget);
    }
    // The model is constructed directly in the caller's variable, without a move, so its address
    // is settled before a build starts.
    CheatsPanelModel Model(std::vector<std::shared_ptr<ICheat>> cheats) {
        return CheatsPanelModel(std::move(cheats), drawer);
    }
    // Runs the build to its end on the frame loop.
    void Build(CheatsPanelModel& model) {
        auto build = model.Initialize(button);
        loop.RunUntilComplete(build, 100);
    }

    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    Tolvar::Identifier::PathFactory paths;
    Ecs::Quendle::QuendleContext quendle;
    // Its initializer takes `scenes`, which therefore has to be declared above it.
    std::shared_ptr<ViewFactory> factory = std::make_shared<ViewFactory>(scenes);
    std::shared_ptr<CheatLayoutBuilder> layout;
    std::shared_ptr<CheatPanelDrawer> drawer;
    Ecs::Entity button{};
    std::vector<std::string> built;
};

TEST_F(CheatsPanelTest, TheBuildMakesEachCheatInTurnIntoAHiddenContainerBesideTheButton) {
    // Slow waits 20 frames and Fast none. Were they run side by side, Fast would be recorded
    // first.
    CheatsPanelModel model =
        Model({std::make_shared<FakeCheat>("Slow", 20, built), std::make_shared<FakeCheat>("Fast", 0, built)});
    auto build = model.Initialize(button);
    // Runs the build up to its first wait, so the checks before the loop see it half done.
    build.Start();
    EXPECT_FALSE(model.IsBuilt()) << "the container is stored only at the build's end";
    loop.RunUntilComplete(build, 100);
    EXPECT_EQ(built, (std::vector<std::string>{"Slow as DebugTest.FakeCheat", "Fast as DebugTest.FakeCheat"}))
        << "one after another, each under its own family";
    ASSERT_TRUE(model.IsBuilt());
    Platform::Ui::RectTransform& container = *model.Container();
    EXPECT_EQ(container.GetGameObject().GetName(), "CheatsContainer");
    EXPECT_EQ(container.GetTransform().GetParent()->GetGameObject().GetName(), "CheatsView");
    // From 0.6 to 1 across and 0 to 1 up: the right-hand 40 percent of the view at full height.
    EXPECT_EQ(container.GetAnchorMin(), (Platform::Vector2{0.6f, 0.0f}));
    EXPECT_EQ(container.GetAnchorMax(), (Platform::Vector2{1.0f, 1.0f}));
    EXPECT_EQ(container.GetTransform().GetChildCount(), 2);
    EXPECT_FALSE(model.IsShown());
    model.Toggle();
    EXPECT_TRUE(container.GetGameObject().IsActiveSelf());
    model.Toggle();
    EXPECT_FALSE(container.GetGameObject().IsActiveSelf());
}

TEST_F(CheatsPanelTest, AClickDuringTheBuildOpensTheContainerAtItsEnd) {
    CheatsPanelModel model = Model({std::make_shared<FakeCheat>("Slow", 20, built)});
    auto build = model.Initialize(button);
    build.Start();
    // There is no container yet. The model remembers the wish, IsShown reports it at once, and the
    // end of the build applies it.
    model.Toggle();
    EXPECT_TRUE(model.IsShown()) << "shown as soon as it exists";
    loop.RunUntilComplete(build, 100);
    EXPECT_TRUE(model.Container()->GetGameObject().IsActiveSelf());
}

TEST_F(CheatsPanelTest, AFailingCheatEndsTheBuildWithALogAndKeepsWhatWasMade) {
    // Broken fails one frame into its turn. Last comes after it and would succeed, so its absence
    // from `built` shows that the build stops at the first failure.
    CheatsPanelModel model =
        Model({std::make_shared<FakeCheat>("First", 0, built), std::make_shared<FakeCheat>("Broken", 1, built, true),
               std::make_shared<FakeCheat>("Last", 0, built)});
    Platform::TestLogSink log;
    {
        // Captures the log only for this block. The sink is declared outside, so it outlives the
        // scope and can be searched afterwards.
        Platform::ScopedLogSink scoped(log);
        Build(model);
    }
    EXPECT_EQ(built, (std::vector<std::string>{"First as DebugTest.FakeCheat"}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no such item"));
    ASSERT_TRUE(model.IsBuilt());
    EXPECT_EQ(model.Container()->GetTransform().GetChildCount(), 1);
}

TEST(CheatsHotkeyTest, TheKeyAsksForTheWindowShownClosesItWhenShownAndWaitsWhileItWaits) {
    auto input = std::make_shared<Ecs::Input::InputContext>();
    bool pressed = false;
    // Without cheats or a drawer the model is never built here; the key needs only its shown
    // state, which works without a container.
    auto model = std::make_shared<CheatsPanelModel>(std::vector<std::shared_ptr<ICheat>>{}, nullptr);
    int made = 0;
    Ui::Cheats::CheatsHotkey key(
        input, [&] { return pressed; },
        [&] {
            ++made;
            return model;
        });
    key.Tick();
    EXPECT_TRUE(key.Request().IsNull()) << "not pressed";
    EXPECT_EQ(made, 0) << "the model is not made before the key is pressed";

    pressed = true;
    key.Tick();
    const Ecs::Entity request = key.Request();
    ASSERT_FALSE(request.IsNull());
    const auto& deferred = input->World.Get<Ecs::Input::DefferedWindow>(request);
    EXPECT_EQ(deferred.Value, std::type_index(typeid(Ui::Cheats::CheatsWindow)));
    EXPECT_TRUE(model->IsShown()) << "the window opens with its cheats shown";

    // The request does not have Current yet, so the press must neither add a second request, nor
    // close this one, nor toggle the cheats back to hidden.
    key.Tick();  // still waiting for its turn
    EXPECT_EQ(key.Request(), request);
    EXPECT_FALSE(input->World.Has<Ecs::Input::Back>(request));
    EXPECT_TRUE(model->IsShown());

    // Added by hand in place of the window loop, to mark the request as the one on screen.
    input->World.Add(request, Ecs::Input::Current{});
    key.Tick();
    EXPECT_TRUE(input->World.Has<Ecs::Input::Back>(request)) << "shown: the key closes it";

    input->World.Destroy(request);  // the window loop finished the request
    // The key still holds the destroyed request and has to notice that it is gone. It then makes a
    // new one without Back, and since the cheats are already shown it must not toggle them, which
    // would open the window with them hidden.
    key.Tick();
    ASSERT_FALSE(key.Request().IsNull()) << "a new request";
    EXPECT_FALSE(input->World.Has<Ecs::Input::Back>(key.Request()));
    EXPECT_TRUE(model->IsShown()) << "still shown: a new press does not hide it";
}

}  // namespace
