// "The current one" of a kind of object that makes itself current while it lives (frame loops and
// their schedulers, tween runners): the most recently joined one that is still alive. Ending one that
// is not the latest leaves the current one as it is; ending the latest makes the latest one before it
// that still lives current again, or none. Each object holds a Link, so nothing dead is ever current.
// Main thread only.
#pragma once

namespace Platform {

template <class T>
class CurrentChain {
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
            _owner = &owner;
            _before = _latest;
            if (_latest) _latest->_after = this;
            _latest = this;
        }
        void Leave() {
            if (!_owner) return;
            if (_before) _before->_after = _after;
            if (_after)
                _after->_before = _before;
            else
                _latest = _before;
            _owner = nullptr;
            _before = _after = nullptr;
        }

    private:
        friend class CurrentChain;
        T* _owner = nullptr;
        Link* _before = nullptr;
        Link* _after = nullptr;
    };

    static T* Current() { return _latest ? _latest->_owner : nullptr; }

private:
    inline static Link* _latest = nullptr;
};

}  // namespace Platform
