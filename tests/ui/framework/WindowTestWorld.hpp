// A small world for window tests: a frame loop, a scene graph with one canvas, view documents in a temp
// folder loaded through the asset system, and a composition scope holding the window stack over a
// journal context. Windows "Hud", "A" and "B" have one panel each ("A"'s takes the open argument); every
// step they see is written to the journal as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "support/TempFolder.hpp"
#include "ui/framework/WindowRegistration.hpp"

namespace Tolvar::Quendle::Testing {

struct Journal {
    std::vector<std::string> lines;
    // Kept apart from the lines because updates come every frame and would break up the exact
    // sequences the tests compare.
    std::vector<std::string> updates;
    void Write(std::string line) { lines.push_back(std::move(line)); }
};
using Context = Journal*;
using Stack = WindowsController<Context, int>;

// The component that makes a loaded document count as a panel view. Its type name has to match the
// name it is registered under and the "type" in the view documents.
class TestPanelView : public Platform::Behaviour, public IPanelView {
public:
    std::string TypeName() const override { return "TestPanelView"; }
};

// A panel that reports every bus event, its subscriptions and its argument.
template <const char* Name>
class TestPanel : public APanel<Context> {
public:
    explicit TestPanel(std::shared_ptr<IViewLoader> loader, Journal& journal)
        : APanel(std::move(loader)), _j(journal) {}

    // Subscribes for the whole life of the panel, in contrast to Subscribe and Unsubscribe below,
    // which follow the window's focus. The callbacks hold a plain pointer to this panel, so the
    // tokens are stored in it and end together with it.
    void InjectBus(WindowBus& bus) override {
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&TestPanel::GainFocus>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnLostFocus, Callback<void()>::Bind<&TestPanel::LostFocus>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnBeforeShow, Callback<void()>::Bind<&TestPanel::BeforeShow>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnAfterShow, Callback<void()>::Bind<&TestPanel::AfterShow>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnBeforeHide, Callback<void()>::Bind<&TestPanel::BeforeHide>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowEvent::OnAfterHide, Callback<void()>::Bind<&TestPanel::AfterHide>(this)));
        _tokens.push_back(bus.Subscribe(EWindowEvent::OnUpdate, Callback<void()>::Bind<&TestPanel::Update>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowAsyncEvent::OnShow, Callback<Platform::Task<>()>::Bind<&TestPanel::Show>(this)));
        _tokens.push_back(
            bus.Subscribe(EWindowAsyncEvent::OnHide, Callback<Platform::Task<>()>::Bind<&TestPanel::Hide>(this)));
    }
    // Writes through the context it is handed and not through the panel's own journal, so a wrong
    // or missing context would show up in the tests. Compose makes both the same object.
    void Subscribe(WindowBus&, Context& context) override { context->Write(Text("Subscribe")); }
    void Unsubscribe(WindowBus&, Context& context) override { context->Write(Text("Unsubscribe")); }

protected:
    // Gives "Hud.OnShow" for the Hud panel and "OnShow"; the expected lists in the controller
    // tests are built in the same form.
    std::string Text(const char* what) const { return std::string(Name) + "." + what; }
    Journal& _j;

private:
    void GainFocus() { _j.Write(Text("OnGainFocus")); }
    void LostFocus() { _j.Write(Text("OnLostFocus")); }
    void BeforeShow() { _j.Write(Text("OnBeforeShow")); }
    void AfterShow() { _j.Write(Text("OnAfterShow")); }
    void BeforeHide() { _j.Write(Text("OnBeforeHide")); }
    void AfterHide() { _j.Write(Text("OnAfterHide")); }
    void Update() { _j.updates.push_back(Name); }
    std::vector<Platform::Subscription> _tokens;
    // Show and hide take a frame, as an animation would.
    Platform::Task<> Show() {
        // Written before the wait, so the journal records when the handler starts, not when it
        // ends.
        _j.Write(Text("OnShow"));
        co_await Platform::NextFrame();
    }
    Platform::Task<> Hide() {
        _j.Write(Text("OnHide"));
        co_await Platform::NextFrame();
    }
};

// A string literal cannot be a template argument, so the names are arrays with linkage. Being
// inline, they give the same panel and window types in every source file that includes this
// header.
inline constexpr char HudName[] = "Hud";
inline constexpr char AName[] = "A";
inline constexpr char BName[] = "B";

using HudPanel = TestPanel<HudName>;
using BPanel = TestPanel<BName>;
class APanelWithArgument : public TestPanel<AName>, public IPanelWithArgument<int> {
public:
    using TestPanel::TestPanel;
    // Text supplies the name and the number follows: an argument of 7 becomes "A.Open 7".
    void Open(const int& value) override { _j.Write(Text("Open ") + std::to_string(value)); }
};

template <const char* Name, class Panel>
class TestWindow : public AWindow<Context> {
public:
    explicit TestWindow(Journal& journal) : AWindow(PanelsBag<Context>::Create<Panel>(Name)), _j(journal) {}
    // Gives lines such as "Hud=Active" or "A=Closed", which show where the state change falls
    // among the panel events.
    void SetState(EWindowState state) override { _j.Write(std::string(Name) + "=" + ToString(state)); }

private:
    Journal& _j;
};

using HudWindow = TestWindow<HudName, HudPanel>;
using AWindowUnderTest = TestWindow<AName, APanelWithArgument>;
using BWindow = TestWindow<BName, BPanel>;

class SingleCanvas final : public ICanvasProvider {
public:
    explicit SingleCanvas(Platform::Ui::Canvas& canvas) : _canvas(&canvas) {}
    // Ignores which canvas is asked for, so the roots of all windows become siblings under one
    // canvas and their order can be compared.
    Platform::Ui::Canvas& GetCanvas(ECanvas) override { return *_canvas; }

private:
    Platform::Ui::Canvas* _canvas;
};

class ViewModelJournal final : public IWindowViewModelFactory<Context> {
public:
    explicit ViewModelJournal(Journal& journal) : _j(journal) {}
    // The line shows when, and how often, the stack asks for a window's view models: after its
    // first load and before its show.
    void Create(AWindow<Context>& window, PanelsBag<Context>& bag) override {
        _j.Write("viewmodel " + bag.Name());
        (void)window;
    }

private:
    Journal& _j;
};

class WindowTestWorld {
public:
    // The component types and view documents are put in place first, then the canvas, then the
    // asset system that is built over them. Both the asset system and the entry points must be
    // attached to the loop, as the tests advance them only by running frames.
    WindowTestWorld() {
        Platform::Ui::RegisterUiComponents(registry);
        registry.Register<TestPanelView>("TestPanelView");
        for (const char* name : {"Hud", "A", "B"}) WriteView(name);
        canvasObject = &Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvas = &canvasObject->AddComponent<Platform::Ui::Canvas>();
        assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder.Path}),
                                                                 scenes, registry);
        assets->BindToLoop(loop);
        entryPoints.Attach(loop);
    }
    ~WindowTestWorld() {
        // There may be no scope: not every test calls Compose, and some end the scope themselves.
        // It has to go before the asset system, which the container knows only through a pointer
        // that does not own it.
        if (scope) scope->Dispose();
        scope.reset();
        assets.reset();
    }

    // A view document with one TestPanelView, under the address "<window>View".
    void WriteView(const std::string& window, const std::string& text = "") {
        // For "Hud" this writes views/Hud.json, with a root named "HudView", and lists it under
        // the address "HudView".
        const std::string path = "views/" + window + ".json";
        std::filesystem::create_directories(folder.Path / "views");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is listed. A second call for the same window replaces the content,
        // which the load failure tests use to break and repair a view.
        std::ofstream(folder.Path / path)
            << (text.empty() ? R"({"format": "vv-template", "version": 1, "root": {"name": ")" + window +
                                   R"(View", "components": [{"type": "RectTransform"}, {"type": "TestPanelView"}]}})"
                             : text);
        catalog.Add(window + "View", Platform::Assets::AssetKind::Template, path);
    }

    // Registers the stack, the three windows and their panels; Hud as the start window when asked.
    void Compose(bool hudStarts = false) {
        Platform::Di::ContainerBuilder builder;
        // The world keeps ownership; the deleter does nothing so that the container cannot destroy
        // the asset system.
        builder.RegisterInstance<Platform::Assets::AssetSystem>(
            std::shared_ptr<Platform::Assets::AssetSystem>(assets.get(), [](Platform::Assets::AssetSystem*) {}));
        builder.RegisterInstance<ICanvasProvider>(std::make_shared<SingleCanvas>(*canvas));
        InstallWindowStack<Context, int>(builder, [this](Platform::Di::Resolver&) { return &journal; });
        builder.RegisterInstance<IWindowViewModelFactory<Context>>(std::make_shared<ViewModelJournal>(journal));
        // One lambda serves all three panel types, because P is deduced from the type of the
        // loader it receives.
        auto panel = [this]<class P>(std::shared_ptr<ViewLoader<P>> loader, Platform::Di::Resolver&) {
            return std::make_shared<P>(std::move(loader), journal);
        };
        RegisterPanel<Context, HudPanel>(builder, "HudView", panel);
        RegisterPanel<Context, APanelWithArgument>(builder, "AView", panel);
        RegisterPanel<Context, BPanel>(builder, "BView", panel);
        // A resolver says nothing about the window type, so an empty tag carries it. The result is
        // the creator itself, which captures the world and may run at any time while the scope
        // lives.
        auto window = [this]<class W>(std::type_identity<W>) {
            return [this](Platform::Di::Resolver&) { return std::make_shared<W>(journal); };
        };
        if (hudStarts)
            RegisterStartWindow<Context, int, HudWindow>(builder, "Hud", window(std::type_identity<HudWindow>{}));
        else
            RegisterWindow<Context, HudWindow>(builder, "Hud", window(std::type_identity<HudWindow>{}));
        RegisterWindow<Context, AWindowUnderTest>(builder, "A", window(std::type_identity<AWindowUnderTest>{}));
        RegisterWindow<Context, BWindow>(builder, "B", window(std::type_identity<BWindow>{}));
        scope = builder.Build(nullptr, &entryPoints);
        // Shares ownership, so the stack outlives the scope while this pointer is set. A test that
        // wants the stack gone has to reset this as well.
        stack = scope->Resolve<Stack>();
    }

    // Runs the operation to its end (rethrowing its failure) within a bounded number of frames.
    void Run(Platform::Task<> operation) { loop.RunUntilComplete(operation, 100); }

    template <class W>
    Platform::GameObject& RootOf() {
        // Only for a window the stack has already created by an open or a preload. It works for
        // closed windows too, since they keep their root.
        return stack->Find(std::type_index(typeid(W)))->Panels().Root()->GetGameObject();
    }

    // Members are destroyed from the bottom up, so the loop, to which the asset system and entry
    // points are attached, goes last.
    Platform::PlayerLoop loop;
    Platform::Di::EntryPointLoop entryPoints;
    TempFolder folder;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    // The canvas and its object belong to the scene graph; these are plain pointers to them.
    Platform::GameObject* canvasObject = nullptr;
    Platform::Ui::Canvas* canvas = nullptr;
    // Declared before the scope and the stack because their panels and windows refer to it until
    // they are destroyed.
    Journal journal;
    std::unique_ptr<Platform::Di::Scope> scope;
    std::shared_ptr<Stack> stack;
};

}  // namespace Tolvar::Quendle::Testing
