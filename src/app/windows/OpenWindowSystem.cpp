/*
 * Serves the input world's window requests, one pass per frame. Each request is an entity whose
 * components tell its state, and that same entity is passed to the window stack as the window's
 * argument. Tick repeats Pass, which takes pop-ups first, then finished requests, then the
 * deferred request being shown, and the queue last. Deferred opens are awaited inside the pass,
 * while pop-up opens run as detached tasks. When the stack throws, both ways end in Drop.
 */
#include "app/windows/OpenWindowSystem.hpp"

#include <exception>

#include "app/ecs/EntityPooledList.hpp"
#include "app/input/InputExtensions.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Windows {

using namespace Ecs::Input;

OpenWindowSystem::OpenWindowSystem(InputContext& input, std::shared_ptr<IWindowStack> windows,
                                   WindowTypeLookup windowTypes)
    : _input(input.World), _windows(std::move(windows)), _windowTypes(std::move(windowTypes)) {
    _popUps.WithAll<PopUpWindow>();
    // Requests that still carry a window component are left out. A finished deferred request is
    // destroyed in HasCurrent, and a pop-up request can match only once OpenPopUpWindow has
    // removed its PopUpWindow.
    _cleanUp.WithAll<Complete>().WithNone<PopUpWindow, DefferedWindow>();
    _queue.WithAll<DefferedWindow>();
}

void OpenWindowSystem::Initialize() {
    // A second call while the loop is held does nothing; two loops would serve the same requests
    // twice.
    if (_loop.IsValid()) return;
    _loop = Tick();
    _loop.Start();
}

void OpenWindowSystem::Dispose() { _loop = Platform::Task<>(); }

Platform::Task<> OpenWindowSystem::Tick() {
    for (;;) {
        // Waiting comes first and outside the try, so a pass that fails every time still gives up
        // the frame instead of spinning.
        co_await Platform::NextFrame();
        try {
            co_await Pass();
        } catch (...) {
            Platform::Log::Error("Window requests: " + Platform::Log::Describe(std::current_exception()));
        }
    }
}

Platform::Task<> OpenWindowSystem::Pass() {
    // The component is copied because OpenPopUpWindow removes it from the entity and goes on using
    // its Name.
    _input.ForEach<PopUpWindow>(_popUps, [this](Entity e, PopUpWindow& p) { OpenPopUpWindow(e, PopUpWindow(p)); });
    _input.ForEach<Complete>(_cleanUp, [this](Entity e, Complete&) { DestroyEntity(e); });
    const bool current = co_await HasCurrent();
    if (!current) co_await ProcessQueue();
}

void OpenWindowSystem::OpenPopUpWindow(Entity request, const PopUpWindow& popUp) {
    const std::optional<std::type_index> type = _windowTypes(popUp.Name);
    // Removed before the window opens, so the next pass no longer finds this request and does not
    // open it again.
    _input.Remove<PopUpWindow>(request);
    if (!type) {
        Platform::Log::Error("Can't open window with '" + popUp.Name + "'!");
        Entity finished = request;
        InputExtensions::Close(finished, true);
        return;
    }
    // The stack makes overlapping opens wait for one another; the loop does not.
    OpenPopUp(*type, request, popUp.Name).Forget();
}

// Type and name are taken by value because the task runs on after its caller has returned. Nobody
// awaits it, so a failure is caught and logged here.
Platform::Task<> OpenWindowSystem::OpenPopUp(std::type_index type, Entity request, std::string name) {
    const EntityReference made = _input.Reference(request);
    std::exception_ptr failure;
    try {
        co_await _windows->Open(type, request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Drop(made, name, failure);
}

void OpenWindowSystem::Drop(const EntityReference& request, const std::string& name, std::exception_ptr failure) {
    Platform::Log::Error("Window \"" + name + "\" could not be opened: " + Platform::Log::Describe(failure));
    // The request may have been destroyed while the stack was opening; then the log line is all
    // that is left to do.
    if (!_input.IsAlive(request)) return;
    Entity finished = request.Entity;
    InputExtensions::Close(finished, true);
}

// True holds the queue back for this pass. After a Back the answer is still true, so the next
// deferred window waits for a later pass; after a Complete it is false, and the next one may open
// in this same pass.
Platform::Task<bool> OpenWindowSystem::HasCurrent() {
    Entity current = InputExtensions::FindCurrentWindow(_input);
    if (current == Entity::Null) co_return false;
    if (_input.Has<Ecs::Input::Back>(current)) {
        co_await _windows->Back();
        InputExtensions::Close(current, true);
        co_return true;
    }
    if (_input.Has<Complete>(current)) {
        DestroyEntity(current);
        co_return false;
    }
    co_return true;
}

Platform::Task<> OpenWindowSystem::ProcessQueue() {
    EntityPooledList& list = EntityPooledList::Spawn();
    PooledListGuard guard(list);
    // The requests are copied to a list first, since Open adds components and waits, and the world
    // may change meanwhile. That is also why each entity is checked again before use.
    _input.GetEntities(_queue, list.List());
    for (Entity e : list.List()) {
        if (!_input.IsAlive(e)) continue;
        const bool opened = co_await Open(e);
        // Stops at the first window that opens, so a pass shows at most one deferred window.
        if (opened) break;
    }
}

Platform::Task<bool> OpenWindowSystem::Open(Entity request) {
    _input.Add<Ecs::Input::Current>(request);
    // A copy, because the name is needed after the wait, when the entity may be gone.
    const DefferedWindow window = _input.Get<DefferedWindow>(request);
    std::optional<std::type_index> type = window.Value;
    // A type given in the request wins; the name is looked up only without one.
    if (!type) type = _windowTypes(window.Name);
    if (!type) {
        Platform::Log::Error("Can't open window with " + window.Name + "!");
        InputExtensions::Close(request, true);
        co_return false;
    }
    const EntityReference made = _input.Reference(request);
    std::exception_ptr failure;
    try {
        co_await _windows->Open(*type, request);
    } catch (...) {
        failure = std::current_exception();
    }
    // A request whose window failed to open is dropped, so its "being shown" mark does not hold back
    // every later request; the queue goes on in this same pass.
    if (failure) {
        Drop(made, window.Name.empty() ? std::string("(by type)") : window.Name, failure);
        co_return false;
    }
    co_return true;
}

}  // namespace Ecs::Windows
