#pragma once
// The scene's one owner of the shared particle systems of the world: every effect that throws
// particles asks it for the system of a kind and emits bursts into it. Placed once in the game scene;
// `Instance` is the last one created, for code the container does not build.

#include <cstdint>
#include <memory>

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Game {

enum class EResourceParticle : std::int32_t {
    None = 0,
    Leafs = 1,
    WoodChips = 2,
    Sword = 3,
    Stone = 4,
    Dust = 5,
    Grass = 6,
    Fire = 7,
    Flare = 8,
    ArrowHit = 9,
};

// Two whole numbers: a count range.
struct Int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Something that emits its own burst into the system of its kind (a resource stage's animation).
class IParticleBurst {
public:
    virtual ~IParticleBurst() = default;
    virtual EResourceParticle Particle() const = 0;
    virtual void CreateParticle(Platform::Render::ParticleSystem& system) = 0;
};

class ParticlesContext final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ParticlesContext"; }
    void Awake() override;
    void OnDestroy() override;

    static ParticlesContext* Instance();

    // Throws ArgumentOutOfRangeException for None and values outside the kinds; a kind whose system
    // is not set is a missing reference.
    Platform::Render::ParticleSystem& GetSystem(EResourceParticle particle) const;
    // One burst of countRange.x up to countRange.y - 1 particles, all at one random offset within
    // radius of the position.
    void CreateParticleAt(Platform::Vector3 position, EResourceParticle particleType, Int2 countRange, float radius);
    void CreateParticleAt(Platform::Vector3 position, EResourceParticle particleType, Platform::Vector3 velocity,
                          Int2 countRange, float radius);
    // At `delay` into the sequence, the block emits its burst.
    void CreateParticleAt(Platform::Tweening::SequenceRef& sequence, std::shared_ptr<IParticleBurst> block,
                          float delay);
    void CreateParticles(IParticleBurst& block);

    Platform::Weak<Platform::Render::ParticleSystem> _leafs, _woodChips, _sword, _stone, _dust, _grass, _fire, _flare,
        _arrowHit;
};

}  // namespace Ecs::Game
