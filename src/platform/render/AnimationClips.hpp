// Animation clips: poses over time for the parts of a figure, which an animator's state plays.
//
// A clip holds curves, each for one part (a path of child names below the animator's object,
// "Model/Rig/Arm.R") and one property: its rotation (Euler degrees on top of the part's own), its
// position (an offset from its own) or its scale (a factor of its own). Keys sit at times 0..1 of the
// state playing the clip; between two keys the value eases in and out, before the first and after the
// last it holds. Parts are turned, moved and scaled, never deformed.
//
// `AnimationClips::Shared()` is the process's clip library: on first use it reads "Animations/Clips"
// (docs/formats/animation-clips.md) from the default resource store; a missing or broken file leaves it
// empty and `LoadError` says why. Controllers name its clips ("clip" of a state). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.hpp"

namespace Platform::Files {
class ResourceStore;
}

namespace Platform::Render {

struct ClipKey {
    float time = 0.0f;
    Vector3 value;
};

struct ClipCurve {
    enum class Property { Rotation, Position, Scale };
    std::string path;
    Property property = Property::Rotation;
    std::vector<ClipKey> keys;  // by time
    Vector3 Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    std::vector<ClipCurve> curves;
};

class AnimationClips {
public:
    static constexpr std::string_view ShippedPath = "Animations/Clips";

    static AnimationClips& Shared();

    // Reads a clips document; throws std::runtime_error naming `source` and the place of a fault.
    static std::vector<AnimationClip> Parse(std::string_view text, std::string_view source);
    // Replaces the library's clips with the store's; false (and LoadError) when missing or broken.
    bool Load(const Files::ResourceStore& store);
    void Add(AnimationClip clip);
    std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
    std::size_t Count() const { return _clips.size(); }
    const std::string& LoadError() const { return _error; }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _clips;
    std::string _error;
    bool _loaded = false;
};

}  // namespace Platform::Render
