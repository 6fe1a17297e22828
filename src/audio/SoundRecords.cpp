/*
 * Fills the two sound stores from the authored lists; the clip store also copies the references
 * marked for preloading into their own list, in authored order.
 */
#include "audio/SoundRecords.hpp"

namespace Ecs::Sounds {

SoundDatabase::SoundDatabase(const ISoundSettingsProvider& asset, const std::vector<SoundEvent>& clips)
    : _sound(asset.SoundSettings()), _music(asset.MusicSettings()) {
    for (const auto& e : clips) Add(e.Id, e);
}

AudioClipReferenceDatabase::AudioClipReferenceDatabase(const std::vector<AudioClipReference>& references) {
    for (const auto& r : references) {
        Add(r.Id, r);
        if (r.Preload) _preload.push_back(r);
    }
}

}  // namespace Ecs::Sounds
