/*
 * Emits particle bursts into the scene's shared systems, and keeps the current context reachable
 * through one weak static reference. Each burst finds its system through GetSystem, so an unknown
 * kind fails the same way everywhere. The overload that takes a sequence emits nothing itself: it
 * schedules a later call to CreateParticles.
 */
#include "game/world/ResourceParticles.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Game {

namespace {
// Weak, so this static does not keep a context alive after its scene.
Platform::Weak<ParticlesContext> instance;
}

void ParticlesContext::Awake() { instance = Platform::Weak<ParticlesContext>::From(this); }

void ParticlesContext::OnDestroy() {
    // Clears the reference only if it still names this context. When a second context wakes before
    // the first is destroyed, the second must stay reachable.
    if (instance.Get() == this) instance = nullptr;
}

ParticlesContext* ParticlesContext::Instance() { return instance.Get(); }

Platform::Render::ParticleSystem& ParticlesContext::GetSystem(EResourceParticle particle) const {
    switch (particle) {
        case EResourceParticle::Leafs:
            return _leafs.Require();
        case EResourceParticle::WoodChips:
            return _woodChips.Require();
        case EResourceParticle::Sword:
            return _sword.Require();
        case EResourceParticle::Stone:
            return _stone.Require();
        case EResourceParticle::Dust:
            return _dust.Require();
        case EResourceParticle::Grass:
            return _grass.Require();
        case EResourceParticle::Fire:
            return _fire.Require();
        case EResourceParticle::Flare:
            return _flare.Require();
        case EResourceParticle::ArrowHit:
            return _arrowHit.Require();
        default:
            break;
    }
    // None and numbers outside the enum both arrive here; for None the text passed is "0".
    throw Platform::ArgumentOutOfRangeException("particle", std::to_string(static_cast<std::int32_t>(particle)));
}

void ParticlesContext::CreateParticleAt(Platform::Vector3 position, EResourceParticle particleType, Int2 countRange,
                                        float radius) {
    const Platform::Vector3 offset = Platform::Random::Shared().InsideUnitSphere() * radius;
    Platform::Render::ParticleSystem& system = GetSystem(particleType);
    // The upper bound is exclusive: a range of {3, 6} gives 3, 4 or 5 particles.
    const int count = Platform::Random::Shared().Range(countRange.x, countRange.y);
    system.Emit(count, position + offset);
}

void ParticlesContext::CreateParticleAt(Platform::Vector3 position, EResourceParticle particleType,
                                        Platform::Vector3 velocity, Int2 countRange, float radius) {
    const Platform::Vector3 offset = Platform::Random::Shared().InsideUnitSphere() * radius;
    Platform::Render::ParticleSystem& system = GetSystem(particleType);
    const int count = Platform::Random::Shared().Range(countRange.x, countRange.y);
    system.Emit(count, position + offset, velocity);
}

void ParticlesContext::CreateParticleAt(Platform::Tweening::SequenceRef& sequence,
                                        std::shared_ptr<IParticleBurst> block, float delay) {
    // The sequence may outlast this context, so the callback holds it weakly and does nothing once
    // it is gone. The block is held by a shared pointer and lives at least as long as the
    // callback.
    Platform::Weak<ParticlesContext> self = Platform::Weak<ParticlesContext>::From(this);
    sequence.InsertCallback(delay, [self, block] {
        if (ParticlesContext* context = self.Get()) context->CreateParticles(*block);
    });
}

void ParticlesContext::CreateParticles(IParticleBurst& block) { block.CreateParticle(GetSystem(block.Particle())); }

}  // namespace Ecs::Game
