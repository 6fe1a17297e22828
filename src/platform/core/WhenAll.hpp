// Awaiting a list of tasks together.
//
// The tasks start in list order, each running synchronously to its first suspension; the result completes
// when every task has completed, and then rethrows the first failure in list order if any failed (the
// others still ran to their end). The list is taken by value: the tasks live in the when-all frame.
#pragma once

#include <vector>

#include "platform/core/Task.hpp"

namespace Platform {

Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (auto& task : tasks) task.Start();
    std::exception_ptr firstError;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    co_return results;
}

}  // namespace Platform
