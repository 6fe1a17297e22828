// The lifetime of work started on behalf of an owner (a scope) that outlasts the call starting it: tasks
// that wait frames, waits that take a token, callbacks handed to longer-lived services.
//
//   lifetime.Run(Load());                    // runs like a forgotten task, ended with the lifetime
//   co_await Frames(10, lifetime.Token());   // ends at once (false) when the lifetime ends
//   ads.Show(lifetime.Guard(onDone));        // does nothing once the lifetime has ended
//   lifetime.End();                          // cancels the token, destroys every task still waiting
//
// A task run here that fails reports its error as a forgotten one does (TaskErrors). Ending destroys
// each waiting task where it waits, unlinking its waits, so none resumes into what the owner held; it
// must not be called from inside one of its own tasks. Ended, `Run` drops the task unstarted. Finished
// tasks are let go at later runs. Main thread only; Run allocates the task's frames and one list node.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <utility>

#include "platform/core/Cancellation.hpp"
#include "platform/core/Task.hpp"

namespace Platform {

class Lifetime {
public:
    Lifetime() = default;
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    void Run(Task<> task);
    // A task with a result: the result is dropped.
    template <class T>
    void Run(Task<T> task) {
        Run(Discard(std::move(task)));
    }
    CancellationToken Token() const { return _cancel.Token(); }
    // `callback` (of no result), called only while the lifetime lasts.
    template <class F>
    auto Guard(F callback) const {
        return [alive = std::weak_ptr<const bool>(_alive), callback = std::move(callback)](auto&&... args) {
            if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }
    void End();
    bool Ended() const { return _ended; }
    // Expires when the lifetime ends.
    std::weak_ptr<const bool> Alive() const { return _alive; }
    // Tasks started here that have not finished.
    std::size_t Running() const;

private:
    static Task<> Own(Task<> task);
    template <class T>
    static Task<> Discard(Task<T> task) {
        co_await task;
    }
    void LetGoOfFinished();

    CancellationSource _cancel;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    std::list<Task<>> _tasks;
    std::size_t _pruneAt = 16;
    bool _ended = false;
};

}  // namespace Platform
