// Authored animation curves: keyframes with in and out tangents, evaluated as cubic Hermite segments.
//
// Between two keys the value follows the Hermite spline of their values and tangents (slopes in value
// per time), so curves may overshoot; before the first key and after the last the end value holds
// (clamp). An infinite tangent makes a step. Keys are kept sorted by time; an empty curve reads 0.
// Evaluate does a binary search and allocates nothing.
#pragma once

#include <vector>

namespace Platform::Tweening {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line between two points (tangents = the slope); one key when the times coincide.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    // Inserts in time order; a key at an existing time replaces it. Returns the key's index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return int(_keys.size()); }

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Platform::Tweening
