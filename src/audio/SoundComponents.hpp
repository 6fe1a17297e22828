// Components of the sound world's entities (one entity per raised sound event).
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "app/ecs/EcsTypes.hpp"
#include "audio/SoundRecords.hpp"

namespace Ecs::Sounds {

struct PlayAndForget {
    std::string ToString() const { return "PlayAndForget"; }
};

// Ranges compare with a tolerance of 0.001 on both ends.
template <class Tag>
struct FloatRange {
    float Minimum = 0.0f;
    float Maximum = 0.0f;
    friend bool operator==(const FloatRange& a, const FloatRange& b) {
        return std::fabs(a.Minimum - b.Minimum) < 0.001f && std::fabs(a.Maximum - b.Maximum) < 0.001f;
    }
    std::size_t Hash() const {
        return std::hash<float>{}(Minimum) * 31u ^ std::hash<float>{}(Maximum);
    }
    std::string ToString() const { return std::to_string(Minimum) + " - " + std::to_string(Maximum); }
};
struct VolumeTag {};
struct PitchTag {};
struct DistanceTag {};
using VolumeRange = FloatRange<VolumeTag>;
using PitchRange = FloatRange<PitchTag>;
using DistanceRange = FloatRange<DistanceTag>;

// The loop flag and the delay are bare values in the authored model; the entity world wraps them.
struct LoopTag {};
struct DelayTag {};
using SoundLoop = Boxed<bool, LoopTag>;
using SoundDelay = Boxed<float, DelayTag>;

}  // namespace Ecs::Sounds
