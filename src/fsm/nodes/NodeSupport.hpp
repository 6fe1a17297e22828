#pragma once
// What the game's nodes share: enumerations written as their member names, the clocks and the game
// data published for nodes, and the entity a brain drives.

#include <string>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/GraphDocument.hpp"
#include "fsm/nodes/WorldNodes.hpp"
#include "game/world/GameDatabase.hpp"

namespace Ecs::Fsm::Nodes {

// An enumeration written as its member's name.
template <Tolvar::Extensions::NamedEnum E>
void VisitEnum(FieldVisitor& fields, const char* name, E& value, E fallback) {
    std::string text = Tolvar::Extensions::EnumToString(value);
    fields.Text(name, text, Tolvar::Extensions::EnumToString(fallback));
    if (!fields.Reading()) return;
    const auto found = Tolvar::Extensions::FindEnumByName<E>(text);
    if (!found) fields.Fail("'" + text + "' is not a " + std::string(Tolvar::Extensions::EnumNames<E>::TypeName));
    value = *found;
}

void VisitCondition(FieldVisitor& fields, ECondition& condition, const char* name = "condition");

// The frame's delta and the real time since start-up of the published clock.
float Delta();
float Now();
const Game::IGameDatabase& Database();

// The game entity the brain drives and its world.
inline World& WorldOf(Entity entity) { return ArchExtensions::GetWorld(entity); }
inline EntityReference OwnerReferenceOf(Entity brain) { return WorldOf(brain).Get<Parent>(brain).Reference; }

// A reference of this brain entity, as minions and dialogs keep it.
inline EntityReference BrainReference(Entity brain) { return WorldOf(brain).Reference(brain); }

}  // namespace Ecs::Fsm::Nodes

namespace Ecs::Fsm::Nodes {
// The not-implemented error of a read-only value, with a message of its own.
class NotPossibleException : public Tolvar::TweenEditor::NotImplementedException {
public:
    const char* what() const noexcept override { return "It is not possible!"; }
};
}  // namespace Ecs::Fsm::Nodes
