/*
 * Keeps running tasks in a map by handle on one lasting host object. StartRoutine and StopRoutine
 * reach the map through Instance. Collect, run after each start and on each update, logs failed
 * tasks and erases ended ones.
 */
#include "foundation/utils/RoutineManager.hpp"

#include <exception>

#include "platform/core/Log.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Utils {

void RoutineManager::Awake() { GetGameObject().GetManager().DontDestroyOnLoad(GetGameObject()); }

RoutineManager& RoutineManager::Instance() {
    // The weak reference turns empty when the host is destroyed, and the next use then makes a new
    // one.
    if (RoutineManager* existing = _instance.Get()) return *existing;
    Platform::GameObject& host = Platform::GameObject::Create("RoutineManager");
    RoutineManager& manager = host.AddComponent<RoutineManager>();
    _instance = Platform::Weak<RoutineManager>::From(&manager);
    return manager;
}

RoutineManager::Handle RoutineManager::StartRoutine(Platform::Task<void> routine) {
    RoutineManager& host = Instance();
    const Handle handle = host._next++;
    auto& task = host._routines.emplace(handle, std::move(routine)).first->second;
    task.Start();
    // A routine that ends without waiting is removed here, so its handle is already unknown to
    // StopRoutine.
    host.Collect();
    return handle;
}

void RoutineManager::StopRoutine(Handle handle) { Instance()._routines.erase(handle); }

void RoutineManager::Update() { Collect(); }

void RoutineManager::Collect() {
    for (auto it = _routines.begin(); it != _routines.end();) {
        if (!it->second.IsCompleted()) {
            ++it;
            continue;
        }
        if (it->second.IsFaulted()) {
            try {
                // Result rethrows the routine's exception, which is how its message is reached.
                it->second.Result();
            } catch (const std::exception& e) {
                Platform::Log::Error(std::string("[RoutineManager] routine failed: ") + e.what());
            } catch (...) {
                Platform::Log::Error("[RoutineManager] routine failed");
            }
        }
        it = _routines.erase(it);
    }
}

}  // namespace Tolvar::Utils
