// The game scope's sound registrations, in the game's order: the clip and event lists, then the sound
// context, the generators and modificators, the facade, the pools, controllers, clip provider, stores,
// source factory, the advertisement mute and the sound feature.
//
// The enclosing scopes provide the asset system (Platform::Assets::AssetSystem), the audio system
// (Platform::Audio::AudioSystem) and the scene manager (Platform::SceneManager); the sound database asset
// is registered beside these as ISoundSettingsProvider and itself (the game scope's first instances).
#pragma once

#include "audio/SoundData.hpp"

namespace Platform {
class ComponentRegistry;
}
namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Sounds {

// "AudioSourceBehaviour" for the pooled source template (field "type": Sound or Music).
void RegisterSoundComponents(Platform::ComponentRegistry& registry);
void RegisterSoundAsset(Platform::Di::ContainerBuilder& builder, const SoundData& data);
void RegisterSound(Platform::Di::ContainerBuilder& builder, const SoundData& data);

}  // namespace Ecs::Sounds
