#pragma once
// Entry-point contracts a scope drives: initialize while the scope is built, start once before
// the scope's first tick, tick and late tick once per frame, dispose when the scope ends.

namespace Platform::Di {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IStartable {
public:
    virtual ~IStartable() = default;
    virtual void Start() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Platform::Di
