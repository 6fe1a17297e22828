/*
 * Defines an audio clip id whose None is the all-zero value, so None() works before a factory
 * exists, while Create and Parse still need one.
 */
#pragma once
// Identifier kind of audio clips.

#include "foundation/identifier/DoubleId.hpp"

namespace Tolvar::Identifier {

struct AudioClipIdKind : KindDefaults {
    static constexpr std::string_view TypeName = "Tolvar.Identifier.AudioClipId";
    static constexpr std::string_view FactoryName = "Tolvar.Identifier.AudioClipIdFactory";
    static constexpr NoneRule None = NoneRule::Empty;
    static constexpr ParseRule Parsing = ParseRule::ExistingWords;
    // Enables Length() and SetLength(), which work on the count bits of A.
    static constexpr bool HasLength = true;
};

using AudioClipId = DoubleId<AudioClipIdKind>;
using AudioClipIdFactory = DoubleIdFactory<AudioClipIdKind>;

}  // namespace Tolvar::Identifier
