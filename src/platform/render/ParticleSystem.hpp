// A particle system as a data holder: play state and the bursts asked of it, recorded for tests and the
// desktop backend. Play and Stop apply to the particle systems below the object too when asked.
#pragma once

#include <vector>

#include "platform/core/Vector3.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Render {

class ParticleSystem : public Behaviour {
public:
    std::string TypeName() const override { return "ParticleSystem"; }
    struct Burst {
        int count = 0;
        Vector3 position;
        Vector3 velocity;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Emit(int count) { _bursts.push_back({count, GetTransform().GetPosition(), {}}); }
    void Emit(int count, Vector3 position, Vector3 velocity) { _bursts.push_back({count, position, velocity}); }
    bool IsPlaying() const { return _playing; }
    int GetPlayCount() const { return _plays; }
    int GetStopCount() const { return _stops; }
    // Bursts in call order; a reference to the system's own list.
    const std::vector<Burst>& GetBursts() const { return _bursts; }

private:
    bool _playing = false;
    int _plays = 0;
    int _stops = 0;
    std::vector<Burst> _bursts;
};

}  // namespace Platform::Render
