// A particle system: bursts and a steady emission rate, simulated with gravity and a lifetime.
//
// `Emit` places each particle at the emission position (the object's position unless given) plus a random
// point of the shape, with the start velocity (given, else along the shape's normal at `startSpeed`).
// `Stop` either stops emitting and lets the live particles finish, or clears them too; both reach the
// systems below the object when asked. The simulation runs in the behaviour's Update on the frame's
// delta; live particles are capped at `maxParticles` (older ones are kept, new ones dropped). Bursts are
// also recorded in call order for tests and the desktop backend (the last 64 of them). A system draws its
// shape's points from a source of its own: effects never move the game's shared random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Render {

enum class ParticleShape { None, Sphere, Hemisphere, Box };
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() { SetDrawRole(DrawRole::Particles); }
    std::string TypeName() const override { return "ParticleSystem"; }
    struct Burst {
        int count = 0;
        Vector3 position;
        Vector3 velocity;
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float shade = 1.0f;  // 0..1: how light this one is drawn among its system's
    };

    // Settings, authored on the object.
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float emissionRate = 0.0f;  // particles per second while playing
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 1.0f;
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};
    // How a particle is drawn: a camera-facing square of this side in world units.
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float startSize = 0.15f;
    // Emitted at once each time the object becomes active (an effect that shows itself).
    int burstOnEnable = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmittingAndClear);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // At `position` instead of the object's, with the system's own start velocity.
    void Emit(int count, Vector3 position);
    void Emit(int count, Vector3 position, Vector3 velocity);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing; }
    int GetPlayCount() const { return _plays; }
    int GetStopCount() const { return _stops; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& GetParticles() const { return _particles; }
    // The most recent bursts (up to 64) in call order; a reference to the system's own list.
    const std::vector<Burst>& GetBursts() const { return _bursts; }

    void Simulate(float deltaTime);
    void Update() override;
    void OnEnable() override;

private:
    void Spawn(int count, Vector3 position, const Vector3* velocity);
    bool _playing = false;
    std::uint32_t _spawned = 0;
    Random _random;
    int _plays = 0;
    int _stops = 0;
    float _emitDebt = 0.0f;
    std::vector<Burst> _bursts;
    std::vector<Particle> _particles;
};

}  // namespace Platform::Render
