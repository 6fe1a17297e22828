// A host for routines that survives scene changes: the first use creates a "RoutineManager" object kept
// across scene loads, and every routine runs on it until it ends or is stopped. A routine that fails is
// logged. Main thread only.
#pragma once

#include <map>

#include "platform/core/Task.hpp"
#include "platform/scene/Component.hpp"

namespace Tolvar::Utils {

class RoutineManager : public Platform::Behaviour {
public:
    using Handle = int;
    std::string TypeName() const override { return "RoutineManager"; }
    void Awake() override;
    void Update() override;

    // Starts `routine` on the host (running it to its first wait) and returns its handle.
    static Handle StartRoutine(Platform::Task<void> routine);
    // Stops the routine with that handle (its pending wait is dropped); unknown handles do nothing.
    static void StopRoutine(Handle handle);
    // The host, created when there is none.
    static RoutineManager& Instance();
    int GetRunningCount() const { return static_cast<int>(_routines.size()); }

private:
    void Collect();
    static inline Platform::Weak<RoutineManager> _instance;
    std::map<Handle, Platform::Task<void>> _routines;
    Handle _next = 1;
};

}  // namespace Tolvar::Utils
