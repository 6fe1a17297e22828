/*
 * Turns JSON fields into animation curves and gradients, reporting malformed input through the
 * document context. Both readers fetch their value with FieldValue, which settles absent, null and
 * required fields before any parsing. A curve then goes by its JSON type: text to Named,
 * everything else to Keys, which validates, sorts and fills in tangents. Code after a ctx.Fail
 * call relies on that call not returning.
 */
#include "platform/scene/ValueFields.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Fields {

namespace {

using Tweening::AnimationCurve;
using Tweening::Keyframe;

std::string Quoted(const char* name) { return std::string("field '") + name + "'"; }

// The index counts from zero in document order, so "key 2" is the third entry written.
std::string KeyFault(const char* name, std::size_t index) {
    return Quoted(name) + ": key " + std::to_string(index) + " is not ";
}

AnimationCurve Named(const std::string& curve, const char* name, const DocumentContext& ctx) {
    if (curve == "Linear") return AnimationCurve::Linear(0, 0, 1, 1);
    if (curve == "EaseInOut") return AnimationCurve::EaseInOut(0, 0, 1, 1);
    ctx.Fail(Quoted(name) + " is not one of Linear, EaseInOut");
}

// Remembers whether tangents were authored, because a zero tangent is a valid value and cannot
// mark a missing one.
struct AuthoredKey {
    Keyframe key;
    bool tangents = false;
};

AuthoredKey ReadKey(const Json& key, const char* name, std::size_t index, const DocumentContext& ctx) {
    // Size and number checks come first, so the indexed reads and conversions below cannot meet a
    // missing or non-numeric entry.
    const bool shaped = key.is_array() && (key.size() == 2 || key.size() == 4) &&
                        std::all_of(key.begin(), key.end(), [](const Json& n) { return n.is_number(); });
    if (!shaped) ctx.Fail(KeyFault(name, index) + "[time, value] or [time, value, in, out]");
    AuthoredKey authored{{key[0].get<float>(), key[1].get<float>()}, key.size() == 4};
    if (authored.tangents) {
        authored.key.inTangent = key[2].get<float>();
        authored.key.outTangent = key[3].get<float>();
    }
    return authored;
}

float Slope(const Keyframe& from, const Keyframe& to) {
    const float dt = to.time - from.time;
    // Two keys at the same time have no finite slope; 0 avoids the division by zero.
    return dt > 0.0f ? (to.value - from.value) / dt : 0.0f;
}

AnimationCurve Keys(const Json& list, const char* name, const DocumentContext& ctx) {
    if (!list.is_array() || list.empty()) ctx.Fail(Quoted(name) + " is not a list of keys");
    std::vector<AuthoredKey> authored;
    authored.reserve(list.size());
    for (const Json& key : list) authored.push_back(ReadKey(key, name, authored.size(), ctx));
    // Sorting must precede the slopes, which use neighbours in time. Being stable, it keeps keys
    // with equal times in document order, so a step can be written as two such keys.
    std::stable_sort(authored.begin(), authored.end(),
                     [](const AuthoredKey& a, const AuthoredKey& b) { return a.key.time < b.key.time; });
    std::vector<Keyframe> keys;
    keys.reserve(authored.size());
    for (std::size_t i = 0; i < authored.size(); ++i) {
        Keyframe key = authored[i].key;
        // For keys [0, 0], [2, 1], [3, 4] the middle key gets an in tangent of 0.5 and an out
        // tangent of 3. The first key's in tangent and the last key's out tangent have no
        // neighbour and keep their Keyframe values.
        if (!authored[i].tangents) {
            if (i > 0) key.inTangent = Slope(authored[i - 1].key, key);
            if (i + 1 < authored.size()) key.outTangent = Slope(key, authored[i + 1].key);
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

}  // namespace

// The returned pointer points into `fields` and lasts only as long as that JSON stays alive and
// unchanged.
const Json* FieldValue(const Json& fields, const char* name, Need need, const DocumentContext& ctx) {
    auto it = fields.find(name);
    if (it != fields.end() && !it->is_null()) return &*it;
    if (need == Need::Required) ctx.Fail(Quoted(name) + " is needed");
    return nullptr;
}

AnimationCurve ReadCurve(const Json& fields, const char* name, AnimationCurve fallback, const DocumentContext& ctx,
                         Need need) {
    const Json* curve = FieldValue(fields, name, need, ctx);
    if (curve == nullptr) return fallback;
    if (curve->is_string()) return Named(curve->get<std::string>(), name, ctx);
    return Keys(*curve, name, ctx);
}

Tweening::Gradient ReadGradient(const Json& fields, const char* name, const DocumentContext& ctx, Need need) {
    const Json* list = FieldValue(fields, name, need, ctx);
    if (list == nullptr) return {};
    // Unlike a curve, an empty list passes here.
    if (!list->is_array()) ctx.Fail(Quoted(name) + " is not a list of keys");
    std::vector<Tweening::GradientColorKey> colors;
    std::vector<Tweening::GradientAlphaKey> alphas;
    for (const Json& key : *list) {
        // One colour is stored per key already read, so the count of colours is the index of the
        // current key.
        if (!key.is_object()) ctx.Fail(KeyFault(name, colors.size()) + "an object");
        const float time = GetFloat(key, "time", 0.0f, ctx);
        const Color color = GetColor(key, "color", Color::White(), ctx);
        colors.push_back({color, time});
        // Each key feeds both lists, so they stay equal in length and share their times.
        alphas.push_back({color.a, time});
    }
    return Tweening::Gradient(std::move(colors), std::move(alphas));
}

}  // namespace Platform::Fields
