/*
 * Reads clip documents into a library keyed by name and samples their curves. `Parse` checks the
 * text and throws at the first fault; `Load` catches that, keeps the message and leaves the
 * library empty, so a broken document never yields part of its clips. Sampling relies on the
 * growing key times that parsing enforces. Clips are handed out as shared pointers to const, so a
 * holder keeps its clip when the library is reloaded.
 */
#include "platform/render/AnimationClips.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Platform::Render {

Vector3 ClipCurve::Sample(float t) const {
    // No keys means no change to the part: a scale is a factor, so its neutral value is one, while
    // rotation and position are offsets.
    if (keys.empty()) return property == Property::Scale ? Vector3::One() : Vector3::Zero();
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // For a t strictly between the first and last times, the first key after t exists and has
    // another before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float at, const ClipKey& k) { return at < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Smoothstep, with zero slope at both keys. A quarter of the way from 0 to 8, u = 0.25 gives
    // 0.0625 * 2.5 = 0.15625, hence 1.25 instead of the linear 2.
    const float eased = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * eased;
}

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& where, const std::string& what) {
    throw std::runtime_error(std::string(source) + ": " + where + ": " + what);
}

std::vector<ClipKey> Keys(const Json& list, std::string_view source, const std::string& where) {
    if (!list.is_array() || list.empty()) Fail(source, where, "keys must be a list of [time, x, y, z]");
    std::vector<ClipKey> keys;
    for (const Json& k : list) {
        if (!k.is_array() || k.size() != 4) Fail(source, where, "a key is [time, x, y, z]");
        for (const Json& n : k)
            if (!n.is_number() || !std::isfinite(n.get<double>())) Fail(source, where, "a key holds numbers only");
        const ClipKey key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
        if (key.time < 0.0f || key.time > 1.0f) Fail(source, where, "key times lie in 0..1");
        // Equal times are refused too, so each pair of neighbouring keys has a positive span to
        // divide by in `Sample`.
        if (!keys.empty() && key.time <= keys.back().time) Fail(source, where, "key times must grow");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

std::vector<AnimationClip> AnimationClips::Parse(std::string_view text, std::string_view source) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        Fail(source, "the document", e.what());
    }
    // `value` throws on anything but an object, so the object check has to come first.
    if (!doc.is_object() || doc.value("format", "") != "vv-animation-clips" || doc.value("version", 0) != 1)
        Fail(source, "the document", "not a version 1 vv-animation-clips document");
    if (!doc.contains("clips") || !doc["clips"].is_array()) Fail(source, "the document", "'clips' must be a list");
    std::vector<AnimationClip> clips;
    for (const Json& c : doc["clips"]) {
        AnimationClip clip;
        // An unnamed clip is reported by its zero-based index, which equals the number of clips
        // already finished.
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty())
            Fail(source, "clip " + std::to_string(clips.size()), "a clip needs a name");
        clip.name = c["name"].get<std::string>();
        for (const AnimationClip& other : clips)
            if (other.name == clip.name) Fail(source, "clip '" + clip.name + "'", "named twice");
        if (!c.contains("curves") || !c["curves"].is_array()) Fail(source, "clip '" + clip.name + "'", "'curves' must be a list");
        for (const Json& k : c["curves"]) {
            const std::string where = "clip '" + clip.name + "'";
            if (!k.is_object() || !k.contains("path") || !k["path"].is_string())
                Fail(source, where, "a curve needs a 'path'");
            const std::pair<const char*, ClipCurve::Property> properties[] = {
                {"rotation", ClipCurve::Property::Rotation},
                {"position", ClipCurve::Property::Position},
                {"scale", ClipCurve::Property::Scale}};
            int found = 0;
            // One entry may carry several properties: a path with both 'rotation' and 'scale'
            // becomes two curves that share the path.
            for (const auto& [name, property] : properties)
                if (k.contains(name)) {
                    ++found;
                    clip.curves.push_back(
                        {k["path"].get<std::string>(), property, Keys(k[name], source, where + ", " + name)});
                }
            if (found == 0) Fail(source, where, "a curve needs 'rotation', 'position' or 'scale'");
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

AnimationClips& AnimationClips::Shared() {
    static AnimationClips library;
    // `Load` sets _loaded even when it fails, so a missing document is read and logged once, not
    // at each call.
    if (!library._loaded && !library.Load(Files::ResourceStore::Default()))
        Log::Error("Animation clips: " + library._error);
    return library;
}

bool AnimationClips::Load(const Files::ResourceStore& store) {
    _loaded = true;
    _clips.clear();
    _error.clear();
    try {
        const auto bytes = store.Load(ShippedPath);
        if (!bytes) {
            _error = std::string(ShippedPath) + " is missing";
            return false;
        }
        for (AnimationClip& clip : Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                         ShippedPath))
            Add(std::move(clip));
    } catch (const std::exception& e) {
        _clips.clear();
        _error = e.what();
        return false;
    }
    return true;
}

// Replaces a clip of the same name; whoever holds the old one keeps it unchanged.
void AnimationClips::Add(AnimationClip clip) {
    _loaded = true;
    // Copied first because the right side of the assignment below is evaluated before the key, and
    // by then the clip has been moved from, name included.
    std::string name = clip.name;
    _clips[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

// Null when no clip has the name. The map's transparent comparison searches by string_view without
// building a string.
std::shared_ptr<const AnimationClip> AnimationClips::Find(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

}  // namespace Platform::Render
