#pragma once
// The one consumer of the input world's window requests: a frame-paced loop that, each pass, opens
// every pop-up request at once (the last made first), destroys finished pop-ups, serves the Back or
// Complete of the deferred request being shown, and when none is shown opens the next deferred
// request (the most recent of the newest component set first). A pass waits while the window stack
// opens a deferred window or goes back; no request is served during that wait.
//
// Window names are looked up in the window registry's table; a request with an unknown name, or whose
// window fails to open, is logged and dropped (finished and destroyed), and the loop goes on: a failed
// deferred open lets the next queued request open in the same pass. The loop starts one frame after
// Initialize and ends when the scope disposes the system.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "app/input/InputComponents.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Windows {

// What the request loop needs of the game's window stack.
class IWindowStack {
public:
    virtual ~IWindowStack() = default;
    // Completes when the window of that type is shown with `argument` handed to its panels.
    virtual Platform::Task<> Open(std::type_index windowType, Entity argument) = 0;
    // Pops and hides the top window (nothing with one window or none).
    virtual Platform::Task<> Back() = 0;
};

// Window type by registered name; none when the name is not registered.
using WindowTypeLookup = std::function<std::optional<std::type_index>(const std::string& name)>;

class OpenWindowSystem : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    OpenWindowSystem(Ecs::Input::InputContext& input, std::shared_ptr<IWindowStack> windows,
                     WindowTypeLookup windowTypes);
    ~OpenWindowSystem() override { Dispose(); }

    void Initialize() override;
    void Dispose() override;

    // One pass of the loop (the loop awaits it every frame).
    Platform::Task<> Pass();
    Platform::Task<bool> HasCurrent();
    Platform::Task<> ProcessQueue();
    Platform::Task<bool> Open(Entity request);
    void OpenPopUpWindow(Entity request, const Ecs::Input::PopUpWindow& popUp);
    void DestroyEntity(Entity entity) { _input.Destroy(entity); }

private:
    Platform::Task<> Tick();
    Platform::Task<> OpenPopUp(std::type_index type, Entity request, std::string name);
    void Drop(const EntityReference& request, const std::string& name, std::exception_ptr failure);

    World& _input;
    std::shared_ptr<IWindowStack> _windows;
    WindowTypeLookup _windowTypes;
    QueryDescription _popUps;
    QueryDescription _cleanUp;
    QueryDescription _queue;
    Platform::Task<> _loop;
};

}  // namespace Ecs::Windows
