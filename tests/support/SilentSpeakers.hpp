// Sound and music controllers that play nothing, for a sound context whose raised events a test reads
// from the sound world itself.
#pragma once

#include "audio/SoundContext.hpp"

class SilentSpeakers final : public Ecs::Sounds::ISoundController, public Ecs::Sounds::IMusicController {
public:
    void Play(Ecs::World&, Ecs::Entity) override {}
    void StopAll() override {}
    void PlayMusic(const Tolvar::Identifier::SoundEventId&) override {}
    void Fade(float, float) override {}
    void StopMusic() override {}
};
