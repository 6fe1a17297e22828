// The tutorial's arrows over a window stack whose root window is "Hud": which pointer the overlay
// arrow stands on and where, when it hides, a list's own arrow, the joystick hint, and the screen
// rectangles and hint placement it is built on.
#include <gtest/gtest.h>

#include "app/ecs/ArchExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/TutorialArrowOverlay.hpp"

namespace {

using Ecs::Entity;
using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::ArchWindow;
using Ecs::Quendle::ArrowPointer;
using Ecs::Quendle::EArrowPointer;
using Ecs::Quendle::Path;
using Ecs::Quendle::QuendleResources;
using Ecs::Quendle::UiContext;
using Platform::Rect;
using Platform::Vector2;
using Platform::Di::ContainerBuilder;
using Tolvar::Extensions::EQuadrant;
using Ui::TutorialArrow::HintHelper;
using Ui::TutorialArrow::TutorialArrowOverlay;

// The name "Panel" given to the base is the middle part of every path built by At, Widget and
// Object, such as "Hud.Panel.Accept". Changing it here means changing it there too. The panel
// subscribes to nothing, so what the tests see comes from the overlay and not from panel logic.
class ViewPanel final : public AArchPanel {
public:
    explicit ViewPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader) : AArchPanel("Panel", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};
// The root window "Hud" over a view with buttons, and a second window to cover it.
class HudLikeWindow final : public ArchWindow {
public:
    // "Hud" is the first part of the widget paths, so the same name has to be used here, in
    // RegisterStartWindow and in the paths of the tests.
    HudLikeWindow() : ArchWindow(Bag::Create<ViewPanel>("Hud")) {}
};
// A type of its own rather than a second ViewPanel, because the container registers a panel and
// its loader by type, and the two windows load their views from different addresses.
class CoverPanel final : public AArchPanel {
public:
    explicit CoverPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : AArchPanel("Cover", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};
class CoverWindow final : public ArchWindow {
public:
    CoverWindow() : ArchWindow(Bag::Create<CoverPanel>("Cover")) {}
};
// Answers every canvas kind with the same canvas, so the windows and the overlay become siblings
// under one parent and their order can be compared. The pointer does not own the canvas, which has
// to outlive the container.
class OneCanvas final : public Tolvar::Quendle::ICanvasProvider {
public:
    explicit OneCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    Platform::Ui::Canvas& GetCanvas(Tolvar::Quendle::ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

// A list with an arrow of its own.
class ListWithArrow final : public Platform::Behaviour, public Ui::TutorialArrow::ITutorialArrowHolder {
public:
    std::string TypeName() const override { return "ListWithArrow"; }
    // Ignores the index it is asked for and hands out the same object each time, which is null
    // until a test sets Arrow.
    Platform::GameObject* TutorialArrowObject(int) override { return Arrow; }
    Platform::GameObject* Arrow = nullptr;
};

class TutorialArrowTest : public ::testing::Test {
protected:
    // Builds the UI in dependency order: component types, canvas, assets, installers, container,
    // and then a few frames to load. The asset system receives the registry, so the component
    // types are put in before the first view is loaded.
    TutorialArrowTest() {
        Platform::Ui::RegisterUiComponents(registry);
        Tolvar::Quendle::RegisterFrameworkComponents(registry);
        Ui::HudWindow::RegisterHudComponents(registry);
        canvas = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
        // The scale of 1.5 differs from 1 on purpose of the rectangle test: a width of 100 units
        // has to come out as 150 on screen, which a scale of 1 could not tell apart from no
        // scaling.
        canvas->SetScreen({1920.0f, 1080.0f}, 1.5f);
        const auto store = Platform::Files::ResourceStore::Default();
        catalog = Platform::Assets::AssetCatalog::Load(store);
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, store, scenes, registry);
        // Loading, scenes and entry points advance with the loop, so nothing moves on between two
        // RunFrames calls. The tests decide exactly how much time passes.
        assets->BindToLoop(loop);
        scenes.BindToLoop(loop);
        entryPoints.Attach(loop);
        installer.SetAddress(Ui::EUiGroup::Hud, "Window.QuestPrompt");
        // The cover window borrows the address slot of the NoAds group; the Hud installer below
        // reads it back for CoverPanel.
        installer.SetAddress(Ui::EUiGroup::NoAds, "Window.NoAds");
        installer.Set(Ui::EUiGroup::Hud, [](ContainerBuilder& b, const Ui::UiInstaller& ui) {
            Ecs::Quendle::ContainerUiExtensions::RegisterPanel<ViewPanel>(
                b, ui.Address(Ui::EUiGroup::Hud),
                [](std::shared_ptr<Tolvar::Quendle::ViewLoader<ViewPanel>> loader, Platform::Di::Resolver&) {
                    return std::make_shared<ViewPanel>(loader);
                });
            // The start window is opened without a test asking for it, whereas CoverWindow below
            // is merely registered and appears when a test calls stack->Open with its type.
            Ecs::Quendle::ContainerUiExtensions::RegisterStartWindow<HudLikeWindow>(b, "Hud");
            Ecs::Quendle::ContainerUiExtensions::RegisterPanel<CoverPanel>(
                b, ui.Address(Ui::EUiGroup::NoAds),
                [](std::shared_ptr<Tolvar::Quendle::ViewLoader<CoverPanel>> loader, Platform::Di::Resolver&) {
                    return std::make_shared<CoverPanel>(loader);
                });
            Ecs::Quendle::ContainerUiExtensions::RegisterWindow<CoverWindow>(b, "Cover");
        });
        installer.Set(Ui::EUiGroup::TutorialArrowOverlay, [](ContainerBuilder& b, const Ui::UiInstaller&) {
            Ui::TutorialArrow::RegisterTutorialArrowOverlay(b);
        });
        ContainerBuilder builder;
        builder.RegisterInstance(context);
        // The empty deleter leaves ownership with the fixture's unique_ptr. With an ordinary
        // shared_ptr the asset system would be deleted twice.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<Tolvar::Quendle::ICanvasProvider>(std::make_shared<OneCanvas>(*canvas));
        installer.Install(builder);
        scope = builder.Build(nullptr, &entryPoints);
        stack = scope->Resolve<Ecs::Quendle::ArchWindowsController>();
        overlay = scope->Resolve<TutorialArrowOverlay>();
        // Gives the root window time to load its view; the lookup of "Claim" right after needs its
        // widget to exist.
        loop.RunFrames(5);
        // The hidden button of the root view.
        Object("Claim").SetActive(false);
    }
    // The scope is disposed while the fixture still holds the stack and the overlay, and it goes
    // before the asset system, which the container refers to without owning. Left to the reverse
    // order of declaration, stack and overlay would be released first.
    ~TutorialArrowTest() override {
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
    }

    // Returns the list itself and not a copy, so a test that assigns, erases or clears changes
    // what the overlay reads at its next poll.
    static std::vector<ArrowPointer>& Pointers() { return QuendleResources::Pointers(); }
    // Builds a pointer to a widget of the root view. The rotation of 90 is fixed, and the first
    // test expects it again as the z angle of the arrow.
    static ArrowPointer At(const std::string& widget, EQuadrant quadrant = EQuadrant::Backward,
                           EArrowPointer type = EArrowPointer::Default) {
        ArrowPointer pointer;
        pointer.Type = type;
        pointer.Path = Path::Parse("Hud.Panel." + widget);
        pointer.Quadrant = static_cast<std::int32_t>(quadrant);
        pointer.Rotation = 90.0f;
        return pointer;
    }
    // Looks the entity up by path on each call, so the view has to be loaded before Widget, Object
    // or RectOf is used.
    Entity Widget(const std::string& name) {
        return Ecs::Quendle::QuendleExtensions::GetSingleEntityWithPath(context->World(),
                                                                        Path::Parse("Hud.Panel." + name));
    }
    Platform::GameObject& Object(const std::string& name) {
        return QuendleResources::GetWidget(Widget(name)).GetGameObject();
    }
    Platform::Ui::RectTransform* RectOf(const std::string& name) {
        return Object(name).GetComponent<Platform::Ui::RectTransform>();
    }
    // Until just past the first poll, three seconds after the view is there.
    void UntilFirstPoll() { loop.RunFrames(static_cast<int>(TutorialArrowOverlay::FirstPollSeconds * 60) + 2); }
    // One poll period plus a frame, so at least one poll falls within the call wherever in the
    // period it starts.
    void NextPoll() { loop.RunFrames(static_cast<int>(TutorialArrowOverlay::PollSeconds * 60) + 1); }
    Ui::TutorialArrow::ArrowBehaviour& Arrow() { return *overlay->Arrow(); }
    // Drops z so that the position can be compared directly with the Vector2 from QuadrantPoint.
    Vector2 ArrowPosition() {
        const Platform::Vector3 p = Arrow()._self.Get()->GetPosition();
        return {p.x, p.y};
    }
    // Searches below the canvas and dereferences the result, so the hint object has to exist even
    // while it is not shown; the joystick test reads it in both states.
    Ui::TutorialArrow::ArrowForMovementBehaviour& Movement() {
        return *canvas->GetGameObject().GetComponentInChildren<Ui::TutorialArrow::ArrowForMovementBehaviour>(true);
    }
    // Switches one of the two conditions of the joystick hint, by replacing the Alive component on
    // the entity at "Tutorial.Movement". The other condition is that the root window is active.
    void SetMovementAlive(bool alive) {
        const Entity hint = Ecs::Quendle::QuendleExtensions::GetSingleEntityWithPath(
            context->World(), Path::Create("Tutorial.Movement"));
        Ecs::ArchExtensions::Replace(hint, Ecs::Game::Alive{alive});
    }

    // Declared first, so it is built before the members below and destroyed after them. The paths
    // and the context rely on that span.
    Ecs::Quendle::PathFactory paths;
    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    Platform::SceneManager scenes;
    // A reference to the global registry and not one per fixture, so each test registers the UI
    // component types on the same object again.
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global();
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    Platform::Ui::Canvas* canvas = nullptr;
    std::unique_ptr<Tolvar::Identifier::LocalizationIdFactory> localization =
        std::make_unique<Tolvar::Identifier::LocalizationIdFactory>();
    std::shared_ptr<Ecs::Quendle::QuendleContext> context = std::make_shared<Ecs::Quendle::QuendleContext>();
    Ui::UiInstaller installer;
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> stack;
    std::shared_ptr<TutorialArrowOverlay> overlay;
};

TEST_F(TutorialArrowTest, TheArrowPassesAHiddenWidgetAndStaysAtItsQuadrantOfTheVisibleOne) {
    ASSERT_TRUE(overlay->IsReady());
    // "Claim" stands first but was hidden by the constructor, so the arrow has to pass over it and
    // take the second entry.
    Pointers() = {At("Claim"), At("Accept")};
    // One second, well short of the three before the first poll.
    loop.RunFrames(60);
    EXPECT_FALSE(Arrow().IsShown()) << "nothing before the first poll";
    UntilFirstPoll();
    ASSERT_TRUE(Arrow().IsShown());
    EXPECT_EQ(Arrow().Target(), RectOf("Accept"));
    const Rect button = HintHelper::GetElementRect(*RectOf("Accept"), *canvas);
    EXPECT_EQ(ArrowPosition(), HintHelper::QuadrantPoint(button, EQuadrant::Backward));
    EXPECT_FLOAT_EQ(Arrow()._self.Get()->GetLocalEulerAngles().z, 90.0f);
    // "Claim" stays first in the list through these polls, so an arrow that returned to the head
    // of the list without checking visibility would show up here.
    for (int poll = 0; poll < 4; ++poll) {
        NextPoll();
        EXPECT_EQ(Arrow().Target(), RectOf("Accept")) << "poll " << poll;
    }
}

TEST_F(TutorialArrowTest, RemovingThePointersMovesTheArrowOnAndThenHidesIt) {
    Pointers() = {At("Accept"), At("Header", EQuadrant::Left)};
    UntilFirstPoll();
    ASSERT_EQ(Arrow().Target(), RectOf("Accept"));
    // Takes away the pointer the arrow stands on, leaving "Header" as the sole candidate.
    Pointers().erase(Pointers().begin());
    // Two polls are allowed for moving to another target, while hiding after the list is cleared
    // below has to happen within one.
    NextPoll();
    NextPoll();
    EXPECT_EQ(Arrow().Target(), RectOf("Header"));
    Pointers().clear();
    NextPoll();
    EXPECT_FALSE(Arrow().IsShown());
}

TEST_F(TutorialArrowTest, AWindowOverTheHudHidesItsPointerAndTheOverlayStaysOnTop) {
    Pointers() = {At("Accept")};
    UntilFirstPoll();
    ASSERT_TRUE(Arrow().IsShown());
    // Forget drops the returned task without waiting for it; the opening is carried out by the
    // frames run next.
    stack->Open(std::type_index(typeid(CoverWindow)), Entity::Null).Forget();
    loop.RunFrames(30);
    NextPoll();
    EXPECT_FALSE(Arrow().IsShown());
    // The last child of a canvas is drawn over its siblings, so the overlay has to remain last
    // even though the cover window was added after it.
    Platform::Transform& top = canvas->GetTransform().GetChild(canvas->GetTransform().GetChildCount() - 1);
    EXPECT_EQ(top.GetGameObject().GetName(), "TutorialArrowOverlay");
    stack->Back().Forget();
    loop.RunFrames(30);
    NextPoll();
    EXPECT_TRUE(Arrow().IsShown()) << "the HUD is active again";
}

TEST_F(TutorialArrowTest, AListWithItsOwnArrowGetsItSwitchedOnInsteadOfTheOverlayArrow) {
    Platform::GameObject& list = Object("Header");
    auto& holder = list.AddComponent<ListWithArrow>();
    // The arrow is a child of the list and starts switched off, so finding it active later can
    // only be the work of the overlay.
    holder.Arrow = &Platform::Ui::CreateUiObject("OwnArrow", &list.GetTransform(), scenes);
    holder.Arrow->SetActive(false);
    // Links the holder to the entity of the widget, which is what the pointer's path resolves to;
    // the component on the game object alone does not make that link.
    QuendleResources::AddBehaviour(Widget("Header"), &holder);
    Pointers() = {At("Header", EQuadrant::Right, EArrowPointer::UpgradeElement)};
    UntilFirstPoll();
    // Active in the hierarchy also requires the parents to be active, so this checks that the
    // arrow can be seen and not merely that its own switch is on.
    EXPECT_TRUE(holder.Arrow->IsActiveInHierarchy());
    EXPECT_FALSE(Arrow().IsShown());
    Pointers().clear();
    NextPoll();
    EXPECT_FALSE(holder.Arrow->IsActiveInHierarchy());
}

TEST_F(TutorialArrowTest, TheJoystickHintShowsWhileTheHudIsActiveAndTheHintIsAlive) {
    EXPECT_FALSE(Movement().IsShown());
    SetMovementAlive(true);
    loop.RunFrames(1);
    EXPECT_TRUE(Movement().IsShown()) << "switched every frame, before the first poll too";
    // The hint is still alive here, so its disappearance one frame later is due to the covered
    // root window alone.
    stack->Open(std::type_index(typeid(CoverWindow)), Entity::Null).Forget();
    loop.RunFrames(1);
    EXPECT_FALSE(Movement().IsShown());
    stack->Back().Forget();
    loop.RunFrames(30);
    EXPECT_TRUE(Movement().IsShown());
    SetMovementAlive(false);
    loop.RunFrames(1);
    EXPECT_FALSE(Movement().IsShown());
}

TEST_F(TutorialArrowTest, AnElementsRectangleIsItsCornerOnScreenAndItsSizeScaled) {
    Platform::Ui::RectTransform& accept = *RectOf("Accept");
    // Called without a canvas, unlike in the first test, so the scale has to be found from the
    // element itself.
    const Rect rect = HintHelper::GetElementRect(accept);
    const auto corners = accept.GetWorldCorners();
    EXPECT_FLOAT_EQ(rect.x, corners[0].x);
    EXPECT_FLOAT_EQ(rect.y, corners[0].y);
    EXPECT_FLOAT_EQ(rect.width, accept.GetRect().width * 1.5f);
    // An object with no parent has no canvas above it. Its rectangle is then filled with -5000,
    // which lies far off the screen, instead of the call failing.
    Platform::GameObject& loose = Platform::Ui::CreateUiObject("Loose", nullptr, scenes);
    const Rect none = HintHelper::GetElementRect(*loose.GetComponent<Platform::Ui::RectTransform>());
    EXPECT_EQ(none.x, -5000.0f);
    EXPECT_EQ(none.height, -5000.0f);
}

TEST(HintHelperTest, QuadrantsNameTheSidesAndCornersOfTheRectangle) {
    struct Case {
        EQuadrant Quadrant;
        Vector2 Point;
    };
    // The right edge is 10 + 100 = 110, the top 20 + 40 = 60 and the centre (60, 40). Forward
    // means larger y and Backward smaller y, so Forward gives (60, 60) and LeftBackward the corner
    // (10, 20).
    const Rect r{10, 20, 100, 40};
    for (const Case c : {Case{EQuadrant::Right, {110, 40}}, Case{EQuadrant::RightForward, {110, 60}},
                         Case{EQuadrant::Forward, {60, 60}}, Case{EQuadrant::LeftForward, {10, 60}},
                         Case{EQuadrant::Left, {10, 40}}, Case{EQuadrant::LeftBackward, {10, 20}},
                         Case{EQuadrant::Backward, {60, 20}}, Case{EQuadrant::RightBackward, {110, 20}},
                         Case{EQuadrant::Center, {60, 40}}})
        EXPECT_EQ(HintHelper::QuadrantPoint(r, c.Quadrant), c.Point) << static_cast<int>(c.Quadrant);
}

TEST(HintHelperTest, AHintGoesToTheRoomierSideAndIsKeptInsideTheScreen) {
    using Axis = HintHelper::EAxis;
    // Room above: the hint sits over the content, 30 further up, the arrow at the content's top.
    auto above = HintHelper::GetHintPosition({800, 600}, {100, 100, 200, 50}, {0, 0, 120, 80}, 1.0f, Axis::Vertical);
    // The content ends at y = 150, leaving 450 above it against 100 below, so the hint goes above.
    // The arrow stands in the middle of the top edge: 100 + 200 / 2 = 200.
    EXPECT_EQ(above.ArrowPoint, Vector2(200, 150));
    // The hint is 120 wide and centred on the arrow: 200 - 60 = 140. It fits between the screen
    // edges, so Pushed stays false.
    EXPECT_EQ(above.Hint.x, 140.0f);
    EXPECT_EQ(above.Hint.y, 180.0f);
    EXPECT_FALSE(above.Pushed);
    // Near the top: below it; at the left edge it is pushed Margin in.
    auto below = HintHelper::GetHintPosition({800, 600}, {0, 500, 40, 50}, {0, 0, 120, 80}, 1.0f, Axis::Vertical);
    // The content reaches up to 550, leaving 50 above and 500 below, so the arrow moves to the
    // bottom edge.
    EXPECT_EQ(below.ArrowPoint, Vector2(20, 500));
    // Centred on x = 20 the hint would start at 20 - 60 = -40, outside the screen, so it is moved
    // to Margin and Pushed reports it.
    EXPECT_EQ(below.Hint.x, HintHelper::Margin);
    EXPECT_EQ(below.Hint.y, 500.0f - 80.0f - 30.0f);
    EXPECT_TRUE(below.Pushed);
    // Sideways at twice the scale: sizes double, positions do not.
    auto right = HintHelper::GetHintPosition({800, 600}, {100, 100, 50, 50}, {0, 0, 60, 40}, 2.0f, Axis::Horizontal);
    // The content is 50 * 2 = 100 in both directions while its corner stays at (100, 100). The
    // arrow is then at x = 200 and y = 100 + 100 / 2 = 150, with 600 free on the right against 100
    // on the left.
    EXPECT_EQ(right.Content.width, 100.0f);
    EXPECT_EQ(right.ArrowPoint, Vector2(200, 150));
    // The gap of 30 is scaled as well, so the hint starts 60 to the right of the arrow.
    EXPECT_EQ(right.Hint.x, 200.0f + 60.0f);
}

}  // namespace
