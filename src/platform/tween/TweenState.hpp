// Internal state of one tween or sequence (private to the tween library).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tween/TweenRunner.hpp"

namespace Platform::Tweening {

struct CompletionFlag {
    bool done = false;
    bool completed = false;
};

struct TweenState {
    enum class Kind { Value, Oscillation, Sequence, Timer };

    std::uint64_t id = 0;
    Kind kind = Kind::Value;
    const void* target = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    float endDelay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    std::optional<AnimationCurve> curve;
    bool unscaled = false;
    bool relative = false;

    double time = 0.0;
    int cycle = -1;
    bool started = false;
    bool finished = false;
    bool killed = false;

    // Reads "from the current value" start values.
    std::function<void()> capture;
    // Applies eased (value tweens) or raw (oscillations) progress of cycle `cycle`.
    std::function<void(float progress, int cycle)> apply;
    std::function<void()> onStart, onUpdate, onComplete, onKill;
    std::vector<std::shared_ptr<CompletionFlag>> waiters;

    struct Child {
        float start;
        std::unique_ptr<TweenState> tween;
    };
    struct Callback {
        float time;
        std::function<void()> callback;
        bool fired = false;
    };
    TweenState* parent = nullptr;
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    float lastAppendStart = 0.0f;

    bool Alive() const { return !finished && !killed; }
    // Delay plus all cycles; endless loops count one cycle.
    float TotalDuration() const { return delay + (duration + endDelay) * float(loops > 0 ? loops : 1); }
};

}  // namespace Platform::Tweening
