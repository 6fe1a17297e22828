/*
 * Instantiates the DoubleId templates with a kind struct whose constants are compile-time
 * settings. A constant declared here hides one of the same name in KindDefaults, here giving
 * WordNone and unsupported parsing.
 */
#pragma once
// Identifier kind of quest queues.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct QuestQueueIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.QuestQueueId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.QuestQueueIdFactory";
    static constexpr NoneRule None = NoneRule::WordNone;
    static constexpr ParseRule Parsing = ParseRule::Unsupported;
};

using QuestQueueId = DoubleId<QuestQueueIdKind>;
using QuestQueueIdFactory = DoubleIdFactory<QuestQueueIdKind>;

}  // namespace Tolvar::Identifier
