/*
 * Gives graph nodes the published clock and game database, fetched anew on each call, and the
 * written form of a comparison condition. The accessors turn a service that is not published into
 * a NullReferenceException, so the nodes calling them need no null check of their own.
 */
#include "fsm/nodes/NodeSupport.hpp"

namespace Ecs::Fsm::Nodes {

namespace {
constexpr std::initializer_list<const char*> Conditions = {"Equal", "NotEqual",       "Greater",
                                                           "Less",  "GreaterOrEqual", "LessOrEqual"};
const Tolvar::ITime& Clock() {
    const Tolvar::ITime* time = FsmDependencies::Time();
    if (!time) throw Tolvar::Extensions::NullReferenceException("No clock is published for the state machines");
    return *time;
}
}  // namespace

void VisitCondition(FieldVisitor& fields, ECondition& condition, const char* name) {
    fields.Choice(name, Conditions, condition);
}

float Delta() { return Clock().Delta(); }
float Now() { return Clock().RealtimeSinceStartup(); }

const Game::IGameDatabase& Database() {
    const Game::IGameDatabase* database = FsmDependencies::Database();
    if (!database)
        throw Tolvar::Extensions::NullReferenceException("No game database is published for the state machines");
    return *database;
}

}  // namespace Ecs::Fsm::Nodes
