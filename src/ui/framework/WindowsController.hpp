// The window stack: the one road by which windows are opened, sent to the background, closed, brought
// back and preloaded.
//
// One instance per window type, made on first request through the factory and cached. `Open`, `Back`,
// `Root` and `Preload` run one at a time: each waits for the gate (testing it every 2 frames, waiters are
// not queued: whichever resumes first after a release takes it), holds it while it runs and releases it
// on every exit, also when it fails. Event order per operation:
//   Open    top with Default: OnLostFocus, unsubscribe, Background; RemoveCurrent: hide the top;
//           ClearStack: hide every window. Then push, load views on first use (OnShowProgressBar, loads,
//           OnHideProgressBar, rearrange, view-model step), hand the argument to the panels that take
//           it, show (OnBeforeShow, activate, OnShow awaited, subscribe, Active, OnWindowChanged,
//           OnAfterShow), release the gate and start the window's per-frame loop.
//   Back    hide the top (OnBeforeHide, loop off, Closed, unsubscribe, OnHide awaited, OnAfterHide,
//           deactivate); the new top: subscribe, Active, OnWindowChanged with the closed window,
//           OnGainFocus.
//   Close   a window of that type on top: as Back; lower in the stack: OnBeforeHide, loop off, OnHide
//           awaited, OnAfterHide, deactivate, Closed, OnWindowChanged with it; the top keeps its focus.
//           Not in the stack, or the root: nothing.
//   Root    hide every window above the root (only the first popped is unsubscribed and Closed; the
//           others end Background); the root: subscribe, Active, OnWindowChanged, OnGainFocus.
//   Preload load views on first use as above, then deactivate the window's root.
// Opening the window already on top does nothing (its argument is dropped). A window already lower in
// the stack is moved to the top instead of standing in it twice, and keeps its one per-frame loop. A
// failed view load takes the window off the stack again, hides its root and gives the window below
// back its focus; the next open loads what is still missing. Back and Root with fewer than two windows
// do nothing, also when the count dropped while they waited for the gate.
// Every window shown by an open and not hidden since fires OnUpdate once per frame, background windows
// included. Main thread only; the operations interleave only at their awaits.
#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/database/APooledList.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/core/Log.hpp"
#include "ui/framework/WindowFactory.hpp"

namespace Tolvar::Quendle {

enum class EWindowOpenMethod : std::int32_t { Default = 0, RemoveCurrent = 1, ClearStack = 2 };

template <class TContext, class TArgument>
class WindowsController {
public:
    using Window = AWindow<TContext>;
    using WindowPtr = std::shared_ptr<Window>;

    WindowsController(TContext context, std::shared_ptr<IWindowFactory<TContext>> factory,
                      std::shared_ptr<WindowsEvents<TContext>> events,
                      std::shared_ptr<IWindowViewModelFactory<TContext>> viewModel)
        : _gate(std::make_shared<Gate>()),
          _factory(std::move(factory)),
          _events(std::move(events)),
          _viewModel(std::move(viewModel)),
          _context(std::move(context)) {}
    // Ends the per-frame loops and the waits for the gate.
    ~WindowsController() { _alive.Cancel(); }
    // Ends the loops and lets go of every window made: window models hold the controller that holds
    // their windows, so the scope's end has to break that ring.
    void ReleaseWindows() {
        _alive.Cancel();
        _stack.clear();
        _existsWindows.clear();
    }
    WindowsController(const WindowsController&) = delete;
    WindowsController& operator=(const WindowsController&) = delete;

    Platform::Task<> Open(std::type_index windowType, TArgument argument = TArgument{},
                          EWindowOpenMethod openType = EWindowOpenMethod::Default) {
        return OpenWindow(windowType, std::move(argument), openType);
    }
    template <class T>
    Platform::Task<> Open(EWindowOpenMethod openType = EWindowOpenMethod::Default, TArgument argument = TArgument{}) {
        return OpenWindow(std::type_index(typeid(T)), std::move(argument), openType);
    }
    Platform::Task<> Back();
    // For a window that ends itself: Back would close whatever stands above it by then.
    Platform::Task<> Close(std::type_index windowType);
    template <class T>
    Platform::Task<> Close() {
        return Close(std::type_index(typeid(T)));
    }
    Platform::Task<> Root();
    Platform::Task<> Preload(std::type_index windowType);
    template <class T>
    Platform::Task<> Preload() {
        return Preload(std::type_index(typeid(T)));
    }

    // The open windows, bottom (the root) first.
    const std::vector<WindowPtr>& Stack() const { return _stack; }
    // The window of that type if it was requested before, else nullptr.
    WindowPtr Find(std::type_index windowType) const {
        auto it = _existsWindows.find(windowType);
        return it != _existsWindows.end() ? it->second->window : nullptr;
    }
    bool IsOpenInProgress() const { return _gate->taken; }
    WindowsEvents<TContext>& Events() { return *_events; }

private:
    struct Gate {
        bool taken = false;
    };
    // Releases the gate when the operation that took it ends, however it ends.
    class GateHold {
    public:
        explicit GateHold(std::shared_ptr<Gate> gate) : _gate(std::move(gate)) {}
        GateHold(const GateHold&) = delete;
        GateHold& operator=(const GateHold&) = delete;
        ~GateHold() { Release(); }
        void Release() {
            if (_gate) _gate->taken = false;
            _gate.reset();
        }

    private:
        std::shared_ptr<Gate> _gate;
    };
    struct Entry {
        WindowPtr window;
        EWindowState state = EWindowState::Closed;
        bool loopRunning = false;
    };
    using TaskList = Database::APooledList<Platform::Task<>>;
    struct ReturnToPool {
        TaskList& list;
        ~ReturnToPool() { list.Dispose(); }
    };

    // False when the controller went away while waiting.
    Platform::Task<bool> WaitForGate() {
        std::shared_ptr<Gate> gate = _gate;
        Platform::CancellationToken token = _alive.Token();
        while (gate->taken) {
            const bool waited = co_await Platform::Frames(2, token);
            if (!waited) co_return false;
        }
        gate->taken = true;
        co_return true;
    }

    std::shared_ptr<Entry> GetWindow(std::type_index type) {
        auto it = _existsWindows.find(type);
        if (it != _existsWindows.end()) return it->second;
        auto entry = std::make_shared<Entry>();
        entry->window = _factory->Create(type);
        _existsWindows.emplace(type, entry);
        return entry;
    }
    std::shared_ptr<Entry> EntryOf(const WindowPtr& window) {
        for (auto& [type, entry] : _existsWindows)
            if (entry->window == window) return entry;
        throw std::logic_error("The window does not belong to this stack.");
    }
    void SetState(Entry& entry, EWindowState state) {
        entry.state = state;
        entry.window->SetState(state);
    }

    Platform::Task<> OpenWindow(std::type_index type, TArgument argument, EWindowOpenMethod openType);
    // Back's work, with the gate held and at least two windows open.
    Platform::Task<> PopTop();
    Platform::Task<> TryLoadViews(Window& window);
    Platform::Task<> ShowWindow(std::shared_ptr<Entry> entry);
    Platform::Task<> HideWindow(std::shared_ptr<Entry> entry, bool unsubscribe = true);
    Platform::Task<> ClearStack();
    void PassArgumentToPanels(PanelsBag<TContext>& bag, const TArgument& argument);
    void UndoFailedOpen(Entry& entry);
    void StartUpdateLoop(const std::shared_ptr<Entry>& entry);
    static Platform::Task<> UpdateLoop(std::shared_ptr<Entry> entry, Platform::CancellationToken token);
    static Platform::Task<std::exception_ptr> AwaitAll(std::vector<Platform::Task<>>& tasks);

    std::unordered_map<std::type_index, std::shared_ptr<Entry>> _existsWindows;
    std::vector<WindowPtr> _stack;
    std::shared_ptr<Gate> _gate;
    std::shared_ptr<IWindowFactory<TContext>> _factory;
    std::shared_ptr<WindowsEvents<TContext>> _events;
    std::shared_ptr<IWindowViewModelFactory<TContext>> _viewModel;
    TContext _context;
    Platform::CancellationSource _alive;
};

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::OpenWindow(std::type_index type, TArgument argument,
                                                                    EWindowOpenMethod openType) {
    // Every await may come back to a stack that was destroyed meanwhile (its scope ended): then the
    // operation stops without touching it.
    const Platform::CancellationToken alive = _alive.Token();
    const bool gated = co_await WaitForGate();
    if (!gated) co_return;
    GateHold hold(_gate);
    std::shared_ptr<Entry> entry = GetWindow(type);
    WindowPtr window = entry->window;
    if (!_stack.empty()) {
        WindowPtr current = _stack.back();
        if (current == window) co_return;
        std::shared_ptr<Entry> top = EntryOf(current);
        switch (openType) {
            case EWindowOpenMethod::Default:
                current->Bus().Fire(EWindowEvent::OnLostFocus);
                current->Unsubscribe(_context);
                SetState(*top, EWindowState::Background);
                break;
            case EWindowOpenMethod::RemoveCurrent: {
                _stack.pop_back();
                Platform::Task<> hiding = HideWindow(top);
                co_await hiding;
                break;
            }
            case EWindowOpenMethod::ClearStack: {
                Platform::Task<> clearing = ClearStack();
                co_await clearing;
                break;
            }
            default:
                throw Extensions::ArgumentOutOfRangeException("openType",
                                                              std::to_string(static_cast<std::int32_t>(openType)));
        }
        if (alive.IsCancellationRequested()) co_return;
    }
    // A window lower in the stack moves up rather than standing in it twice.
    std::erase(_stack, window);
    _stack.push_back(window);
    std::exception_ptr failure;
    try {
        Platform::Task<> loading = TryLoadViews(*window);
        co_await loading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.IsCancellationRequested()) co_return;
    if (failure) {
        UndoFailedOpen(*entry);
        std::rethrow_exception(failure);
    }
    if (window->Panels().HasArgumentRecivers()) PassArgumentToPanels(window->Panels(), argument);
    Platform::Task<> showing = ShowWindow(entry);
    co_await showing;
    if (alive.IsCancellationRequested()) co_return;
    hold.Release();
    StartUpdateLoop(entry);
}

template <class TContext, class TArgument>
void WindowsController<TContext, TArgument>::UndoFailedOpen(Entry& entry) {
    if (!_stack.empty() && _stack.back() == entry.window) _stack.pop_back();
    if (Platform::Transform* root = entry.window->Panels().Root()) root->GetGameObject().SetActive(false);
    if (_stack.empty()) return;
    std::shared_ptr<Entry> below = EntryOf(_stack.back());
    if (below->state == EWindowState::Active) return;
    below->window->Subscribe(_context);
    SetState(*below, EWindowState::Active);
    below->window->Bus().Fire(EWindowEvent::OnGainFocus);
}

template <class TContext, class TArgument>
void WindowsController<TContext, TArgument>::PassArgumentToPanels(PanelsBag<TContext>& bag, const TArgument& argument) {
    for (auto& panel : bag.Instances())
        if (auto* receiver = dynamic_cast<IPanelWithArgument<TArgument>*>(panel.get())) receiver->Open(argument);
}

template <class TContext, class TArgument>
Platform::Task<std::exception_ptr> WindowsController<TContext, TArgument>::AwaitAll(
    std::vector<Platform::Task<>>& tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    co_return first;
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::TryLoadViews(Window& window) {
    const Platform::CancellationToken alive = _alive.Token();
    TaskList& pooled = TaskList::Spawn();
    ReturnToPool giveBack{pooled};
    window.Panels().GetViewTask(pooled.List());
    if (pooled.List().empty()) co_return;
    _events->OnShowProgressBar.Fire();
    Platform::Task<std::exception_ptr> loads = AwaitAll(pooled.List());
    std::exception_ptr failure = co_await loads;
    if (alive.IsCancellationRequested()) co_return;
    // The bar goes away also when a load failed, or it would stay on screen.
    _events->OnHideProgressBar.Fire();
    if (failure) std::rethrow_exception(failure);
    window.Panels().Rearrange();
    _viewModel->Create(window, window.Panels());
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::ShowWindow(std::shared_ptr<Entry> entry) {
    const Platform::CancellationToken alive = _alive.Token();
    Window& window = *entry->window;
    window.Bus().Fire(EWindowEvent::OnBeforeShow);
    window.Panels().Activate();
    Platform::Task<> shown = window.Bus().Fire(EWindowAsyncEvent::OnShow);
    co_await shown;
    if (alive.IsCancellationRequested()) co_return;
    window.Subscribe(_context);
    SetState(*entry, EWindowState::Active);
    _events->OnWindowChanged.Fire(&window);
    window.Bus().Fire(EWindowEvent::OnAfterShow);
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::HideWindow(std::shared_ptr<Entry> entry, bool unsubscribe) {
    const Platform::CancellationToken alive = _alive.Token();
    Window& window = *entry->window;
    window.Bus().Fire(EWindowEvent::OnBeforeHide);
    window.IsUpdate = false;
    if (unsubscribe) {
        SetState(*entry, EWindowState::Closed);
        window.Unsubscribe(_context);
    } else {
        SetState(*entry, EWindowState::Background);
    }
    Platform::Task<> hidden = window.Bus().Fire(EWindowAsyncEvent::OnHide);
    co_await hidden;
    if (alive.IsCancellationRequested()) co_return;
    window.Bus().Fire(EWindowEvent::OnAfterHide);
    window.Panels().Deactivate();
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::ClearStack() {
    const Platform::CancellationToken alive = _alive.Token();
    while (!_stack.empty()) {
        WindowPtr top = _stack.back();
        _stack.pop_back();
        Platform::Task<> hiding = HideWindow(EntryOf(top));
        co_await hiding;
        if (alive.IsCancellationRequested()) co_return;
    }
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::Back() {
    if (_stack.size() <= 1) co_return;
    const bool gated = co_await WaitForGate();
    if (!gated) co_return;
    GateHold hold(_gate);
    // Requests queued behind a long open may have emptied the stack meanwhile.
    if (_stack.size() <= 1) co_return;
    Platform::Task<> popping = PopTop();
    co_await popping;
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::Close(std::type_index windowType) {
    const Platform::CancellationToken alive = _alive.Token();
    const bool gated = co_await WaitForGate();
    if (!gated) co_return;
    GateHold hold(_gate);
    auto made = _existsWindows.find(windowType);
    if (made == _existsWindows.end()) co_return;
    const std::shared_ptr<Entry> entry = made->second;
    auto at = std::find(_stack.begin(), _stack.end(), entry->window);
    if (at == _stack.end() || at == _stack.begin()) co_return;
    if (std::next(at) == _stack.end()) {
        Platform::Task<> popping = PopTop();
        co_await popping;
        co_return;
    }
    _stack.erase(at);
    // It was unsubscribed when it lost the focus.
    Platform::Task<> hiding = HideWindow(entry, false);
    co_await hiding;
    if (alive.IsCancellationRequested()) co_return;
    SetState(*entry, EWindowState::Closed);
    _events->OnWindowChanged.Fire(entry->window.get());
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::PopTop() {
    const Platform::CancellationToken alive = _alive.Token();
    WindowPtr closed = _stack.back();
    _stack.pop_back();
    Platform::Task<> hiding = HideWindow(EntryOf(closed));
    co_await hiding;
    if (alive.IsCancellationRequested()) co_return;
    std::shared_ptr<Entry> top = EntryOf(_stack.back());
    top->window->Subscribe(_context);
    SetState(*top, EWindowState::Active);
    // Listeners (the save hook) hear the window that was closed, not the one revealed.
    _events->OnWindowChanged.Fire(closed.get());
    top->window->Bus().Fire(EWindowEvent::OnGainFocus);
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::Root() {
    if (_stack.size() <= 1) co_return;
    const Platform::CancellationToken alive = _alive.Token();
    const bool gated = co_await WaitForGate();
    if (!gated) co_return;
    GateHold hold(_gate);
    if (_stack.size() <= 1) co_return;
    bool first = true;
    while (_stack.size() > 1) {
        WindowPtr top = _stack.back();
        _stack.pop_back();
        // Only the former top was subscribed; the ones below were unsubscribed when they lost focus.
        Platform::Task<> hiding = HideWindow(EntryOf(top), first);
        co_await hiding;
        if (alive.IsCancellationRequested()) co_return;
        first = false;
    }
    std::shared_ptr<Entry> root = EntryOf(_stack.back());
    root->window->Subscribe(_context);
    SetState(*root, EWindowState::Active);
    _events->OnWindowChanged.Fire(root->window.get());
    root->window->Bus().Fire(EWindowEvent::OnGainFocus);
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::Preload(std::type_index windowType) {
    const Platform::CancellationToken alive = _alive.Token();
    const bool gated = co_await WaitForGate();
    if (!gated) co_return;
    GateHold hold(_gate);
    std::shared_ptr<Entry> entry = GetWindow(windowType);
    Platform::Task<> loading = TryLoadViews(*entry->window);
    co_await loading;
    if (alive.IsCancellationRequested()) co_return;
    // A preloaded window stays hidden until it is shown, even one on screen: the prewarm step of a scene
    // load counts on its views not showing.
    entry->window->Panels().Deactivate();
}

template <class TContext, class TArgument>
void WindowsController<TContext, TArgument>::StartUpdateLoop(const std::shared_ptr<Entry>& entry) {
    entry->window->IsUpdate = true;
    // A window shown again before its loop noticed the hide keeps that loop: one OnUpdate per frame.
    if (entry->loopRunning) return;
    UpdateLoop(entry, _alive.Token()).Forget();
}

template <class TContext, class TArgument>
Platform::Task<> WindowsController<TContext, TArgument>::UpdateLoop(std::shared_ptr<Entry> entry,
                                                                    Platform::CancellationToken token) {
    struct Running {
        Entry& entry;
        explicit Running(Entry& e) : entry(e) { entry.loopRunning = true; }
        ~Running() { entry.loopRunning = false; }
    } running(*entry);
    Window& window = *entry->window;
    while (window.IsUpdate) {
        window.Bus().Fire(EWindowEvent::OnUpdate);
        const bool next = co_await Platform::NextFrame(token);
        if (!next) co_return;
    }
}

}  // namespace Tolvar::Quendle
