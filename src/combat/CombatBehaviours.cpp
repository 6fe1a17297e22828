/*
 * Runs the scene objects that stand for combat entities. A combat behaviour owns a list of
 * children and passes spawn, despawn and refresh on to them; depending on their type they move the
 * transform and write the result back to the combat world, draw a trail, attach the object to a
 * body box or add Complete when the flight is over. World and clock are normally read once per
 * refresh into a frame the children share. The rest holds the body boxes that positions are tested
 * against, and the readers that build these components from scene documents.
 */
#include "combat/CombatBehaviours.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/ecs/Parent.hpp"
#include "app/input/InputComponents.hpp"
#include "combat/CombatContext.hpp"
#include "game/world/GameComponents.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/ReferenceFields.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Combat {

namespace {

using Platform::Vector3;

// Throws where the lookup gives null, so callers can use the reference without a check of their
// own.
World& WorldOf(Entity entity) {
    World* world = World::Get(entity.WorldId);
    if (!world) throw MissingComponentException("The world of " + entity.ToString() + " is gone");
    return *world;
}

// The same clock as CombatFrame's Now, so a start time taken at spawn can be subtracted from a
// frame's time.
float Now() { return CombatDependencies::RequireTime().RealtimeSinceStartup(); }

// The point of segment a-b closest to the centre is at most the radius away.
bool SegmentTouchesSphere(Vector3 a, Vector3 b, Vector3 centre, float radius) {
    const Vector3 ab = b - a;
    const float length = ab.SqrMagnitude();
    // The share of the way from a to b at which the line passes closest to the centre. Equal ends
    // would divide by zero, so t stays 0 and the distance from a decides. With a at the origin, b
    // at (0, 0, 10), the centre at (1, 0, 4) and radius 1, t is 40 / 100 = 0.4, the closest point
    // is (0, 0, 4) and the distance of 1 still counts as a touch.
    float t = length > 0.0f ? Vector3::Dot(centre - a, ab) / length : 0.0f;
    // Without the clamp a sphere beyond either end would count as touched by the extended line.
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector3 closest = a + ab * t;
    return (closest - centre).SqrMagnitude() <= radius * radius;
}

}  // namespace

CombatFrame CombatFrame::Of(Entity combat) { return Of(WorldOf(combat)); }

CombatFrame CombatFrame::Of(World& combat) {
    const Tolvar::ITime& time = CombatDependencies::RequireTime();
    return {combat, time.Delta(), time.RealtimeSinceStartup()};
}

// ---------------------------------------------------------------- behaviour

ACombatBehaviour::ACombatBehaviour(const ACombatBehaviour& other) : Platform::Behaviour(other) {
    // Only the children are cloned. The step table and the refreshable list point at the other
    // object's children, so they are not copied; the clone builds its own at its first spawn.
    for (const auto& child : other._children) _children.push_back(child->Clone());
}

void ACombatBehaviour::Awake() {
    Platform::GameObject& object = GetGameObject();
    // The instance id keeps copies of one template apart by name: "Arrow" with id 42 becomes
    // "Arrow42".
    object.SetName(object.GetName() + std::to_string(object.GetInstanceId()));
}

void ACombatBehaviour::Spawn(Entity combat) {
    // Sorting the children happens once and survives reuse of the object. A child added after the
    // first spawn would be spawned and despawned but not refreshed.
    if (!_initialized) {
        for (const auto& child : _children)
            if (auto* refresheable = dynamic_cast<IRefresheableChildren*>(child.get())) {
                if (!_refresheables) _refresheables = std::make_unique<std::vector<IRefresheableChildren*>>();
                _refresheables->push_back(refresheable);
                StepKind kind = StepKind::Other;
                // The kind is found by dynamic_cast once here, so that each refresh can switch on
                // it and cast statically.
                if (dynamic_cast<MoveForward*>(refresheable))
                    kind = StepKind::MoveForward;
                else if (dynamic_cast<MoveToTarget*>(refresheable))
                    kind = StepKind::MoveToTarget;
                else if (dynamic_cast<CompleteTimeout*>(refresheable))
                    kind = StepKind::CompleteTimeout;
                else if (dynamic_cast<TrailEffect*>(refresheable))
                    kind = StepKind::TrailEffect;
                if (_stepCount < InlineSteps) _steps[_stepCount] = {refresheable, kind};
                // Counts past the table's capacity too: a count above InlineSteps is how Refresh
                // knows that the table is incomplete.
                ++_stepCount;
            }
        _initialized = true;
    }
    for (const auto& child : _children) child->Spawn(combat, *this);
    // Added after the children have set their start values, and only where there is something to
    // refresh.
    if (_refresheables) WorldOf(combat).Add(combat, Refresheable{});
}

void ACombatBehaviour::Despawn(Entity combat) {
    for (const auto& child : _children) child->Despawn(combat, *this);
}

void ACombatBehaviour::Refresh(Entity combat) {
    // Checked before the frame is made, so a behaviour with nothing to refresh needs neither world
    // nor clock.
    if (!_refresheables) return;
    Refresh(combat, CombatFrame::Of(combat));
}

void ACombatBehaviour::Refresh(Entity combat, const CombatFrame& frame) {
    if (!_refresheables) return;
    if (_stepCount > InlineSteps) {
        // The list holds all refreshable children, the table only the first ones, so a long list
        // is walked in full. The known kinds then make a frame of their own at each call.
        for (IRefresheableChildren* child : *_refresheables) child->Refresh(combat, *this);
        return;
    }
    // Steps run in the order of the children: a trail listed after a movement is drawn from this
    // frame's position, one listed before it from the last.
    for (std::size_t i = 0; i < _stepCount; ++i) {
        const Step step = _steps[i];
        switch (step.Kind) {
            case StepKind::MoveForward:
                static_cast<MoveForward*>(step.Child)->Refresh(combat, *this, frame);
                break;
            case StepKind::MoveToTarget:
                static_cast<MoveToTarget*>(step.Child)->Refresh(combat, *this, frame);
                break;
            case StepKind::CompleteTimeout:
                static_cast<CompleteTimeout*>(step.Child)->Refresh(combat, frame);
                break;
            case StepKind::TrailEffect:
                static_cast<TrailEffect*>(step.Child)->Refresh(*this, frame);
                break;
            case StepKind::Other:
                step.Child->Refresh(combat, *this);
                break;
        }
    }
}

// ---------------------------------------------------------------- children

void AttachToBbox::Spawn(Entity combat, ACombatBehaviour& parent) {
    BboxColliderBehaviour* box = nullptr;
    // An attached object has a parent, so MoveForward treats it in world pose from then on.
    // Without a box its parent stays as it was.
    if (CombatResources::TryGetBboxCollider(combat, box))
        parent.GetGameObject().GetTransform().SetParent(&box->GetGameObject().GetTransform(), true);
}

// Taken at each spawn, so a reused object gets its full duration again.
void CompleteTimeout::Spawn(Entity, ACombatBehaviour&) { _start = Now(); }

void CompleteTimeout::Refresh(Entity combat, ACombatBehaviour&) { Refresh(combat, CombatFrame::Of(combat)); }

void CompleteTimeout::Refresh(Entity combat, const CombatFrame& frame) {
    // The comparison is strict: with a duration of 2, an age of exactly 2 still waits for the next
    // refresh.
    if (frame.Now - _start > _duration) frame.Combat.Add(combat, Ecs::Input::Complete{});
}

void MoveForward::Refresh(Entity combat, ACombatBehaviour& parent) { Refresh(combat, parent, CombatFrame::Of(combat)); }

void MoveForward::Refresh(Entity combat, ACombatBehaviour& parent, const CombatFrame& frame) {
    Platform::Transform& t = parent.CachedTransform();
    // A free-flying object (no parent) is read and moved in its local pose, which is its world pose.
    const bool free = t.GetParent() == nullptr;
    const Vector3 at = free ? t.GetLocalPosition() : t.GetPosition();
    const Platform::Quaternion rotation = free ? t.GetLocalRotation() : t.GetRotation();
    // The step scales with the frame's length along the object's own forward axis: speed 20 and a
    // delta of 0.05 move it one unit.
    const Vector3 position = at + rotation * Vector3::Forward() * (_speed * frame.Delta);
    if (free)
        t.SetLocalPosition(position);
    else
        t.SetPosition(position);
    // Keeps the entity's Position equal to the transform for code that reads only the combat
    // world.
    frame.Combat.Set(combat, Game::Position(position));
}

void MoveToTarget::Refresh(Entity combat, ACombatBehaviour& parent) {
    Refresh(combat, parent, CombatFrame::Of(combat));
}

void MoveToTarget::Refresh(Entity combat, ACombatBehaviour& parent, const CombatFrame& frame) {
    World& world = frame.Combat;
    Platform::Transform& t = parent.CachedTransform();
    const Vector3 start = t.GetPosition();
    const EntityReference target = world.Get<Target>(combat).Reference;
    World* game = World::Get(target.Entity.WorldId);
    // The target lives in another world, which may be gone as a whole. In either case the flight
    // is complete where the object stands, without a last move.
    if (!game || !game->IsAlive(target)) {
        world.Add(combat, Ecs::Input::Complete{});
        return;
    }
    // The flight aims above the target's origin: with an offset of 1, a target at (0, 0, 5) is
    // approached at (0, 1, 5).
    const Vector3 centre = game->Get<Game::Position>(target.Entity).Vector + Vector3::Up() * _offsetUp;
    const Vector3 towards = centre - start;
    const float length = towards.Magnitude();
    // Standing on the centre is a contact; there is no direction left to fly in.
    if (length <= 0.0f) {
        world.Add(combat, Ecs::Input::Complete{});
        return;
    }
    const Vector3 dir = towards / length;
    const Vector3 end = start + dir * (_speed * frame.Delta);
    // Turned while still at the start of the step. After a step past the centre the target would
    // lie behind and the object would flip round.
    if (_rotateToTarget) t.LookAt(centre);
    t.SetPosition(end);
    world.Set(combat, Game::Position(end));
    world.Set(combat, Game::Normal(dir));
    // The step is not cut short at the centre, so the whole path is tested and not just its end.
    // One unit away, speed 40 and a delta of 0.05 make a step of 2, which ends one unit beyond;
    // with a radius of 0.5 the end alone would miss, but the path runs through the centre.
    if (SegmentTouchesSphere(start, end, centre, _contactRadius)) world.Add(combat, Ecs::Input::Complete{});
}

// Copies the authored settings only. The line, the times and the points belong to a running trail
// of the original's object, and Spawn sets them anew.
std::unique_ptr<ACombatChild> TrailEffect::Clone() const {
    auto copy = std::make_unique<TrailEffect>();
    copy->_duration = _duration;
    copy->_pointDistance = _pointDistance;
    copy->_startColor = _startColor;
    copy->_endColor = _endColor;
    copy->_offset = _offset;
    return copy;
}

Platform::Render::LineRenderer* TrailEffect::Line(ACombatBehaviour& parent) {
    if (!_lineFound) {
        auto* line = parent.GetGameObject().GetComponentInChildren<Platform::Render::LineRenderer>(true);
        // The trail draws two points, whatever the template authored.
        if (line && line->positions.size() < 2) line->positions.resize(2);
        _line = Platform::Weak<Platform::Render::LineRenderer>::From(line);
        // Records that the search was made, not that it succeeded, so an object without a line is
        // not searched again at each refresh.
        _lineFound = true;
    }
    return _line.Get();
}

void TrailEffect::Spawn(Entity combat, ACombatBehaviour& parent) {
    // Found anew at every spawn: the pooled object may have been given its line since.
    _lineFound = false;
    _startAt = Now();
    // All three points begin at the entity's Position, so a reused object draws no streak from
    // where it was last shown.
    _start = _previous = _end = WorldOf(combat).Get<Game::Position>(combat).Vector;
    if (auto* line = Line(parent)) {
        line->SetPosition(0, _start);
        line->SetPosition(1, _previous);
    }
    _enabled = true;
}

void TrailEffect::Refresh(Entity combat, ACombatBehaviour& parent) {
    if (!_enabled) return;
    Refresh(parent, CombatFrame::Of(combat));
}

void TrailEffect::Refresh(ACombatBehaviour& parent, const CombatFrame& frame) {
    if (!_enabled) return;
    // A trail without a length of time is over at once.
    const float t = _duration > 0.0f ? (frame.Now - _startAt) / _duration : 1.0f;
    // Cleared before the drawing below, so the frame that reaches the end still updates the line
    // once and the next refresh returns at the top.
    _enabled = t < 1.0f;
    Platform::Transform& transform = parent.CachedTransform();
    _start = transform.GetPosition() + transform.Forward() * _offset;
    const float d = Vector3::Distance(_start, _previous);
    Vector3 tail;
    // The tail follows the head by way of two older points. With a point distance of 1 and a start
    // at 0, a head at 1.2 makes 1.2 the newer point and leaves the tail at 0. At 1.8 the head is
    // 0.6 past it, so the tail is at 0.6 of the way, 0.72; at 2.4 the points shift again and the
    // tail reaches 1.2 without a jump.
    if (d > _pointDistance) {
        _end = _previous;
        _previous = _start;
        tail = _end;
    } else {
        // With a point distance of zero any movement takes the branch above, so only a resting
        // head comes here, and the fixed share avoids dividing zero by zero.
        const float share = _pointDistance > 0.0f ? d / _pointDistance : 1.0f;
        tail = _end + (_previous - _end) * share;
    }
    auto* line = Line(parent);
    if (!line) return;
    line->SetPosition(0, _start);
    line->SetPosition(1, tail);
    Platform::Color start = _startColor;
    Platform::Color end = _endColor;
    // Both ends fade evenly from the authored colours, which stay untouched so that the fading
    // does not add up over frames. A quarter of the way through, an alpha of 0.8 is drawn as 0.6.
    start.a *= 1.0f - t;
    end.a *= 1.0f - t;
    line->startColor = start;
    line->endColor = end;
}

// ---------------------------------------------------------------- body boxes

bool BboxColliderBehaviour::IsCollideWith(Vector3 p) const {
    // Only the centre follows the object's transform. The size is laid along the world axes, so
    // the box does not turn with the object.
    const Vector3 centre = GetGameObject().GetTransform().TransformPoint(_offset);
    const Vector3 half = _size * 0.5f;
    // The point of the box nearest to p; for a p inside the box it is p itself and the distance is
    // zero.
    const Vector3 q{std::clamp(p.x, centre.x - half.x, centre.x + half.x),
                    std::clamp(p.y, centre.y - half.y, centre.y + half.y),
                    std::clamp(p.z, centre.z - half.z, centre.z + half.z)};
    // Compares squares, so 0.04 stands for a distance of 0.2: a point 0.1 outside a face still
    // collides, one 0.3 away does not.
    return (p - q).SqrMagnitude() < 0.04f;
}

BboxColliderBehaviour* PincushionBehaviour::FindCollider(Vector3 position) const {
    // Where boxes overlap, the first in the list wins; entries whose box is gone are skipped.
    for (const auto& weak : Colliders)
        if (BboxColliderBehaviour* box = weak.Get(); box && box->IsCollideWith(position)) return box;
    return nullptr;
}

// A cloned list still points at the original's boxes. Each entry for which the map yields a box is
// turned to that copy; the others keep their reference.
void PincushionBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto& reference : Colliders)
        if (BboxColliderBehaviour* original = reference.Get())
            if (auto* copy = dynamic_cast<BboxColliderBehaviour*>(map(original)))
                reference = Platform::Weak<BboxColliderBehaviour>::From(copy);
}

BboxColliderBehaviour& PincushionBehaviour::CreateCollider(Platform::Transform& parent, const std::string& name,
                                                           Vector3 size, Vector3 offset) {
    Platform::GameObject& object = Platform::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    // The offset becomes the child object's local position, and the box itself is given only the
    // size. The new box is not entered in Colliders here, so FindCollider knows it only once it is
    // added there.
    object.GetTransform().SetLocalPosition(offset);
    auto& box = object.AddComponent<BboxColliderBehaviour>();
    box.Set(size);
    return box;
}

// ---------------------------------------------------------------- scene documents

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// Builds one child from its entry. Each read passes the new child's own initial value as the
// fallback, so the defaults are kept in the child types and not repeated here.
std::unique_ptr<ACombatChild> ReadChild(const Json& entry, DocumentContext& c) {
    if (!entry.is_object() || !entry.contains("type") || !entry.at("type").is_string())
        c.Fail("a combat child needs a text \"type\"");
    const std::string type = entry.at("type").get<std::string>();
    // Stands in for missing "fields", so an entry with nothing but a type is valid and gives a
    // child with its defaults.
    static const Json empty = Json::object();
    const Json& f = entry.contains("fields") ? entry.at("fields") : empty;
    if (!f.is_object()) c.Fail("the fields of the combat child '" + type + "' must be an object");
    if (type == "AttachToBbox") return std::make_unique<AttachToBbox>();
    if (type == "CompleteTimeout") {
        auto child = std::make_unique<CompleteTimeout>();
        child->_duration = F::GetFloat(f, "duration", child->_duration, c);
        return child;
    }
    if (type == "MoveForward") {
        auto child = std::make_unique<MoveForward>();
        child->_speed = F::GetFloat(f, "speed", child->_speed, c);
        return child;
    }
    if (type == "MoveToTarget") {
        auto child = std::make_unique<MoveToTarget>();
        child->_speed = F::GetFloat(f, "speed", child->_speed, c);
        child->_rotateToTarget = F::GetBool(f, "rotateToTarget", child->_rotateToTarget, c);
        child->_offsetUp = F::GetFloat(f, "offsetUp", child->_offsetUp, c);
        child->_contactRadius = F::GetFloat(f, "contactRadius", child->_contactRadius, c);
        return child;
    }
    if (type == "TrailEffect") {
        auto child = std::make_unique<TrailEffect>();
        child->_duration = F::GetFloat(f, "duration", child->_duration, c);
        child->_pointDistance = F::GetFloat(f, "pointDistance", child->_pointDistance, c);
        child->_startColor = F::GetColor(f, "startColor", child->_startColor, c);
        child->_endColor = F::GetColor(f, "endColor", child->_endColor, c);
        child->_offset = F::GetFloat(f, "offset", child->_offset, c);
        return child;
    }
    // Names must match exactly. A new child type needs a branch above, and a StepKind as well if
    // it is to share the frame; otherwise it is refreshed as Other.
    c.Fail("unknown combat child type '" + type + "'");
}

}  // namespace

void RegisterCombatComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CombatBehaviour>("CombatBehaviour", [](CombatBehaviour& b, const Json& f, DocumentContext& c) {
        // A behaviour without children is allowed; its spawn then adds no Refresheable.
        if (!f.contains("children")) return;
        const Json& children = f.at("children");
        if (!children.is_array()) c.Fail("field 'children' must be a list of combat children");
        // The document's order becomes the order in which children are spawned, refreshed and
        // despawned.
        for (const Json& entry : children) b._children.push_back(ReadChild(entry, c));
    });
    registry.Register<BboxColliderBehaviour>("BboxColliderBehaviour",
                                             [](BboxColliderBehaviour& b, const Json& f, DocumentContext& c) {
                                                 b._size = F::GetVector3(f, "size", b._size, c);
                                                 b._offset = F::GetVector3(f, "offset", b._offset, c);
                                             });
    registry.Register<PincushionBehaviour>("PincushionBehaviour",
                                           [](PincushionBehaviour& p, const Json& f, DocumentContext& c) {
                                               F::ReadReferences(f, "colliders", p.Colliders, c);
                                           });
}

}  // namespace Ecs::Combat
