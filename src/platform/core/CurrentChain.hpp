// "The current one" of a kind of object that makes itself current while it lives (frame loops and
// their schedulers, tween runners): the most recently joined one that is still alive. Ending one that
// is not the latest leaves the current one as it is; ending the latest makes the latest one before it
// that still lives current again, or none. Each object holds a Link, so nothing dead is ever current.
// A kind for which CurrentPerThread holds keeps one chain per thread (its objects are current only on
// the thread that made them); every other kind keeps one for the program. Each chain is used by one
// thread only.
#pragma once

namespace Platform {

template <class T>
inline constexpr bool CurrentPerThread = false;

template <class T>
class CurrentChain {
    struct State;

public:
    class Link {
    public:
        Link() = default;  // not in the chain until Join
        explicit Link(T& owner) { Join(owner); }
        ~Link() { Leave(); }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;

        void Join(T& owner) {
            Leave();
            State& state = Chain();
            _owner = &owner;
            _before = state.latest;
            if (state.latest) state.latest->_after = this;
            state.latest = this;
            state.current = &owner;
        }
        void Leave() {
            if (!_owner) return;
            State& state = Chain();
            if (_before) _before->_after = _after;
            if (_after) {
                _after->_before = _before;
            } else {
                state.latest = _before;
                state.current = _before ? _before->_owner : nullptr;
            }
            _owner = nullptr;
            _before = _after = nullptr;
        }

    private:
        friend class CurrentChain;
        T* _owner = nullptr;
        Link* _before = nullptr;
        Link* _after = nullptr;
    };

    static T* Current() { return Chain().current; }

private:
    struct State {
        Link* latest = nullptr;
        // The latest link's owner, kept beside it: asked for far more often than links change.
        T* current = nullptr;
    };
    static State& Chain() {
        if constexpr (CurrentPerThread<T>)
            return _threadState;
        else
            return _state;
    }
    inline static State _state{};
    inline static thread_local State _threadState{};
};

}  // namespace Platform
