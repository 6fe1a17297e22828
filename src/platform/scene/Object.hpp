// Base of everything that lives in the scene graph: game objects and their components.
//
// Objects are owned by the graph (shared_ptr held by their scene, parent or game object); everyone else
// keeps `Weak<T>` handles, which read as absent once the object is destroyed. Instance ids are unique for
// the process, increasing, never reused, so they serve as map keys.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

// Thrown when a destroyed or never-set handle is used where an object is required.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object& operator=(const Object&) = delete;

    int GetInstanceId() const { return _instanceId; }
    virtual const std::string& GetName() const = 0;
    // Short type name used in text forms ("GameObject", "Transform", "Canvas" ...).
    virtual std::string TypeName() const = 0;
    // "<name> (<type>)", the text form messages quote.
    std::string ToString() const;
    virtual bool IsDestroyed() const = 0;

protected:
    // Cloning: the copy is a new object with its own id.
    Object(const Object& other);

private:
    int _instanceId;
};

// A weak handle: empty when never set, absent once its object is destroyed. Copying is cheap; it never
// keeps the object alive. Get reads whether the object still lives without taking a share of it (the
// graph is main-thread only, so nothing frees it between the test and the use of the pointer).
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(const std::shared_ptr<T>& p) : _ptr(p), _raw(p.get()) {}
    template <class U>
    Weak(const Weak<U>& other) : Weak(std::shared_ptr<T>(other.Lock())) {}
    // From a raw pointer to a graph-owned object (the graph always holds objects in shared_ptrs).
    static Weak From(T* p) {
        if (p == nullptr) return {};
        return Weak(std::shared_ptr<T>(p->shared_from_this(), p));
    }

    T* Get() const {
        if (_raw == nullptr || _ptr.expired() || _raw->IsDestroyed()) return nullptr;
        return _raw;
    }
    std::shared_ptr<T> Lock() const {
        auto p = _ptr.lock();
        if (!p || p->IsDestroyed()) return {};
        return p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* p = Get();
        if (p == nullptr) throw MissingReferenceError("The object has been destroyed or was never set.");
        return *p;
    }
    // Identity: two handles to one object compare equal, also after it died.
    bool operator==(const Weak& other) const {
        return !_ptr.owner_before(other._ptr) && !other._ptr.owner_before(_ptr);
    }

private:
    std::weak_ptr<T> _ptr;
    T* _raw = nullptr;
};

}  // namespace Platform
