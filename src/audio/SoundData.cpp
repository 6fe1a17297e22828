/*
 * Reads a sound document from JSON text into a SoundData and validates it on the way.
 * ReadSoundData checks the header, then walks through settings, mixers, events and clips, while
 * Reader fetches single fields and words the errors. A failed check throws SoundDataError, so the
 * caller never receives a half-filled result. Events are read before the clip list, which is why
 * the links between them are checked only at the end.
 */
#include "audio/SoundData.hpp"

#include <set>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace Ecs::Sounds {
namespace {

using Json = nlohmann::json;

// Fetches typed fields and knows where in the document it is. ReadSoundData sets `record` before
// each event or clip and it is empty elsewhere, so a message reads like "sounds.json: event 3
// (Ui.Click): field 'Mixer' is missing". `document` is a reference, so that string must outlive
// the reader.
struct Reader {
    const std::string& document;
    std::string record;

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw SoundDataError(document + ": " + (record.empty() ? "" : record + ": ") + "field '" + field + "' " + what);
    }
    // Required fields come through here. The object check goes first, so a record that is, say, a
    // bare number is reported in the same form as a missing field. The result points into the
    // parsed document and is valid only as long as that is.
    const Json& Field(const Json& object, const char* name) const {
        if (!object.is_object()) Fail(name, "belongs to a record that is not an object");
        auto it = object.find(name);
        if (it == object.end()) Fail(name, "is missing");
        return *it;
    }
    std::string Text(const Json& object, const char* name) const {
        const Json& v = Field(object, name);
        if (!v.is_string()) Fail(name, "must be text");
        return v.get<std::string>();
    }
    // Whole numbers are accepted too: 1 becomes 1.0.
    float Number(const Json& v, const char* name) const {
        if (!v.is_number()) Fail(name, "must be a number");
        return v.get<float>();
    }
    float Number(const Json& object, const char* name, float fallback) const {
        return object.contains(name) ? Number(object[name], name) : fallback;
    }
    // Only an absent field gives the fallback; one that is present but null fails like any other
    // wrong type.
    bool Flag(const Json& object, const char* name, bool fallback) const {
        if (!object.contains(name)) return fallback;
        if (!object[name].is_boolean()) Fail(name, "must be true or false");
        return object[name].get<bool>();
    }
    template <class Id>
    Id ParseId(const Json& v, const char* name) const {
        // Whatever Parse throws is turned into a SoundDataError, so a malformed id is reported
        // with its document, record and field.
        if (!v.is_string()) Fail(name, "must be a dotted identifier");
        try {
            return Id::Parse(v.get<std::string>());
        } catch (const std::exception& e) {
            Fail(name, "has the word list problem: " + std::string(e.what()));
        }
    }
    AudioSettings Settings(const Json& root, const char* name) const {
        const Json& s = Field(root, name);
        AudioSettings settings;
        settings.Name = Text(s, "Name");
        const Json& size = Field(s, "BufferSize");
        // The type is tested first, because get on a text would throw the library's own error. The
        // range is tested as long long before narrowing: 4294967297 would become 1 as a 32-bit int
        // and pass.
        if (!size.is_number_integer() || size.get<long long>() < 1 || size.get<long long>() > 256)
            Fail("BufferSize", "must be a whole number from 1 to 256");
        settings.BufferSize = size.get<int>();
        settings.Prefab = Text(s, "Prefab");
        // Strict unless the document says otherwise.
        settings.StrictExceptionMode = Flag(s, "StrictExceptionMode", true);
        return settings;
    }
    ESoundMixer Mixer(const Json& object, const char* name) const {
        const std::string mixer = Text(object, name);
        // Names must match exactly, so "ui" is refused. Fail never returns, which is why no return
        // follows it at the end.
        if (mixer == "Ui") return ESoundMixer::Ui;
        if (mixer == "Gameplay") return ESoundMixer::Gameplay;
        if (mixer == "Music") return ESoundMixer::Music;
        Fail(name, "has the unknown mixer '" + mixer + "' (Ui, Gameplay or Music)");
    }
    std::vector<AudioClipId> ClipList(const Json& v, const char* name) const {
        // An empty list is refused, so a Random or Sequence clip has at least one id to pick from.
        if (!v.is_array() || v.empty()) Fail(name, "must be a non-empty list of clip ids");
        std::vector<AudioClipId> clips;
        for (const auto& c : v) clips.push_back(ParseId<AudioClipId>(c, name));
        return clips;
    }
    std::shared_ptr<const AAudioClip> Clip(const Json& c) const {
        // An explicit null means the same as leaving "Clip" out: the event is valid but has no
        // clip.
        if (c.is_null()) return nullptr;
        if (!c.is_object()) Fail("Clip", "must be an object");
        // The kinds are tried in the order Single, Random, Sequence, and the first one present
        // decides.
        if (c.contains("Single")) {
            auto single = std::make_shared<SingleAudioClip>();
            single->Clip = ParseId<AudioClipId>(c["Single"], "Single");
            // "Loop" is read for a Single clip only and is false when absent.
            single->Loop = Flag(c, "Loop", false);
            return single;
        }
        if (c.contains("Random")) {
            auto random = std::make_shared<RandomAudioClip>();
            random->Clips = ClipList(c["Random"], "Random");
            return random;
        }
        if (c.contains("Sequence")) {
            auto sequence = std::make_shared<SequenceAudioClip>();
            sequence->Clips = ClipList(c["Sequence"], "Sequence");
            return sequence;
        }
        Fail("Clip", "must hold one of Single, Random or Sequence");
    }
    std::vector<std::shared_ptr<const AAudioModificator>> Modificators(const Json& list) const {
        std::vector<std::shared_ptr<const AAudioModificator>> out;
        if (!list.is_array()) Fail("Modificators", "must be a list");
        // Kinds met so far in this list. Each may occur once, so an event has at most four
        // modificators.
        std::set<std::string> seen;
        for (const auto& m : list) {
            // The single key is the kind and its value holds the parameters: {"Volume": [0.8,
            // 1.0]} gives a volume modificator with Minimum 0.8 and Maximum 1.0. The size check
            // must precede begin(), which has no element to read in an empty object.
            if (!m.is_object() || m.size() != 1) Fail("Modificators", "entries are objects of one kind each");
            const std::string kind = m.begin().key();
            const Json& v = m.begin().value();
            if (!seen.insert(kind).second) Fail("Modificators", "holds two '" + kind + "' entries");
            // A generic lambda, because the volume and pitch types are separate classes that both
            // have Minimum and Maximum. The kind doubles as the field name in errors.
            auto range = [&](auto& target) {
                if (!v.is_array() || v.size() != 2) Fail(kind.c_str(), "must be [minimum, maximum]");
                target.Minimum = Number(v[0], kind.c_str());
                target.Maximum = Number(v[1], kind.c_str());
            };
            if (kind == "Volume") {
                auto x = std::make_shared<VolumeAudioModificator>();
                range(*x);
                out.push_back(x);
            } else if (kind == "Pitch") {
                auto x = std::make_shared<PitchAudioModificator>();
                range(*x);
                out.push_back(x);
            } else if (kind == "Distance") {
                auto x = std::make_shared<DistanceAudioModificator>();
                // Distance takes one bare number, not a pair, and it becomes the maximum; Delay
                // below is read the same way.
                x->Maximum = Number(v, "Distance");
                out.push_back(x);
            } else if (kind == "Delay") {
                auto x = std::make_shared<DelayAudioModificator>();
                x->Duration = Number(v, "Delay");
                out.push_back(x);
            } else {
                Fail("Modificators", "has the unknown kind '" + kind + "' (Volume, Pitch, Distance or Delay)");
            }
        }
        return out;
    }
};

}  // namespace

SoundData ReadSoundData(std::string_view text, const std::string& document) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        throw SoundDataError(document + ": not valid JSON: " + e.what());
    }
    Reader r{document, {}};
    // The object test must come first, since value() throws on anything else. An absent format or
    // version falls back to "" or 0, and neither passes.
    if (!root.is_object() || root.value("format", "") != "vv-sounds" || root.value("version", 0) != 1)
        throw SoundDataError(document + ": not a sound document of version 1 (\"format\": \"vv-sounds\")");
    SoundData data;
    // Refers into `data`, so what is filled in below is already part of the returned result.
    SoundDatabaseAsset& asset = *data.Asset;
    asset._soundSettings = r.Settings(root, "soundSettings");
    asset._musicSettings = r.Settings(root, "musicSettings");
    for (const auto& m : r.Field(root, "audioMixers")) asset.AudioMixers.push_back({r.Mixer(m, "Type"), r.Text(m, "Mixer")});
    for (const auto& p : r.Field(root, "main")) {
        if (!p.is_string()) r.Fail("main", "lists the exposed mixer parameters as texts");
        asset.Main.push_back(p.get<std::string>());
    }
    const Json& events = r.Field(root, "events");
    if (!events.is_array()) r.Fail("events", "must be a list");
    std::unordered_set<SoundEventId> ids;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        // Until the id has been read, the index is all there is to name the record by. Once it has
        // parsed, its text is added, so later errors say "event 3 (Ui.Click)".
        r.record = "event " + std::to_string(i);
        SoundEvent event;
        event.Id = r.ParseId<SoundEventId>(r.Field(e, "Id"), "Id");
        r.record = "event " + std::to_string(i) + " (" + r.Text(e, "Id") + ")";
        // Compares parsed ids, and insert reports false for one already in the set.
        if (!ids.insert(event.Id).second) r.Fail("Id", "repeats an earlier event");
        event.Mixer = r.Mixer(e, "Mixer");
        // No "Clip" is allowed and leaves a null pointer, which the check at the end lets through.
        event.Clip = e.contains("Clip") ? r.Clip(e["Clip"]) : nullptr;
        if (e.contains("Modificators")) event.Modificators = r.Modificators(e["Modificators"]);
        asset.Events.push_back(std::move(event));
    }
    const Json& clips = r.Field(root, "clips");
    if (!clips.is_array()) r.Fail("clips", "must be a list");
    // Filled while the clips are read, this set both finds repeats and later answers whether an
    // event's clip exists.
    std::unordered_set<AudioClipId> clipIds;
    for (size_t i = 0; i < clips.size(); ++i) {
        const Json& c = clips[i];
        r.record = "clip " + std::to_string(i);
        AudioClipReference reference;
        reference.Id = r.ParseId<AudioClipId>(r.Field(c, "Id"), "Id");
        r.record = "clip " + std::to_string(i) + " (" + r.Text(c, "Id") + ")";
        if (!clipIds.insert(reference.Id).second) r.Fail("Id", "repeats an earlier clip");
        reference.Reference = r.Text(c, "Reference");
        // Clips are not preloaded unless the document asks for it.
        reference.Preload = r.Flag(c, "Preload", false);
        data.Prefabs.References.push_back(std::move(reference));
    }
    // Every clip an event names must be in the catalogue.
    r.record.clear();
    // Builds its own message from the event's id, as the reader's position no longer points at an
    // event. The check goes one way only: a clip that no event names is accepted.
    auto known = [&](const AudioClipId& id, const SoundEvent& e) {
        if (!clipIds.count(id))
            throw SoundDataError(document + ": event " + e.Id.ToString() + ": its clip " + id.ToString() +
                                 " is not in the clip list");
    };
    // The casts find the kind of clip. A null clip gives null for all three, so an event without a
    // clip passes.
    for (const auto& e : asset.Events) {
        if (auto* s = dynamic_cast<const SingleAudioClip*>(e.Clip.get())) known(s->Clip, e);
        if (auto* x = dynamic_cast<const RandomAudioClip*>(e.Clip.get()))
            for (const auto& c : x->Clips) known(c, e);
        if (auto* x = dynamic_cast<const SequenceAudioClip*>(e.Clip.get()))
            for (const auto& c : x->Clips) known(c, e);
    }
    return data;
}

}  // namespace Ecs::Sounds
