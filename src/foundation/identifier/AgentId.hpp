/*
 * Defines an agent id on the shared template; its None is the word "None", so AgentId::None()
 * needs a registered factory, and Parse leaves the word list unchanged.
 */
#pragma once
// Identifier kind of agents.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct AgentIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.AgentId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.AgentIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
};

using AgentId = DoubleId<AgentIdKind>;
using AgentIdFactory = DoubleIdFactory<AgentIdKind>;

}  // namespace Tolvar::Identifier
