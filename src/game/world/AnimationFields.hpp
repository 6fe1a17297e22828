#pragma once
// Authored animations of scene and template documents: tweens of a 3D value, shakes and the resource
// particles that go with them.
//
// A tween is an object {"from", "to" ([x, y, z]), "duration", "delay", "endDelay" (seconds, default 0),
// "cycles" (default 1)}; without "from" it starts from the current value (a block animation's tween,
// which has no such choice, from zero). A tween field that is absent or null keeps the default
// settings, unless it is required. Faults fail the document with one message that names the field:
//   "field 'f' is needed", "field 'f' is not an object", or the message of the tween's own field.

#include "game/world/BlockAnimations.hpp"
#include "game/world/ResourceParticles.hpp"
#include "game/world/SignalObjects.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/ReferenceFields.hpp"

namespace Ecs::Game {

Vector3TweenSettings ReadTween(const Platform::Json& fields, const char* name, const Platform::DocumentContext& ctx,
                               Platform::Fields::Need need = Platform::Fields::Need::Optional);
// `tween` is the tween object itself.
VectorTweenSettings ReadVectorTween(const Platform::Json& tween, const Platform::DocumentContext& ctx);
VectorTweenSettings ReadVectorTween(const Platform::Json& fields, const char* name,
                                    const Platform::DocumentContext& ctx,
                                    Platform::Fields::Need need = Platform::Fields::Need::Optional);

// {"strength" [x, y, z], "duration", "frequency", "delay"}: the settings' defaults where absent.
ShakeSettings ReadShake(const Platform::Json& shake, const Platform::DocumentContext& ctx);
// Field "particle": a resource particle name, "None" when absent.
EResourceParticle ReadParticle(const Platform::Json& fields, const Platform::DocumentContext& ctx);

}  // namespace Ecs::Game
