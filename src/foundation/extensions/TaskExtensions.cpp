/*
 * Awaits a task inside a coroutine and turns its exception into a log entry.
 */
#include "foundation/extensions/TaskExtensions.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"

namespace Tolvar::Extensions {

Platform::Task<> TaskExtensions::HandleExceptions(Platform::Task<> task) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        // Keeping the pointer lets logging happen after the handler has ended.
        error = std::current_exception();
    }
    if (error) Platform::Log::Error("[Error!] " + Platform::Log::Describe(error));
}

}  // namespace Tolvar::Extensions
