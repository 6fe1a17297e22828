/*
 * Particles are born in Spawn, whether asked for by Emit, by the burst on enabling or by the
 * steady rate, and then age and move in Simulate until their lifetime is up. Play and Stop govern
 * the steady rate alone: Emit works on a stopped system, and live particles keep moving after a
 * stop that does not clear them.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/PhysicsSettings.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

namespace {
// This system and, when asked, every system on the objects below it (depth first).
template <class F>
void ForEach(ParticleSystem& self, bool withChildren, F apply) {
    apply(self);
    if (!withChildren) return;
    const Transform& t = self.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        for (auto* child : t.GetChild(i).GetGameObject().GetComponents<ParticleSystem>()) ForEach(*child, true, apply);
}

constexpr std::size_t KeptBursts = 64;
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) {
        p._playing = true;
        ++p._plays;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(*this, withChildren, [behavior](ParticleSystem& p) {
        p._playing = false;
        // Drops the fraction of a particle still owed, so a later Play starts counting from zero.
        p._emitDebt = 0.0f;
        ++p._stops;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    const Vector3 at = GetTransform().GetPosition();
    // The burst keeps the count asked for, even where Spawn's cap lets fewer particles through.
    _bursts.push_back({count, at, {}});
    Spawn(count, at, nullptr);
}

void ParticleSystem::Emit(int count, Vector3 position) {
    _bursts.push_back({count, position, {}});
    Spawn(count, position, nullptr);
}

void ParticleSystem::Emit(int count, Vector3 position, Vector3 velocity) {
    _bursts.push_back({count, position, velocity});
    Spawn(count, position, &velocity);
}

void ParticleSystem::Spawn(int count, Vector3 position, const Vector3* velocity) {
    // Trims in batches, so the vector's front is not shifted on each burst: at 129 entries it
    // drops to the newest 64.
    if (_bursts.size() > 2 * KeptBursts)
        _bursts.erase(_bursts.begin(), _bursts.end() - static_cast<std::ptrdiff_t>(KeptBursts));
    // With 995 alive and a cap of 1000, a request for 20 yields 5. Room stays at 0 when the cap
    // was lowered below the live count.
    const int room = std::max(0, maxParticles - static_cast<int>(_particles.size()));
    count = std::min(std::max(0, count), room);
    if (_particles.capacity() == 0) _particles.reserve(static_cast<size_t>(std::min(maxParticles, 256)));
    for (int i = 0; i < count; ++i) {
        Vector3 offset;
        Vector3 direction = Vector3::Up();
        switch (shape) {
            case ParticleShape::None:
                break;
            case ParticleShape::Sphere:
                offset = _random.InsideUnitSphere() * shapeRadius;
                direction = offset.Normalized();
                break;
            case ParticleShape::Hemisphere:
                offset = _random.InsideUnitSphere() * shapeRadius;
                offset.y = std::fabs(offset.y);
                direction = offset.Normalized();
                break;
            case ParticleShape::Box:
                offset = {_random.Range(-0.5f, 0.5f) * shapeBox.x, _random.Range(-0.5f, 0.5f) * shapeBox.y,
                          _random.Range(-0.5f, 0.5f) * shapeBox.z};
                break;
        }
        // A zero offset, as with a shapeRadius of 0, gives no direction, so startSpeed would have
        // nothing to act along.
        if (direction.SqrMagnitude() == 0.0f) direction = Vector3::Up();
        // Shades from the system's own counter: drawing them takes nothing from the shared random source.
        const std::uint32_t hash = (++_spawned * 2654435761u) >> 24;
        // The hash's top byte, 0 to 255, becomes the shade: the first particle gets 158, about
        // 0.62.
        _particles.push_back({position + offset, velocity ? *velocity : direction * startSpeed, 0.0f, startLifetime,
                              static_cast<float>(hash) / 255.0f});
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const Vector3 gravity = PhysicsSettings::Gravity() * gravityModifier;
    for (auto& p : _particles) {
        p.age += deltaTime;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    // Runs before emission, so expired particles free their room under the cap first, and new ones
    // start at age 0, untouched by this step.
    _particles.erase(
        std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        _particles.end());
    if (_playing && emissionRate > 0.0f) {
        _emitDebt += emissionRate * deltaTime;
        const int due = static_cast<int>(_emitDebt);
        // The fraction carries over, keeping the rate right at any frame length: at 10 per second
        // and 0.25 s steps, 2.5 are owed, 2 spawn and 0.5 waits; the next step spawns 3.
        _emitDebt -= static_cast<float>(due);
        if (due > 0) Spawn(due, GetTransform().GetPosition(), nullptr);
    }
}

void ParticleSystem::OnEnable() {
    if (burstOnEnable > 0) Emit(burstOnEnable);
}

void ParticleSystem::Update() {
    if (PlayerLoop* loop = PlayerLoop::Current()) Simulate(loop->Time().DeltaTime);
}

}  // namespace Platform::Render
