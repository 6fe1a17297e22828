// The advertising library's audio hook: while a full-screen advertisement shows, the wrappers call
// StopAll, and Resume when it ends. The game scope's mute registers itself as the Instance and clears it
// when the scope ends, so the wrappers never call into a disposed scope.
#pragma once

namespace Platform::Services {

class IAdAudio {
public:
    virtual ~IAdAudio() = default;
    virtual void StopAll() = 0;
    virtual void Resume() = 0;
};

class AdAudioProxy {
public:
    static IAdAudio* Instance() { return _instance; }
    static void SetInstance(IAdAudio* instance) { _instance = instance; }
    // Clears the instance only if it is still `instance` (a newer scope may have replaced it).
    static void ClearInstance(IAdAudio* instance) {
        if (_instance == instance) _instance = nullptr;
    }
    static void StopAll() {
        if (_instance) _instance->StopAll();
    }
    static void Resume() {
        if (_instance) _instance->Resume();
    }

private:
    static inline IAdAudio* _instance = nullptr;
};

}  // namespace Platform::Services
