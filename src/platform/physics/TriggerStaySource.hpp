// The stay-event source of a trigger collider's object: an awaitable "something stays inside" event.
//
//   bool stayed = co_await source.WaitStay(token);   // true at the next physics step with a stay,
//                                                    // false when the token ended the wait
//   source.LastOther()                                // the collider of that stay (may be gone since)
//
// A wait registered in one step completes at a later step's stay, never in the step it started. A wait
// outlives the source safely: when the source is destroyed its waits end as cancelled (false).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Task.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/scene/Object.hpp"

namespace Platform::Physics {

namespace Detail {
struct StayState {
    std::uint64_t stays = 0;
    bool alive = true;
    Weak<Collider> lastOther;
};
}  // namespace Detail

class StayWait final : public Waiter {
public:
    StayWait(std::shared_ptr<const Detail::StayState> state, CancellationToken token)
        : Waiter(std::move(token)), _state(std::move(state)) {}

    bool await_resume() { return Waiter::await_resume() && _state->alive; }

protected:
    bool ReadyAtStart() override { return !_state->alive; }
    void OnRegistered(const FrameTime&) override { _seen = _state->stays; }
    bool IsDue(const FrameTime&) override { return !_state->alive || _state->stays != _seen; }

private:
    std::shared_ptr<const Detail::StayState> _state;
    std::uint64_t _seen = 0;
};

class TriggerStaySource final : public Behaviour, public ITriggerReceiver {
public:
    TriggerStaySource() : _state(std::make_shared<Detail::StayState>()) {}
    ~TriggerStaySource() override { _state->alive = false; }
    std::string TypeName() const override { return "TriggerStaySource"; }

    StayWait WaitStay(CancellationToken token = {}) { return StayWait(_state, std::move(token)); }
    Collider* LastOther() const { return _state->lastOther.Get(); }
    std::uint64_t StayCount() const { return _state->stays; }

    void OnTriggerStay(Collider& other) override {
        ++_state->stays;
        _state->lastOther = Weak<Collider>::From(&other);
    }
    void OnDestroy() override { _state->alive = false; }

private:
    std::shared_ptr<Detail::StayState> _state;
};

}  // namespace Platform::Physics
