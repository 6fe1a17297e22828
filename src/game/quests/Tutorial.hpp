#pragma once
// What the tutorial quests' graphs do besides counting: compass arrows at things of the world,
// arrows at interface elements, the HUD's button bits, the joystick hint, and structures locked
// until the tutorial opens them. A brain keeps its world arrows in its entity store under a key
// ("Arrow", or a completion variable's name); a released brain retires the arrows it made.

#include <string>
#include <vector>

#include "app/game/EHudButtons.hpp"
#include "foundation/extensions/EQuadrant.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Color.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

// The structures the tutorial keeps locked (the HUD hides their buttons; the save keeps the list).
struct TutorialVariables {
    static std::vector<StructureId>& BlockedStructures();
    // Appends when blocking an id not listed, removes when unblocking a listed one.
    static void SetStructureBlock(const StructureId& id, bool isBlocked);
};

// Arrows of the world: a compass arrow entity pointing at something, kept per brain under a key.
struct TutorialArrows {
    static constexpr const char* Key = "Arrow";
    // The arrow stored under the key when it is alive; a dead one is forgotten.
    static bool TryGetLive(Entity brain, const std::string& key, EntityReference& arrow);
    // Retires the arrow under the key, if alive, and forgets the key.
    static void Remove(Entity brain, const std::string& key);
    static void Retire(const EntityReference& arrow);
    // A new arrow in the game world, remembered under the key and retired with the brain.
    static Entity Create(Entity brain, const std::string& key, const Compass& compass);
};

class PointAt : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;
    // Points the brain's "Arrow" at the entity (nothing for the null entity).
    static void Point(Entity brain, Entity target, const Platform::Color& color, const Fsm::BlackboardReference& icon);

    Fsm::BlackboardReference TargetEntity;
    Platform::Color Color{1.0f, 0.0f, 0.0f, 1.0f};
    Fsm::BlackboardReference Icon;
};

// Points at the first target whose completion flag equals _isPointAtIf; none: nothing changes.
class PointAts : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    std::vector<Fsm::BlackboardReference> TargetEntities;
    std::vector<Fsm::BlackboardReference> IsCompleted;
    Platform::Color Color{1.0f, 0.0f, 0.0f, 1.0f};
    Fsm::BlackboardReference Icon;

private:
    bool _isPointAtIf = true;
};

inline constexpr Platform::Color TutorialYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// An arrow at the nearest agent or resource of an id.
class PointAtType : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;
    static void Point(Entity brain, const std::string& key, ECompassType type, const std::string& target,
                      const Platform::Color& color);

    ECompassType Type = ECompassType::Object;
    Fsm::BlackboardReference TargetId;

private:
    Platform::Color _color = TutorialYellow;
};

// One arrow at the first pending target; the arrows of every other entry are retired.
class PointAtTypes : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    ECompassType Type = ECompassType::Object;
    std::vector<Fsm::BlackboardReference> TargetsId;
    std::vector<Fsm::BlackboardReference> IsCompleted;

private:
    bool _isPointAtIf = false;
    Platform::Color _color = TutorialYellow;
};

class RemoveArrow : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override { TutorialArrows::Remove(brain, TutorialArrows::Key); }
};

class RemoveArrows : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    std::vector<Fsm::BlackboardReference> _arrows;
};

// Adds an interface arrow unless an equal one is pending.
class PointAtUi : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;
    static Quendle::ArrowPointer Pointer(Entity brain, Quendle::EArrowPointer type,
                                         const Fsm::BlackboardReference& path, const Fsm::BlackboardReference& name,
                                         const Fsm::BlackboardReference& index);

protected:
    Quendle::EArrowPointer _type = Quendle::EArrowPointer::Default;
    Fsm::BlackboardReference _path;
    Fsm::BlackboardReference _name;
    Fsm::BlackboardReference _index;

private:
    Tolvar::Extensions::EQuadrant _quadrant = Tolvar::Extensions::EQuadrant::Right;
    float _rotation = 0.0f;
};

// Removes every pending interface arrow equal to its own.
class StopPointAtUi : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    Quendle::EArrowPointer _type = Quendle::EArrowPointer::Default;
    Fsm::BlackboardReference _path;
    Fsm::BlackboardReference _name;
    Fsm::BlackboardReference _index;
};

class SetUiButtonVisibility : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    Tolvar::EHudButtons _buttons = Tolvar::EHudButtons::None;
    Fsm::BlackboardReference _isVisible;
};

// Switches the HUD's joystick hint (the window-world entity at the path "Tutorial.Movement").
class ShowMovementTutorial : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    bool _enabled = false;
};

class SetStructureBlock : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference StructureId;
    Fsm::BlackboardReference IsBlocked;
};

}  // namespace Ecs::Game
