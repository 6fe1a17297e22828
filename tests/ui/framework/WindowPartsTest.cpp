/*
 * Tests the parts of the window framework one at a time: the event bus, the panels bag, the window
 * factory, the view loader and the provider of window roots. The bus tests bind the methods of a
 * small recorder and read the order of calls from its log. The factory, loader and root tests take
 * their canvas, view documents and asset system from WindowTestWorld. Asynchronous work is either
 * started by hand, to look at its state midway, or pumped by a player loop for a bounded number of
 * frames, which also rethrows a failure.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowTestWorld.hpp"
#include "foundation/database/DatabaseErrors.hpp"

namespace Tolvar::Quendle::Testing {
namespace {

using ::testing::ElementsAre;

// Asynchronous handlers that take `frames` frames and note when they start and end.
struct Handlers {
    // All three handlers append here, so the order of the entries shows how overlapping runs
    // interleave.
    std::vector<std::string> log;
    int frames = 2;
    // Read only after the wait, so a failing Show leaves "show" in the log but no "show done".
    bool failShow = false;
    Platform::Task<> Show() {
        log.push_back("show");
        co_await Platform::Frames(frames);
        if (failShow) throw std::runtime_error("show failed");
        log.push_back("show done");
    }
    Platform::Task<> Hide() {
        log.push_back("hide");
        co_await Platform::Frames(frames);
        log.push_back("hide done");
    }
    void Focus() { log.push_back("focus"); }
};
using AsyncHandler = Callback<Platform::Task<>()>;

TEST(WindowBusTest, SynchronousEventsAreMadeOnFirstSubscription) {
    // Declared before the bus and so destroyed after it: the tokens end when their bus is already
    // gone.
    std::vector<Platform::Subscription> kept;
    Handlers h;
    WindowBus bus;
    bus.Fire(EWindowEvent::OnGainFocus);
    // Firing an event nobody has subscribed to is harmless and does not create it, while
    // unsubscribing from it throws.
    EXPECT_EQ(bus.Find(EWindowEvent::OnGainFocus), nullptr);
    EXPECT_THROW(bus.Unsubscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&Handlers::Focus>(&h)),
                 Database::KeyNotFoundException);
    // The token has to be stored, since a dropped token ends its subscription at once.
    kept.push_back(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&Handlers::Focus>(&h)));
    // The second Bind makes a new callback, yet it is refused: synchronous listeners count as
    // equal when object and method are the same.
    EXPECT_THROW(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&Handlers::Focus>(&h)),
                 ListenerException);
    bus.Fire(EWindowEvent::OnGainFocus);
    bus.Fire(EWindowEvent::OnLostFocus);
    EXPECT_THAT(h.log, ElementsAre("focus"));
    bus.Dispose();
    EXPECT_NE(bus.Find(EWindowEvent::OnGainFocus), nullptr);  // kept, without listeners
    bus.Fire(EWindowEvent::OnGainFocus);
    EXPECT_THAT(h.log, ElementsAre("focus"));
}

TEST(WindowBusTest, AsynchronousHandlersOfOneEventRunTogether) {
    std::vector<Platform::Subscription> kept;
    Platform::PlayerLoop loop;
    Handlers h;
    WindowBus bus;
    // Without handlers the task has nothing to wait for and completes on Start, before any frame
    // has run.
    auto none = bus.Fire(EWindowAsyncEvent::OnShow);
    none.Start();
    EXPECT_TRUE(none.IsCompleted());
    kept.push_back(bus.Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&h)));
    kept.push_back(bus.Subscribe(EWindowAsyncEvent::OnHide, AsyncHandler::Bind<&Handlers::Hide>(&h)));
    kept.push_back(
        bus.Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&h)));  // no duplicate check
    auto show = bus.Fire(EWindowAsyncEvent::OnShow);
    const int start = loop.Time().FrameCount;
    loop.RunUntilComplete(show, 10);
    EXPECT_THAT(h.log, ElementsAre("show", "show", "show done", "show done"));
    // Each handler waits 2 frames, so a run one after the other would have taken 4. The Hide
    // handler belongs to another event and leaves no entry.
    EXPECT_EQ(loop.Time().FrameCount - start, 2);  // together, not one after the other
    // Takes away one of the two equal handlers, not both, so the next fire still logs a single
    // pair.
    bus.Unsubscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&h));
    h.log.clear();
    auto again = bus.Fire(EWindowAsyncEvent::OnShow);
    loop.RunUntilComplete(again, 10);
    EXPECT_THAT(h.log, ElementsAre("show", "show done"));
}

TEST(WindowBusTest, FailingHandlerFailsTheFireAfterTheOthersFinished) {
    std::vector<Platform::Subscription> kept;
    Platform::PlayerLoop loop;
    Handlers failing;
    failing.failShow = true;
    Handlers slow;
    // The failing handler throws after 2 frames, this one needs 4. The fire holds the exception
    // back until both have ended, which is why "show done" is already in the slow log when the
    // error arrives.
    slow.frames = 4;
    WindowBus bus;
    kept.push_back(bus.Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&failing)));
    kept.push_back(bus.Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&slow)));
    auto show = bus.Fire(EWindowAsyncEvent::OnShow);
    EXPECT_THROW(loop.RunUntilComplete(show, 10), std::runtime_error);
    EXPECT_THAT(slow.log, ElementsAre("show", "show done"));
}

TEST(WindowBusTest, TokensEndListenersAndHandlersAndOutliveTheBus) {
    Handlers h;
    Platform::PlayerLoop loop;
    // Declared outside the block so that a token can be looked at after its bus has been
    // destroyed.
    Platform::Subscription focus, show;
    {
        auto bus = std::make_shared<WindowBus>();
        focus = bus->Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&Handlers::Focus>(&h));
        show = bus->Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&h));
        Platform::Subscription hide =
            bus->Subscribe(EWindowAsyncEvent::OnHide, AsyncHandler::Bind<&Handlers::Hide>(&h));
        focus.Reset();
        show.Reset();
        bus->Fire(EWindowEvent::OnGainFocus);
        // Resetting the last token leaves the event in place with no listeners, so Find does not
        // return null here.
        EXPECT_EQ(bus->Find(EWindowEvent::OnGainFocus)->ListenerCount(), 0u);
        Platform::Task<> fire = bus->Fire(EWindowAsyncEvent::OnShow);
        fire.Start();
        EXPECT_TRUE(fire.IsCompleted()) << "no handler left to wait for";
        EXPECT_TRUE(h.log.empty());
        // A token that was reset can take a new subscription.
        show = bus->Subscribe(EWindowAsyncEvent::OnShow, AsyncHandler::Bind<&Handlers::Show>(&h));
        // `hide` ends here, with the bus still alive; `show` outlives it.
    }
    // The end of the bus turns the token inactive, and the reset that follows must neither fail
    // nor reach into the dead bus.
    EXPECT_FALSE(show.Active());
    show.Reset();
    EXPECT_TRUE(h.log.empty());
}

// A loader that only notes its rearranging.
class NotingLoader final : public IViewLoader {
public:
    // Keeps a reference, so the vector must outlive the loader. Several loaders may share one
    // vector to record the order of their calls.
    explicit NotingLoader(std::vector<int>& calls) : _calls(calls) {}
    IPanelView* View() const override { return nullptr; }
    ELoaderState State() const override { return ELoaderState::Complete; }
    Platform::Task<> Load(Platform::Transform&) override { return Platform::CompletedTask(); }
    void Rearrange(int index) override { _calls.push_back(index); }

private:
    std::vector<int>& _calls;
};
struct PlainPanel : APanel<Context> {
    using APanel::APanel;
    void InjectBus(WindowBus&) override {}
    void Subscribe(WindowBus&, Context&) override {}
    void Unsubscribe(WindowBus&, Context&) override {}
};
// Adds nothing but a type of its own, because the bag tells its slots apart by type.
struct OtherPanel : PlainPanel {
    using PlainPanel::PlainPanel;
};
struct ArgumentPanel : PlainPanel, IPanelWithArgument<int> {
    using PlainPanel::PlainPanel;
    void Open(const int&) override {}
};

TEST(PanelsBagTest, KnowsItsArgumentReceiversAndStacksViewsInBagOrder) {
    // Create takes types only. The bag can name its argument receivers before it holds any
    // instance, which the two checks below rely on.
    auto bag = PanelsBag<Context>::Create<PlainPanel, ArgumentPanel, OtherPanel>("Shop");
    EXPECT_TRUE(bag.HasArgumentRecivers());
    EXPECT_FALSE(PanelsBag<Context>::Create<PlainPanel>("Hud").HasArgumentRecivers());
    // No canvas was given to Create, so this is the default.
    EXPECT_EQ(bag.Canvas(), ECanvas::Game);
    std::vector<int> calls;
    for (int i = 0; i < 3; ++i)
        bag.Instances().push_back(std::make_shared<PlainPanel>(std::make_shared<NotingLoader>(calls)));
    bag.Rearrange();
    // All three loaders write into one vector, so this fixes the indices handed out and their
    // order: with three panels, 2 first and 0 last.
    EXPECT_THAT(calls, ElementsAre(2, 1, 0));
    // Get looks up the slot by the types given to Create and then casts what is in it. A listed
    // type with another object in its slot gives null, while a type that was never listed throws.
    EXPECT_EQ(bag.Get<ArgumentPanel>(), nullptr);  // its slot holds a PlainPanel here
    EXPECT_THROW(bag.Get<Handlers>(), Extensions::ArgumentOutOfRangeException);
}

TEST(WindowFactoryTest, MakesEachWindowWithItsBusRootAndPanels) {
    WindowTestWorld w;
    // Builds the scope, so it has to come before anything is resolved from it.
    w.Compose();
    auto factory = w.scope->Resolve<IWindowFactory<Context>>();
    auto window = factory->Create<AWindowUnderTest>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasBus());
    ASSERT_NE(window->Panels().Root(), nullptr);
    EXPECT_EQ(window->Panels().Root()->GetGameObject().GetName(), "A");
    EXPECT_EQ(window->Panels().Root()->GetParent(), &w.canvas->GetTransform());
    ASSERT_EQ(window->Panels().Instances().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<APanelWithArgument>(window->Panels().Instances()[0]), nullptr);
    // Creating a window wires up its root, bus and panels but loads no view yet.
    EXPECT_EQ(window->Panels().Instances()[0]->ViewLoader().State(), ELoaderState::Undefined);
    // The panel listens on the window's own bus.
    EXPECT_NE(window->Bus().Find(EWindowEvent::OnUpdate), nullptr);

    auto hud = factory->Create<HudWindow>();
    // The list of buses and Dispose are checked on the concrete factory, hence the cast down from
    // the interface.
    auto& concrete = static_cast<WindowFactory<Context>&>(*factory);
    ASSERT_EQ(concrete.Buses().size(), 2u);
    // Buses are listed in the order their windows were made.
    EXPECT_EQ(concrete.Buses()[0].get(), &window->Bus());
    concrete.Dispose();
    EXPECT_TRUE(concrete.Buses().empty());
    // Dispose empties the factory's list and strips the listeners, but both windows can still
    // reach their buses, and the event objects stay.
    EXPECT_EQ(window->Bus().Find(EWindowEvent::OnUpdate)->ListenerCount(), 0u);  // disposed, still alive
    EXPECT_EQ(hud->Bus().Find(EWindowEvent::OnUpdate)->ListenerCount(), 0u);
}

struct UnlistedWindow : AWindow<Context> {
    UnlistedWindow() : AWindow(PanelsBag<Context>::Create<PlainPanel>("Unlisted")) {}
    void SetState(EWindowState) override {}
};
// A second type with the same content, so that one can be registered as a window and the other
// only as itself.
struct PlainPanelWindow : UnlistedWindow {};

TEST(WindowFactoryTest, RefusesObjectsOfTheWrongKind) {
    WindowTestWorld w;
    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance<ICanvasProvider>(std::make_shared<SingleCanvas>(*w.canvas));
    // The scope is put together by hand instead of with Compose, to leave gaps in it. The context
    // may be null because no window is opened and so no panel is handed it.
    InstallWindowStack<Context, int>(builder, [](Platform::Di::Resolver&) { return nullptr; });
    // A panel registered only as itself, and a window registered only as itself.
    std::vector<int> calls;
    builder.Register<PlainPanel>(
        [&](Platform::Di::Resolver&) { return std::make_shared<PlainPanel>(std::make_shared<NotingLoader>(calls)); });
    builder.Register<UnlistedWindow>().AsSelf();
    builder.Register<PlainPanelWindow>().AsSelfAnd<AWindow<Context>>();
    builder.Register<HudWindow>([&](Platform::Di::Resolver&) { return std::make_shared<HudWindow>(w.journal); })
        .AsSelfAnd<AWindow<Context>>();
    auto scope = builder.Build(nullptr, &w.entryPoints);
    auto factory = scope->Resolve<IWindowFactory<Context>>();
    // Four gaps, each met at another point: a window that is not registered as AWindow gives a
    // null reference, a panel that is not registered as a panel gives a failed cast, and an
    // unregistered window or panel type fails in the resolver.
    EXPECT_THROW(factory->Create(std::type_index(typeid(UnlistedWindow))), Extensions::NullReferenceException);
    EXPECT_THROW(factory->Create(std::type_index(typeid(PlainPanelWindow))), InvalidCastException);
    EXPECT_THROW(factory->Create(std::type_index(typeid(BWindow))), Platform::Di::ResolveException);
    // Its panel type has no registration at all.
    EXPECT_THROW(factory->Create(std::type_index(typeid(HudWindow))), Platform::Di::ResolveException);
    scope->Dispose();
}

TEST(ViewLoaderTest, LoadsOnceAndReleasesOnDispose) {
    WindowTestWorld w;
    ViewLoader<PlainPanel> loader(*w.assets, "AView");
    loader.Dispose();  // never loaded: nothing happens
    // There is no instance to move before a load, and this is reported by an exception rather than
    // ignored.
    EXPECT_THROW(loader.Rearrange(0), Extensions::NullReferenceException);
    auto load = loader.Load(w.canvas->GetTransform());
    load.Start();
    // The state changes as soon as the task starts, before a frame has run. That is how the second
    // load below knows there is nothing for it to do.
    EXPECT_EQ(loader.State(), ELoaderState::Loading);
    auto meanwhile = loader.Load(w.canvas->GetTransform());
    meanwhile.Start();
    EXPECT_TRUE(meanwhile.IsCompleted());  // a second load does not wait for the first
    w.loop.RunUntilComplete(load, 10);
    ASSERT_EQ(loader.State(), ELoaderState::Complete);
    ASSERT_NE(loader.View(), nullptr);
    // A weak handle does not keep the object alive, so it can show after Dispose that the instance
    // was really destroyed.
    Platform::Weak<Platform::GameObject> instance = Platform::Weak<Platform::GameObject>::From(loader.Instance());
    EXPECT_EQ(instance->GetTransform().GetParent(), &w.canvas->GetTransform());
    loader.Dispose();
    EXPECT_EQ(loader.View(), nullptr);
    // The state stays Complete although the view is gone. The later Load therefore returns at once
    // and brings nothing back: a disposed loader is not used again.
    EXPECT_EQ(loader.State(), ELoaderState::Complete);
    EXPECT_FALSE(instance);
    EXPECT_EQ(w.assets->GetLiveHandleCount(), 0);
    auto later = loader.Load(w.canvas->GetTransform());
    later.Start();
    EXPECT_TRUE(later.IsCompleted());
    EXPECT_EQ(loader.Instance(), nullptr);
}

TEST(ViewLoaderTest, ViewWithoutPanelViewCompletesEmpty) {
    WindowTestWorld w;
    // A document whose root has no components, so the loaded object offers no panel view.
    w.WriteView("Plain", R"({"format": "vv-template", "version": 1, "root": {"name": "Plain"}})");
    w.assets = std::make_unique<Platform::Assets::AssetSystem>(
        w.catalog, Platform::Files::ResourceStore({w.folder.Path}), w.scenes, w.registry);
    // The new asset system replaces the one the world made and needs its own binding to the loop,
    // as in the world's constructor.
    w.assets->BindToLoop(w.loop);
    ViewLoader<PlainPanel> loader(*w.assets, "PlainView");
    auto load = loader.Load(w.canvas->GetTransform());
    w.loop.RunUntilComplete(load, 10);
    // A view without a panel view is no error: the loader completes and keeps the instance, only
    // View stays null.
    EXPECT_EQ(loader.State(), ELoaderState::Complete);
    EXPECT_EQ(loader.View(), nullptr);
    EXPECT_NE(loader.Instance(), nullptr);
}

TEST(WindowTransformProviderTest, OneRootPerNameCoveringItsCanvas) {
    WindowTestWorld w;
    auto& other = Platform::Ui::CreateUiObject("Other", nullptr, w.scenes).AddComponent<Platform::Ui::Canvas>();
    struct TwoCanvases : ICanvasProvider {
        Platform::Ui::Canvas* game;
        Platform::Ui::Canvas* splash;
        // Whatever is not the game canvas maps to the splash one, so the two requests below can be
        // told apart by their parent.
        Platform::Ui::Canvas& GetCanvas(ECanvas c) override { return c == ECanvas::Game ? *game : *splash; }
    };
    auto canvases = std::make_shared<TwoCanvases>();
    canvases->game = w.canvas;
    canvases->splash = &other;
    WindowTransformProvider provider(canvases);
    Platform::Transform& hud = provider.Get("Hud", ECanvas::Game);
    // The name alone is the key. Asking for "Hud" on another canvas returns the first root, which
    // stays under the game canvas.
    EXPECT_EQ(&provider.Get("Hud", ECanvas::Splash), &hud);
    EXPECT_EQ(hud.GetParent(), &w.canvas->GetTransform());
    EXPECT_EQ(provider.Get("Splash", ECanvas::Splash).GetParent(), &other.GetTransform());
    auto* rect = hud.GetGameObject().GetComponent<Platform::Ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors from (0, 0) to (1, 1) with no size delta stretch the root over its parent, so its
    // size equals that of the canvas and follows it.
    EXPECT_EQ(rect->GetAnchorMin(), Platform::Vector2(0, 0));
    EXPECT_EQ(rect->GetAnchorMax(), Platform::Vector2(1, 1));
    EXPECT_EQ(rect->GetSizeDelta(), Platform::Vector2(0, 0));
    EXPECT_EQ(rect->GetSize(), w.canvas->GetRectTransform().GetSize());
}

}  // namespace
}  // namespace Tolvar::Quendle::Testing
