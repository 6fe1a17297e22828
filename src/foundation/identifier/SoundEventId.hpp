/*
 * Instantiates the id and factory templates for a kind that differs from its WordNone neighbours.
 * It uses the Empty none rule, parses under ExistingWords and sets HasLength, all fixed at compile
 * time.
 */
#pragma once
// Identifier kind of sound events.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct SoundEventIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.SoundEventId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.SoundEventIdFactory";
    static constexpr NoneRule None = NoneRule::Empty;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    static constexpr bool HasLength = true;
};

using SoundEventId = DoubleId<SoundEventIdKind>;
using SoundEventIdFactory = DoubleIdFactory<SoundEventIdKind>;

}  // namespace Tolvar::Identifier
