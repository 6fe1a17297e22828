/*
 * Picks a handler by the runtime type of an event's clip record, lets it write a clip id and loop
 * flag to the entity, then runs the handlers of the event's modifiers to add ranges or a delay.
 * The clip comes first: when none can be provided, no modifier runs and the caller gets false. The
 * handlers cast their record without a check, so each may only be given the type it reports from
 * AcceptsType. The sequence generator alone keeps state between calls, in one map of positions
 * keyed by event id.
 */
#include "audio/SoundGeneration.hpp"

#include "foundation/database/DatabaseErrors.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Sounds {

bool AudioClipSoundGenerator::ProvideClip(World& world, Entity entity, const AAudioClip& clip) {
    const auto& single = static_cast<const SingleAudioClip&>(clip);
    world.Add<AudioClipId>(entity, single.Clip);
    world.Add<SoundLoop>(entity, single.Loop);
    return true;
}

bool RandomAudioClipSoundGenerator::ProvideClip(World& world, Entity entity, const AAudioClip& clip) {
    const auto& random = static_cast<const RandomAudioClip&>(clip);
    if (random.Clips.empty()) return false;  // no draw in [0, 0)
    // The upper bound is exclusive: three clips give 0, 1 or 2, so the index stays inside the
    // list.
    const int i = Platform::Random::Shared().Range(0, static_cast<int>(random.Clips.size()));
    world.Add<AudioClipId>(entity, random.Clips[static_cast<size_t>(i)]);
    world.Add<SoundLoop>(entity, false);
    return true;
}

std::unordered_map<SoundEventId, int>& SequenceAudioClipSoundGenerator::Index() {
    static std::unordered_map<SoundEventId, int> index;
    return index;
}

void SequenceAudioClipSoundGenerator::ResetPositions() { Index().clear(); }

bool SequenceAudioClipSoundGenerator::ProvideClip(World& world, Entity entity, const AAudioClip& clip) {
    const auto& sequence = static_cast<const SequenceAudioClip&>(clip);
    if (sequence.Clips.empty()) return false;  // no position mod 0
    const int n = static_cast<int>(sequence.Clips.size());
    // The entity must already carry its SoundEventId. An event seen for the first time gets a new
    // entry of 0 and so starts at the first clip.
    int& position = Index()[world.Get<SoundEventId>(entity)];
    // The stored position may come from a longer list, as it outlives the record: a stored 4 with
    // three clips now gives 4 % 3 = 1, plays the second clip and stores 2.
    const int i = ((position % n) + n) % n;
    world.Add<AudioClipId>(entity, sequence.Clips[static_cast<size_t>(i)]);
    world.Add<SoundLoop>(entity, false);
    position = (i + 1) % n;
    return true;
}

void VolumeSoundModificator::Modify(World& world, Entity entity, const AAudioModificator& m) {
    const auto& v = static_cast<const VolumeAudioModificator&>(m);
    world.Add<VolumeRange>(entity, {v.Minimum, v.Maximum});
}

void PitchSoundModificator::Modify(World& world, Entity entity, const AAudioModificator& m) {
    const auto& p = static_cast<const PitchAudioModificator&>(m);
    world.Add<PitchRange>(entity, {p.Minimum, p.Maximum});
}

void DistanceSoundModificator::Modify(World& world, Entity entity, const AAudioModificator& m) {
    // The record holds only a maximum, so the range starts at 0.
    world.Add<DistanceRange>(entity, {0.0f, static_cast<const DistanceAudioModificator&>(m).Maximum});
}

void DelaySoundModificator::Modify(World& world, Entity entity, const AAudioModificator& m) {
    world.Add<SoundDelay>(entity, static_cast<const DelayAudioModificator&>(m).Duration);
}

SoundGeneratorFacade::SoundGeneratorFacade(const std::vector<std::shared_ptr<ISoundGenerator>>& generators,
                                           const std::vector<std::shared_ptr<ISoundModificator>>& modificators) {
    // emplace leaves an existing entry alone and reports false, which turns a second handler of
    // one type into an error instead of a silent choice by order. The pointers are dereferenced
    // here, so none may be null.
    for (const auto& g : generators)
        if (!_generators.emplace(g->AcceptsType(), g).second)
            throw Tolvar::Database::DuplicateKeyException("Two sound generators handle the clip record " +
                                                          std::string(g->AcceptsType().name()));
    for (const auto& m : modificators)
        if (!_modificators.emplace(m->AcceptsType(), m).second)
            throw Tolvar::Database::DuplicateKeyException("Two sound modificators handle the record " +
                                                          std::string(m->AcceptsType().name()));
}

bool SoundGeneratorFacade::TryGenerate(World& world, Entity entity, const SoundEvent& entry) {
    if (!entry.Clip) return false;
    // typeid on the dereferenced record gives its concrete type, and the lookup is exact: a type
    // derived from a handled one finds no handler.
    auto generator = _generators.find(typeid(*entry.Clip));
    if (generator == _generators.end() || !generator->second->ProvideClip(world, entity, *entry.Clip)) return false;
    for (const auto& m : entry.Modificators) {
        if (!m) continue;
        auto modificator = _modificators.find(typeid(*m));
        // A modifier without a handler is passed over, and the sound still counts as generated.
        if (modificator != _modificators.end()) modificator->second->Modify(world, entity, *m);
    }
    return true;
}

}  // namespace Ecs::Sounds
