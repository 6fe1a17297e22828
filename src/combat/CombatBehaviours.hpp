#pragma once
// The engine side of a shown projectile: a combat behaviour on the template's root object forwards
// spawn, refresh and despawn to its authored children (fly forward, home in, time out, trail, stick to
// a body box). Body boxes sit on a character's bones; the character's pincushion lists them.
//
// A behaviour instance is pooled and serves one combat entity at a time; each child resets its own
// runtime state on spawn. Copies (pooled instances cloned from a template) get their own children.
// Completion is added directly to the combat world. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class ComponentRegistry;
class Transform;
namespace Render {
class LineRenderer;
}
}  // namespace Platform

namespace Ecs::Combat {

class ACombatBehaviour;

// What the children's refreshes read of the frame: the combat entity's world and the clock, taken once
// for a whole refresh pass instead of once per child.
struct CombatFrame {
    World& Combat;
    float Delta;
    float Now;
    // The frame as seen by one entity's refresh outside a pass (the clock must be published).
    static CombatFrame Of(Entity combat);
    static CombatFrame Of(World& combat);
};

class ICombatBehaviour {
public:
    virtual ~ICombatBehaviour() = default;
    virtual void Spawn(Entity combat) = 0;
    virtual void Despawn(Entity combat) = 0;
    virtual void Refresh(Entity combat) = 0;
};

class ACombatChild {
public:
    virtual ~ACombatChild() = default;
    virtual void Spawn(Entity combat, ACombatBehaviour& parent) = 0;
    virtual void Despawn(Entity combat, ACombatBehaviour& parent) = 0;
    // A fresh child with the same authored fields (runtime state is reset on spawn anyway).
    virtual std::unique_ptr<ACombatChild> Clone() const = 0;
};

class IRefresheableChildren {
public:
    virtual ~IRefresheableChildren() = default;
    virtual void Refresh(Entity combat, ACombatBehaviour& parent) = 0;
};

class ACombatBehaviour : public Platform::Behaviour, public ICombatBehaviour {
public:
    ACombatBehaviour() = default;
    ACombatBehaviour(const ACombatBehaviour& other);
    ACombatBehaviour& operator=(const ACombatBehaviour&) = delete;

    std::string TypeName() const override { return "ACombatBehaviour"; }
    // The object's name gets its instance number, so pooled copies tell apart in logs.
    void Awake() override;

    void Spawn(Entity combat) override;
    void Despawn(Entity combat) override;
    void Refresh(Entity combat) override;
    // The refresh of every refreshable child, in child order, with the pass's frame: the children the
    // game authors are stepped straight from the table built at the first spawn, without a virtual call.
    void Refresh(Entity combat, const CombatFrame& frame);

    // The object's transform, found once (an object keeps its transform for life).
    Platform::Transform& CachedTransform() {
        if (_transform == nullptr) _transform = &GetTransform();
        return *_transform;
    }

    std::vector<std::unique_ptr<ACombatChild>> _children;
    bool _initialized = false;
    // Built at the first spawn: the children that want a refresh, in child order.
    std::unique_ptr<std::vector<IRefresheableChildren*>> _refresheables;

private:
    enum class StepKind : std::uint8_t { Other, MoveForward, MoveToTarget, CompleteTimeout, TrailEffect };
    struct Step {
        IRefresheableChildren* Child = nullptr;
        StepKind Kind = StepKind::Other;
    };
    // The refreshable children with their kinds, inside the behaviour so a pass reads no further list;
    // a behaviour with more of them than fit is refreshed through the list.
    static constexpr std::size_t InlineSteps = 4;
    Step _steps[InlineSteps];
    std::size_t _stepCount = 0;
    Platform::Transform* _transform = nullptr;
};

class CombatBehaviour final : public ACombatBehaviour {
public:
    std::string TypeName() const override { return "CombatBehaviour"; }
};

// --- children

class AttachToBbox final : public ACombatChild {
public:
    void Spawn(Entity combat, ACombatBehaviour& parent) override;
    void Despawn(Entity, ACombatBehaviour&) override {}
    std::unique_ptr<ACombatChild> Clone() const override { return std::make_unique<AttachToBbox>(*this); }
};

class CompleteTimeout final : public ACombatChild, public IRefresheableChildren {
public:
    void Spawn(Entity combat, ACombatBehaviour& parent) override;
    void Despawn(Entity, ACombatBehaviour&) override {}
    void Refresh(Entity combat, ACombatBehaviour& parent) override;
    void Refresh(Entity combat, const CombatFrame& frame);
    std::unique_ptr<ACombatChild> Clone() const override { return std::make_unique<CompleteTimeout>(*this); }

    float _duration = 0.0f;
    float _start = 0.0f;
};

class MoveForward final : public ACombatChild, public IRefresheableChildren {
public:
    void Spawn(Entity, ACombatBehaviour&) override {}
    void Despawn(Entity, ACombatBehaviour&) override {}
    void Refresh(Entity combat, ACombatBehaviour& parent) override;
    void Refresh(Entity combat, ACombatBehaviour& parent, const CombatFrame& frame);
    std::unique_ptr<ACombatChild> Clone() const override { return std::make_unique<MoveForward>(*this); }

    float _speed = 0.0f;
};

class MoveToTarget final : public ACombatChild, public IRefresheableChildren {
public:
    void Spawn(Entity, ACombatBehaviour&) override {}
    void Despawn(Entity, ACombatBehaviour&) override {}
    void Refresh(Entity combat, ACombatBehaviour& parent) override;
    void Refresh(Entity combat, ACombatBehaviour& parent, const CombatFrame& frame);
    std::unique_ptr<ACombatChild> Clone() const override { return std::make_unique<MoveToTarget>(*this); }

    float _speed = 0.0f;
    bool _rotateToTarget = false;
    float _offsetUp = 0.0f;
    float _contactRadius = 0.0f;
};

// Draws a fading two-point line behind the object: the template's first line renderer.
class TrailEffect final : public ACombatChild, public IRefresheableChildren {
public:
    void Spawn(Entity combat, ACombatBehaviour& parent) override;
    void Despawn(Entity, ACombatBehaviour&) override {}
    void Refresh(Entity combat, ACombatBehaviour& parent) override;
    void Refresh(ACombatBehaviour& parent, const CombatFrame& frame);
    std::unique_ptr<ACombatChild> Clone() const override;

    float _duration = 1.0f;
    float _pointDistance = 1.0f;
    Platform::Color _startColor{1, 1, 1, 1};
    Platform::Color _endColor{1, 1, 1, 1};
    float _offset = 0.0f;

    Platform::Vector3 _start{}, _previous{}, _end{};
    float _startAt = 0.0f;
    bool _enabled = false;

private:
    // The template's line, found at spawn (or at the first refresh of a trail never spawned).
    Platform::Render::LineRenderer* Line(ACombatBehaviour& parent);
    Platform::Weak<Platform::Render::LineRenderer> _line;
    bool _lineFound = false;
};

// --- body boxes

class BboxColliderBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "BboxColliderBehaviour"; }

    // Inside the world-aligned box around the transformed offset, or less than 0.2 from it.
    bool IsCollideWith(Platform::Vector3 position) const;
    void Set(Platform::Vector3 size) { _size = size; }

    Platform::Vector3 _size{};
    Platform::Vector3 _offset{};
};

class PincushionBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "PincushionBehaviour"; }

    // The first box, in list order, the point touches; null when none does.
    BboxColliderBehaviour* FindCollider(Platform::Vector3 position) const;
    void RemapClonedReferences(const CloneMap& map) override;
    // A child object of `parent` named `name` at local `offset`, carrying a box of `size`.
    static BboxColliderBehaviour& CreateCollider(Platform::Transform& parent, const std::string& name,
                                                 Platform::Vector3 size, Platform::Vector3 offset);

    std::vector<Platform::Weak<BboxColliderBehaviour>> Colliders;
};

// "CombatBehaviour" (its children by type name), "BboxColliderBehaviour" and "PincushionBehaviour".
void RegisterCombatComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Combat
