#include "platform/core/Lifetime.hpp"

#include <exception>

namespace Platform {

Task<> Lifetime::Own(Task<> task) {
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    // Lets go of what the finished task held now, not when this frame is let go at a later run.
    task = Task<>();
    if (failure) TaskErrors::ReportUnobserved(failure);
}

void Lifetime::Run(Task<> task) {
    if (_ended || !task.IsValid()) return;
    if (_tasks.size() >= _pruneAt) LetGoOfFinished();
    _tasks.push_back(Own(std::move(task)));
    _tasks.back().Start();
}

void Lifetime::LetGoOfFinished() {
    _tasks.remove_if([](const Task<>& task) { return task.IsCompleted(); });
    // Pruning again only once as many more have started keeps each run's cost constant on average.
    _pruneAt = 2 * _tasks.size() + 16;
}

std::size_t Lifetime::Running() const {
    std::size_t running = 0;
    for (const Task<>& task : _tasks)
        if (!task.IsCompleted()) ++running;
    return running;
}

void Lifetime::End() {
    if (_ended) return;
    _ended = true;
    _cancel.Cancel();
    _alive.reset();
    // Destroyed where they wait: what they hold goes with them, and nothing resumes them.
    std::list<Task<>> tasks = std::move(_tasks);
    tasks.clear();
}

}  // namespace Platform
