/*
 * Builds and samples keyframe curves and colour gradients. The constructors sort the keys by time
 * and AddKey inserts in order, so both Evaluate methods can rely on sorted keys. A curve finds its
 * segment by binary search and blends it with the Hermite weights, while a gradient samples its
 * colour and alpha lists separately through one shared template.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Gradient.hpp"

namespace Platform::Tweening {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so keys at the same time keep their given order: Evaluate arrives at the first of
    // them and leaves from the last, which makes a jump.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Finds the first key later than `time`. A time strictly between the end keys has such a key
    // and also one before it.
    auto upper =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *upper;
    const Keyframe& a = *(upper - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Holds a's value up to b's time; at that time b starts the next segment, or is the last key,
    // and its own value shows.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    // Tangents are slopes per time unit but t runs from 0 to 1, hence the factor dt. Linear(0, 0,
    // 2, 10) has slope 5; at time 0.5, t is 0.25 and the terms are 1.40625 + 1.5625 - 0.46875 =
    // 2.5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at =
        std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
        return int(at - _keys.begin());
    }
    auto inserted = _keys.insert(at, key);
    return int(inserted - _keys.begin());
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : _colors(std::move(colorKeys)), _alphas(std::move(alphaKeys)) {
    std::stable_sort(_colors.begin(), _colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(_alphas.begin(), _alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

namespace {

template <typename Key, typename Value, typename Get, typename Mix>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // At a time shared by two keys the earlier one in the list answers; just after it,
        // blending starts from the later one.
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    Color c = Sample(
        _colors, time, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
    // Replaces whatever alpha the colour keys carried, so the alpha keys alone decide it.
    c.a = Sample(
        _alphas, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return c;
}

}  // namespace Platform::Tweening
