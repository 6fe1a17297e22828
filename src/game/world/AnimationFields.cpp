/*
 * Turns JSON fields of authored documents into tween, shake and particle settings. Both tween
 * forms go through ReadTweenObject, so they share field names and defaults; the named-field
 * overloads first let TweenField check presence and type. Faults are reported through the document
 * context.
 */
#include "game/world/AnimationFields.hpp"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/ValueFields.hpp"

namespace Ecs::Game {

namespace {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// A missing and a null "from" both set FromCurrent. For example, {"to": [0, 2, 0], "duration":
// 0.5} gives FromCurrent true, no delays and one cycle.
Vector3TweenSettings ReadTweenObject(const Json& t, const DocumentContext& ctx) {
    Vector3TweenSettings settings;
    const auto from = t.find("from");
    settings.FromCurrent = from == t.end() || from->is_null();
    settings.From = F::GetVector3(t, "from", {}, ctx);
    settings.To = F::GetVector3(t, "to", {}, ctx);
    settings.Duration = F::GetFloat(t, "duration", 0.0f, ctx);
    settings.StartDelay = F::GetFloat(t, "delay", 0.0f, ctx);
    settings.EndDelay = F::GetFloat(t, "endDelay", 0.0f, ctx);
    settings.Cycles = F::GetInt(t, "cycles", 1, ctx);
    return settings;
}

// The object field `name`; nullptr when it is absent and not required.
const Json* TweenField(const Json& fields, const char* name, const DocumentContext& ctx, F::Need need) {
    const Json* tween = F::FieldValue(fields, name, need, ctx);
    // A null pointer passes this check, leaving the callers to supply default settings for it.
    if (tween != nullptr && !tween->is_object()) ctx.Fail(std::string("field '") + name + "' is not an object");
    return tween;
}

}  // namespace

Vector3TweenSettings ReadTween(const Json& fields, const char* name, const DocumentContext& ctx, F::Need need) {
    const Json* tween = TweenField(fields, name, ctx, need);
    return tween == nullptr ? Vector3TweenSettings{} : ReadTweenObject(*tween, ctx);
}

// Copies field by field and drops FromCurrent, as the target settings take a plain StartValue;
// without "from" that is the default vector.
VectorTweenSettings ReadVectorTween(const Json& tween, const DocumentContext& ctx) {
    const Vector3TweenSettings read = ReadTweenObject(tween, ctx);
    VectorTweenSettings settings;
    settings.StartValue = read.From;
    settings.EndValue = read.To;
    settings.Duration = read.Duration;
    settings.StartDelay = read.StartDelay;
    settings.EndDelay = read.EndDelay;
    settings.Cycles = read.Cycles;
    return settings;
}

VectorTweenSettings ReadVectorTween(const Json& fields, const char* name, const DocumentContext& ctx, F::Need need) {
    const Json* tween = TweenField(fields, name, ctx, need);
    return tween == nullptr ? VectorTweenSettings{} : ReadVectorTween(*tween, ctx);
}

// Strength, duration and frequency fall back to the values a fresh ShakeSettings holds, so
// changing those defaults also changes documents that omit the fields. The delay falls back to 0
// regardless.
ShakeSettings ReadShake(const Json& f, const DocumentContext& ctx) {
    ShakeSettings settings;
    settings.Strength = F::GetVector3(f, "strength", settings.Strength, ctx);
    settings.Duration = F::GetFloat(f, "duration", settings.Duration, ctx);
    settings.Frequency = F::GetFloat(f, "frequency", settings.Frequency, ctx);
    settings.StartDelay = F::GetFloat(f, "delay", 0.0f, ctx);
    return settings;
}

EResourceParticle ReadParticle(const Json& fields, const DocumentContext& ctx) {
    // Built once, on the first call. Lookup is exact and case-sensitive: "Stone" is found, "stone"
    // fails the document. A new particle kind needs an entry here before documents can name it.
    static const std::map<std::string, EResourceParticle> names = {
        {"None", EResourceParticle::None},           {"Leafs", EResourceParticle::Leafs},
        {"WoodChips", EResourceParticle::WoodChips}, {"Sword", EResourceParticle::Sword},
        {"Stone", EResourceParticle::Stone},         {"Dust", EResourceParticle::Dust},
        {"Grass", EResourceParticle::Grass},         {"Fire", EResourceParticle::Fire},
        {"Flare", EResourceParticle::Flare},         {"ArrowHit", EResourceParticle::ArrowHit}};
    const std::string name = F::GetString(fields, "particle", "None", ctx);
    const auto it = names.find(name);
    // Fail must not return here, since the line below dereferences the iterator.
    if (it == names.end()) ctx.Fail("field 'particle': unknown particle kind '" + name + "'");
    return it->second;
}

}  // namespace Ecs::Game
