/*
 * Checks the entity side of the widget UI on two levels: paths, handle tables, lookups, archetypes
 * and callbacks against a bare world, then whole windows opened through a window stack. For the
 * second level a stub factory supplies windows with ready-made panels, the stack opens them, and
 * the view model factory builds entities for the window, its arch panel and the widgets listed on
 * that panel's view. Handle tables are reached through static accessors rather than the world, so
 * tests release what they add or compare counts with a baseline.
 */
#include <gtest/gtest.h>

#include "app/ecs/SingleEntityCache.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/UiWorldFixture.hpp"

namespace Ecs::Quendle::Testing {
namespace {

using PathWorld = UiWorldFixture;

// One path value must come out however it is put together: from three names at once, from dotted
// text, or by adding one name at a time to a parent path.
TEST_F(PathWorld, PathsCreateParseContainAndShrink) {
    // Read before the test creates any path, so a name left over from an earlier test would show
    // up here.
    EXPECT_EQ(paths.List(), std::vector<std::string>{"None"});
    const Path none = Path::Create("None");
    EXPECT_EQ(none.A, 1u);
    EXPECT_EQ(none.B, 0u);
    EXPECT_EQ(Path{}.ToString(), "[Empty]");

    const Path label = Path::Create("Hud", "Message", "Label");
    EXPECT_EQ(label, Path::Parse("Hud.Message.Label"));
    EXPECT_EQ(label, Path::Create(Path::Create(Path::Create("Hud"), "Message"), "Label"));
    EXPECT_EQ(label.ToString(), "Hud.Message.Label");
    EXPECT_EQ(label.Length(), 3);

    const Path message = Path::Parse("Hud.Message");
    // The longer path contains its own prefix, not the other way round, and a path contains
    // itself. Shop.Message fails although its second name matches, because the first names already
    // differ.
    EXPECT_TRUE(label.Contains(message));
    EXPECT_FALSE(message.Contains(label));
    EXPECT_TRUE(label.Contains(label));
    EXPECT_FALSE(label.Contains(Path::Parse("Shop.Message")));
    // The argument is the number of leading names to keep, not the number to drop: 1 leaves Hud
    // and 2 leaves Hud.Message.
    EXPECT_EQ(label.Shrink(1), Path::Create("Hud"));
    EXPECT_EQ(label.Shrink(2), message);
}

// Free slots form a queue: c is removed first, so the next Add gets its slot and the one after
// gets the slot of a. A stack would hand them out the other way round. The test counts on no older
// free slots waiting when c is removed, since those would be served first.
TEST_F(PathWorld, FreedHandlesAreReusedOldestFirst) {
    auto& table = QuendleResources::Callbacks();
    const auto a = table.Add([] {});
    const auto b = table.Add([] {});
    const auto c = table.Add([] {});
    table.Remove(c);
    table.Remove(a);
    const auto inC = table.Add([] {});
    const auto inA = table.Add([] {});
    // Equal Ids do not make equal handles: c and inC share a slot number, so telling them apart
    // must rest on more than Id.
    EXPECT_EQ(inC.Id, c.Id);
    EXPECT_EQ(inA.Id, a.Id);
    // The old handles name the slots' earlier objects: they read as absent.
    EXPECT_EQ(table.TryGet(c), nullptr);
    EXPECT_EQ(table.TryGet(a), nullptr);
    // b was never removed, and the slots of a and c are in use again through inA and inC, so three
    // objects are still to be released.
    for (const auto& handle : {inA, b, inC}) table.Remove(handle);
}

// If the first miss were remembered, the lookup made after the entity exists would still give
// Null.
TEST_F(PathWorld, PathLookupMissesWithoutCachingThenFindsTheNewEntity) {
    const Path path = Path::Parse("Cache.Panel.Widget");
    EXPECT_EQ(QuendleExtensions::FindSingleEntityWithPath(world(), path), Entity::Null);
    // The same miss is an ordinary result for Find and an exception for Get.
    EXPECT_THROW(QuendleExtensions::GetSingleEntityWithPath(world(), path), EntityLookupException);

    const Entity window = QuendleArchetypes::CreateWindow(world(), "Cache");
    // Each parent path is read back from its entity, so the path grows one name at a time: Cache,
    // Cache.Panel, Cache.Panel.Widget.
    const Entity panel = QuendleArchetypes::CreatePanel(world(), world().Get<Path>(window), "Panel", nullptr);
    ArchWidget& widget = MakeWidget("Widget");
    const Entity entity = QuendleArchetypes::CreateWidget(world(), world().Get<Path>(panel), widget);
    EXPECT_EQ(QuendleExtensions::FindSingleEntityWithPath(world(), path), entity);

    // A hit is served from the cache: an entity added later with the same path is not seen.
    QuendleArchetypes::CreateWidgetAt(world(), MakeWidget("Twin"), path);
    // A new scan would meet two entities with this path and throw, so getting the first one back
    // shows that no scan ran.
    EXPECT_EQ(QuendleExtensions::GetSingleEntityWithPath(world(), path), entity);

    // Once the cached one dies, the scan finds the twin alone.
    world().Destroy(entity);
    EXPECT_NE(QuendleExtensions::GetSingleEntityWithPath(world(), path), Entity::Null);
}

// The widget names A and B play no part: CreateWidgetAt uses the full path it is given, so both
// entities land on Twins.Button.
TEST_F(PathWorld, TwoEntitiesWithOnePathFailTheLookup) {
    const Path path = Path::Parse("Twins.Button");
    QuendleArchetypes::CreateWidgetAt(world(), MakeWidget("A"), path);
    QuendleArchetypes::CreateWidgetAt(world(), MakeWidget("B"), path);
    // The text of the error is checked too, which EXPECT_THROW cannot do. FAIL covers a lookup
    // that returns one of the two, or Null, instead of throwing.
    try {
        QuendleExtensions::FindSingleEntityWithPath(world(), path);
        FAIL() << "expected a lookup error";
    } catch (const EntityLookupException& error) {
        EXPECT_STREQ(error.what(), "Found more than one (2) Entities with 'Twins.Button'!");
    }
}

// The entities are made from the top down, because a panel needs the path of its window and a
// widget that of its panel.
TEST_F(PathWorld, ArchetypesGiveEachKindItsComponents) {
    const Entity window = QuendleArchetypes::CreateWindow(world(), "Shop");
    EXPECT_EQ(world().Get<Name>(window).Value, "Shop");
    EXPECT_EQ(world().Get<Path>(window), Path::Create("Shop"));
    EXPECT_TRUE(world().Has<CompositeDisposable>(window));
    EXPECT_GT(static_cast<std::int32_t>(world().Get<InstanceId>(window)), 1000);

    Platform::GameObject& view = Platform::Ui::CreateUiObject("View", nullptr, scenes);
    auto& behaviour = view.AddComponent<ArchPanelView>();
    const Entity panel = QuendleArchetypes::CreatePanel(world(), world().Get<Path>(window), "Rows", &behaviour);
    EXPECT_EQ(world().Get<Path>(panel), Path::Parse("Shop.Rows"));
    EXPECT_EQ(QuendleResources::GetBehaviour<ArchPanelView>(panel), &behaviour);
    // Asking for a type the view does not have gives null, so a caller must test the result even
    // when the panel does have a view.
    EXPECT_EQ(QuendleResources::GetBehaviour<Platform::Ui::Label>(panel), nullptr);
    // A panel without a view still gets its handle.
    const Entity bare = QuendleArchetypes::CreatePanel(world(), world().Get<Path>(window), "Bare", nullptr);
    // Having a BehaviourHandle is therefore no proof that a view exists behind it.
    EXPECT_TRUE(world().Has<BehaviourHandle>(bare));

    ArchWidget& named = MakeWidget("Object");
    // Two different names show which goes where: the Name component keeps the object's name, while
    // the path ends in the configured one.
    named.SetName("Configured");
    const Entity widget = QuendleArchetypes::CreateWidget(world(), world().Get<Path>(panel), named);
    EXPECT_EQ(world().Get<Name>(widget).Value, "Object");
    EXPECT_EQ(world().Get<Path>(widget), Path::Parse("Shop.Rows.Configured"));
    EXPECT_EQ(world().Get<ArchWidgetComponent>(widget).Value, &named);
    EXPECT_EQ(&QuendleResources::GetWidget(widget), &named);
    // No refreshable part: no refresh handle.
    EXPECT_FALSE(world().Has<OnRefreshWidget>(widget));
}

// Quadrant and Rotation say how a pointer is drawn, not which one it is, so they stay out of both
// equality and hash. The two must leave out the same fields, since equal keys with different
// hashes would break unordered containers.
TEST_F(PathWorld, ArrowPointersIgnorePlacement) {
    ArrowPointer a{EArrowPointer::IndexName, Path::Parse("Hud.Top"), 2, "Gold", 1, 90.0f};
    ArrowPointer placedElsewhere = a;
    placedElsewhere.Quadrant = 3;
    placedElsewhere.Rotation = 0.0f;
    EXPECT_EQ(a, placedElsewhere);
    EXPECT_EQ(std::hash<ArrowPointer>{}(a), std::hash<ArrowPointer>{}(placedElsewhere));
    ArrowPointer otherName = a;
    otherName.Name = "Wood";
    EXPECT_FALSE(a == otherName);
}

TEST_F(PathWorld, SubscribedCallbacksAreOnePerEntity) {
    const Entity window = QuendleArchetypes::CreateWindow(world(), "Calls");
    int calls = 0;
    // The callback holds a reference to the local counter, so it must be unsubscribed before the
    // test returns.
    QuendleResources::Subscribe(window, [&] { ++calls; });
    // The refused second call must leave the first subscription intact: the handle invoked next
    // still raises the counter.
    EXPECT_THROW(QuendleResources::Subscribe(window, [] {}), std::logic_error);
    QuendleResources::Callbacks().Get(world().Get<ActionHandle>(window).Value)();
    EXPECT_EQ(calls, 1);
    // Takes the component off the entity as well, which is why a second call finds nothing to
    // remove and throws.
    QuendleResources::Unsubscribe(window);
    EXPECT_FALSE(world().Has<ActionHandle>(window));
    EXPECT_THROW(QuendleResources::Unsubscribe(window), std::logic_error);
}

// ShowMessage is told no target, so the entities built here supply the place for it:
// Hud.Message.Label. The text is read straight afterwards with no frame run in between, so a
// redraw put off to a later frame would fail.
TEST_F(PathWorld, ShowMessageWithTextRedrawsAtOnce) {
    const Entity window = QuendleArchetypes::CreateWindow(world(), "Hud");
    const Entity panel = QuendleArchetypes::CreatePanel(world(), world().Get<Path>(window), "Message", nullptr);
    ArchWidget& widget = LabelWidget("Label");
    QuendleArchetypes::CreateWidget(world(), world().Get<Path>(panel), widget);
    QuendleExtensions::ShowMessage(world(), std::string("Saved"));
    EXPECT_EQ(LabelOf(widget).GetText(), "Saved");
}

// --- windows built over the world

class StubLoader final : public Tolvar::Quendle::IViewLoader {
public:
    // The view is borrowed and may be null, which is how the plain panels are made.
    explicit StubLoader(Tolvar::Quendle::IPanelView* view) : _view(view) {}
    Tolvar::Quendle::IPanelView* View() const override { return _view; }
    Tolvar::Quendle::ELoaderState State() const override { return _state; }
    // Finishes without suspending, so the state is Complete as soon as the body has run. View
    // gives the same pointer before and after.
    Platform::Task<> Load(Platform::Transform&) override {
        _state = Tolvar::Quendle::ELoaderState::Complete;
        co_return;
    }
    void Rearrange(int) override {}

private:
    Tolvar::Quendle::IPanelView* _view;
    Tolvar::Quendle::ELoaderState _state = Tolvar::Quendle::ELoaderState::Undefined;
};

class RowsPanel final : public AArchPanel {
public:
    // The name given here becomes the second part of the panel's path, as in Shop.Rows.
    explicit RowsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader) : AArchPanel("Rows", std::move(loader)) {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

// A panel of the plain window library: it gets no entity.
class PlainPanel final : public Tolvar::Quendle::APanel<UiContext> {
public:
    using APanel::APanel;
    void InjectBus(Tolvar::Quendle::WindowBus&) override {}
    void Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
    void Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) override {}
};

class ShopWindow final : public ArchWindow {
public:
    // This names the panel types alone; the panel objects are put in later by the factory, in the
    // same order.
    ShopWindow() : ArchWindow(Bag::Create<RowsPanel, PlainPanel>("Shop")) {}
};

class OtherWindow final : public ArchWindow {
public:
    OtherWindow() : ArchWindow(Bag::Create<PlainPanel>("Other")) {}
};

// Makes each window once, with its panels and root, as the container-backed factory does.
class StubWindowFactory final : public Tolvar::Quendle::IWindowFactory<UiContext> {
public:
    StubWindowFactory(Platform::SceneManager& scenes, Tolvar::Quendle::IPanelView* rowsView)
        : _scenes(scenes), _rowsView(rowsView) {}
    // Keeps no record of windows made: two calls for one type would give two windows. Any type
    // other than ShopWindow yields an OtherWindow.
    std::shared_ptr<Tolvar::Quendle::AWindow<UiContext>> Create(std::type_index type) override {
        std::shared_ptr<ArchWindow> window;
        if (type == typeid(ShopWindow)) {
            window = std::make_shared<ShopWindow>();
            window->Panels().Instances() = {std::make_shared<RowsPanel>(std::make_shared<StubLoader>(_rowsView)),
                                            std::make_shared<PlainPanel>(std::make_shared<StubLoader>(nullptr))};
        } else {
            window = std::make_shared<OtherWindow>();
            window->Panels().Instances() = {std::make_shared<PlainPanel>(std::make_shared<StubLoader>(nullptr))};
        }
        window->Panels().InjectTransform(
            Platform::Ui::CreateUiObject(window->Panels().Name(), nullptr, _scenes).GetTransform());
        // The window receives its bus by reference, so the factory keeps the bus alive and has to
        // outlive the use of its windows. Holding pointers lets the vector grow without moving a
        // bus.
        _buses.push_back(std::make_shared<Tolvar::Quendle::WindowBus>());
        window->InjectBus(*_buses.back());
        return window;
    }

private:
    Platform::SceneManager& _scenes;
    Tolvar::Quendle::IPanelView* _rowsView;
    std::vector<std::shared_ptr<Tolvar::Quendle::WindowBus>> _buses;
};

class ArchWindows : public UiWorldFixture {
protected:
    // Builds the rows view before the window factory, which hands that view to the loader of each
    // RowsPanel it makes.
    ArchWindows() {
        Platform::GameObject& view = Platform::Ui::CreateUiObject("RowsView", nullptr, scenes);
        rowsView = &view.AddComponent<ArchPanelView>();
        title = &LabelWidget("Title", false, &view.GetTransform());
        ArchWidget& icon = MakeWidget("Icon", &view.GetTransform());
        icon.SetName("Title");  // a second widget keyed "Title": the later one wins in Children
        plain = &MakeWidget("Plain", &view.GetTransform());
        // The order matters: the icon follows the label, so it is the one found under their shared
        // key.
        rowsView->Widgets = {Platform::Weak<ArchWidget>::From(title), Platform::Weak<ArchWidget>::From(&icon),
                             Platform::Weak<ArchWidget>::From(plain)};
        later = &icon;
        viewModel = std::make_shared<ArchWindowViewModelFactory>(*context);
        stack = std::make_unique<ArchWindowsController>(*context, std::make_shared<StubWindowFactory>(scenes, rowsView),
                                                        std::make_shared<Tolvar::Quendle::WindowsEvents<UiContext>>(),
                                                        viewModel);
    }
    ~ArchWindows() override {
        // The stack goes first because it still uses the view model factory. Both go before the
        // base fixture is destroyed, while the world is still there. Dispose may already have been
        // called by a test, so a second call has to be harmless.
        stack.reset();
        viewModel->Dispose();
    }
    void Run(Platform::Task<> task) { loop.RunUntilComplete(task, 100); }
    // Windows, panels and widgets all carry a Path, so this counts the three kinds together.
    std::size_t Count() {
        QueryDescription q;
        q.WithAll<Path>();
        return world().CountEntities(q);
    }

    Platform::PlayerLoop loop;
    ArchPanelView* rowsView = nullptr;
    ArchWidget* title = nullptr;
    ArchWidget* later = nullptr;
    ArchWidget* plain = nullptr;
    std::shared_ptr<ArchWindowViewModelFactory> viewModel;
    std::unique_ptr<ArchWindowsController> stack;
};

TEST_F(ArchWindows, EntitiesAreBuiltOnceAndFollowTheWindowState) {
    Run(stack->Open<ShopWindow>());
    // window + the arch panel (the plain panel gets none) + three widgets
    EXPECT_EQ(Count(), 5u);
    auto shop = std::dynamic_pointer_cast<ShopWindow>(stack->Find(typeid(ShopWindow)));
    const Entity window = shop->GetEntity();
    EXPECT_EQ(world().Get<EWindowState>(window), EWindowState::Active);

    auto rows = shop->Panels().Get<RowsPanel>();
    EXPECT_EQ(rows->Path, Path::Parse("Shop.Rows"));
    ASSERT_TRUE(rows->Children.has_value());
    // Two keys for three widgets: Title and Plain. The label loses its place in Children but keeps
    // its entity, which is why the count above is still five.
    EXPECT_EQ(rows->Children->size(), 2u);
    EXPECT_EQ(world().Get<ArchWidgetComponent>(rows->Children->at("Title")).Value, later);
    EXPECT_EQ(QuendleResources::GetBehaviour<ArchPanelView>(rows->Entity), rowsView);

    Run(stack->Open<OtherWindow>());
    EXPECT_EQ(world().Get<EWindowState>(window), EWindowState::Background);
    Run(stack->Back());
    // Back has made Shop current again, so RemoveCurrent closes it, whereas the plain Open before
    // it merely sent it to the background.
    Run(stack->Open<OtherWindow>(Tolvar::Quendle::EWindowOpenMethod::RemoveCurrent));
    EXPECT_EQ(world().Get<EWindowState>(window), EWindowState::Closed);
    Run(stack->Open<ShopWindow>());
    EXPECT_EQ(Count(), 6u);  // only Other's window entity was added
    // Closing did not destroy the entities: the reopened window takes up its old one, and with it
    // the state component.
    EXPECT_EQ(shop->GetEntity(), window);
    EXPECT_EQ(world().Get<EWindowState>(window), EWindowState::Active);
}

TEST_F(ArchWindows, DisposingTheFactoryDestroysItsEntitiesAndFreesTheirHandles) {
    // Baselines are taken before the window opens, as the widgets get their handles during Open
    // and not when the fixture makes them.
    const int widgets = QuendleResources::ArchWidgets().Count();
    const int callbacks = QuendleResources::OnRefreshWidgetCallbacks().Count();
    Run(stack->Open<ShopWindow>());
    EXPECT_EQ(QuendleResources::ArchWidgets().Count(), widgets + 3);
    // One callback for three widgets: the label has a refreshable part, while the icon and the
    // plain widget get no refresh handle.
    EXPECT_EQ(QuendleResources::OnRefreshWidgetCallbacks().Count(), callbacks + 1);
    viewModel->Dispose();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(QuendleResources::ArchWidgets().Count(), widgets);
    EXPECT_EQ(QuendleResources::OnRefreshWidgetCallbacks().Count(), callbacks);
    EXPECT_EQ(QuendleExtensions::FindSingleEntityWithPath(world(), Path::Parse("Shop.Rows.Plain")), Entity::Null);
}

// The factory takes any window of the base type at compile time, so one that is not an ArchWindow
// has to be turned down at run time.
TEST_F(ArchWindows, AWindowOfAnotherKindIsRefused) {
    class Foreign final : public Tolvar::Quendle::AWindow<UiContext> {
    public:
        Foreign() : AWindow(Bag::Create<PlainPanel>("Foreign")) {}
        void SetState(EWindowState) override {}
    } foreign;
    EXPECT_THROW(viewModel->Create(foreign, foreign.Panels()), std::logic_error);
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
