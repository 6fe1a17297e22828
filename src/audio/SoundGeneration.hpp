// Turning a sound event's authored clip choice and modifiers into components of its entity.
#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "audio/SoundComponents.hpp"

namespace Ecs::Sounds {

// Handles one concrete clip record type. To support a new record, add an implementation and pass
// it to the SoundGeneratorFacade constructor.
class ISoundGenerator {
public:
    virtual ~ISoundGenerator() = default;
    // Must name the concrete record type, not a base: it is the lookup key and also what makes the
    // static_cast in ProvideClip valid.
    virtual std::type_index AcceptsType() const = 0;
    // False when the record cannot give a clip (an empty list): nothing is added.
    virtual bool ProvideClip(World& world, Entity entity, const AAudioClip& clip) = 0;
};

// The counterpart for modifiers. It has no way to refuse: Modify returns nothing, and it runs only
// after a clip has been provided.
class ISoundModificator {
public:
    virtual ~ISoundModificator() = default;
    virtual std::type_index AcceptsType() const = 0;
    virtual void Modify(World& world, Entity entity, const AAudioModificator& modificator) = 0;
};

class AudioClipSoundGenerator final : public ISoundGenerator {
public:
    std::type_index AcceptsType() const override { return typeid(SingleAudioClip); }
    bool ProvideClip(World& world, Entity entity, const AAudioClip& clip) override;
};

// Draws anew on each call and remembers nothing, so the same clip can come up twice in a row. Its
// sounds do not loop.
class RandomAudioClipSoundGenerator final : public ISoundGenerator {
public:
    std::type_index AcceptsType() const override { return typeid(RandomAudioClip); }
    bool ProvideClip(World& world, Entity entity, const AAudioClip& clip) override;
};

// Positions belong to the event id and live as long as the process (they survive a scene reload).
class SequenceAudioClipSoundGenerator final : public ISoundGenerator {
public:
    std::type_index AcceptsType() const override { return typeid(SequenceAudioClip); }
    bool ProvideClip(World& world, Entity entity, const AAudioClip& clip) override;
    // Makes every event start again from its first clip. It is static, so no generator instance is
    // needed.
    static void ResetPositions();

private:
    // The map is a static local of this function, created at the first call and shared by all
    // instances, so a newly built generator continues where the last one stopped.
    static std::unordered_map<SoundEventId, int>& Index();
};

class VolumeSoundModificator final : public ISoundModificator {
public:
    std::type_index AcceptsType() const override { return typeid(VolumeAudioModificator); }
    void Modify(World& world, Entity entity, const AAudioModificator& m) override;
};
class PitchSoundModificator final : public ISoundModificator {
public:
    std::type_index AcceptsType() const override { return typeid(PitchAudioModificator); }
    void Modify(World& world, Entity entity, const AAudioModificator& m) override;
};
// Writes a DistanceRange, of which SoundController reads only the maximum.
class DistanceSoundModificator final : public ISoundModificator {
public:
    std::type_index AcceptsType() const override { return typeid(DistanceAudioModificator); }
    void Modify(World& world, Entity entity, const AAudioModificator& m) override;
};
// Writes the delay as authored; a negative one is raised to 0 only when playback starts.
class DelaySoundModificator final : public ISoundModificator {
public:
    std::type_index AcceptsType() const override { return typeid(DelayAudioModificator); }
    void Modify(World& world, Entity entity, const AAudioModificator& m) override;
};

class ISoundGeneratorFacade {
public:
    virtual ~ISoundGeneratorFacade() = default;
    // True when the entity got a clip. On false the modifiers have not been applied.
    virtual bool TryGenerate(World& world, Entity entity, const SoundEvent& entry) = 0;
};

class SoundGeneratorFacade final : public ISoundGeneratorFacade {
public:
    // Two handlers of one record type fail with a duplicate-key error.
    SoundGeneratorFacade(const std::vector<std::shared_ptr<ISoundGenerator>>& generators,
                         const std::vector<std::shared_ptr<ISoundModificator>>& modificators);
    bool TryGenerate(World& world, Entity entity, const SoundEvent& entry) override;

private:
    // Both maps are filled in the constructor and only searched afterwards. Shared ownership keeps
    // the handlers alive as long as the facade.
    std::map<std::type_index, std::shared_ptr<ISoundGenerator>> _generators;
    std::map<std::type_index, std::shared_ptr<ISoundModificator>> _modificators;
};

}  // namespace Ecs::Sounds
