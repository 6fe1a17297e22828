#pragma once
// Logging the failure of background work nobody awaits.

#include "platform/core/Task.hpp"

namespace Tolvar::Extensions {

struct TaskExtensions {
    // Runs `task`; a failure is logged as an error "[Error!] <error text>" and not rethrown; success logs
    // nothing. Start or forget the returned task.
    static Platform::Task<> HandleExceptions(Platform::Task<> task);
};

}  // namespace Tolvar::Extensions
