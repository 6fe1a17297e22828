/*
 * Wires the sound system into the dependency container and teaches the scene loader to read the
 * audio source component. The authored data goes in as plain values and one instance, and each
 * service is registered with a factory that resolves whatever it needs. The two databases are
 * built from the registered lists, the pools and the clip provider on top of the databases, the
 * controllers on top of those, and the context and the play feature last. Registration order does
 * not have to follow that chain.
 */
#include "audio/SoundRegistrations.hpp"

#include "audio/SoundContext.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include <nlohmann/json.hpp>
#include "platform/scene/SceneManager.hpp"

namespace Ecs::Sounds {

using Platform::Di::Resolver;

void RegisterSoundComponents(Platform::ComponentRegistry& registry) {
    registry.Register<AudioSourceBehaviour>(
        "AudioSourceBehaviour", [](AudioSourceBehaviour& b, const Platform::Json& f, Platform::DocumentContext& ctx) {
            const std::string type = Platform::Fields::GetString(f, "type", "Sound", ctx);
            // Only these two exact spellings pass, case included, so "music" is reported as an
            // error and not read as a sound source.
            if (type != "Sound" && type != "Music") ctx.Fail("field 'type' must be Sound or Music");
            b._type = type == "Music" ? ESoundType::Music : ESoundType::Sound;
        });
}

void RegisterSoundAsset(Platform::Di::ContainerBuilder& builder, const SoundData& data) {
    // Registered under two types: the sound database and the advertisement mute ask for the
    // settings provider, while the asset's own type stays resolvable for code that needs more than
    // the settings.
    builder.RegisterInstance<SoundDatabaseAsset>(data.Asset).As<ISoundSettingsProvider>().AsSelf();
}

void RegisterSound(Platform::Di::ContainerBuilder& builder, const SoundData& data) {
    // The vector type itself is the key here. The clip store's factory below asks for exactly this
    // type, so the two have to change together.
    builder.RegisterValue<std::vector<AudioClipReference>>(data.Prefabs.References);
    // Two factories read this list: the sound database, which keys the events by id, and the play
    // feature, which takes the list itself. The asset is dereferenced here, so it must be set
    // before this runs.
    builder.RegisterValue<std::vector<SoundEvent>>(data.Asset->Events);
    builder
        .RegisterEntryPoint<SoundContext>([](Resolver& r) {
            // The body runs only when the container calls it, so it can name controllers that are
            // registered further down. Both are passed on dereferenced, without shared ownership,
            // so the container has to keep them alive as long as the context.
            return std::make_shared<SoundContext>(*r.Resolve<ISoundController>(), *r.Resolve<IMusicController>());
        })
        .AsSelf();
    // The three generators share one interface, through which the facade collects them; a further
    // clip kind joins them with one more registration of this form.
    builder.RegisterEntryPoint<AudioClipSoundGenerator>([](Resolver&) { return std::make_shared<AudioClipSoundGenerator>(); })
        .As<ISoundGenerator>();
    builder
        .RegisterEntryPoint<RandomAudioClipSoundGenerator>(
            [](Resolver&) { return std::make_shared<RandomAudioClipSoundGenerator>(); })
        .As<ISoundGenerator>();
    builder
        .RegisterEntryPoint<SequenceAudioClipSoundGenerator>(
            [](Resolver&) { return std::make_shared<SequenceAudioClipSoundGenerator>(); })
        .As<ISoundGenerator>();
    builder.RegisterEntryPoint<VolumeSoundModificator>([](Resolver&) { return std::make_shared<VolumeSoundModificator>(); })
        .As<ISoundModificator>();
    builder.RegisterEntryPoint<PitchSoundModificator>([](Resolver&) { return std::make_shared<PitchSoundModificator>(); })
        .As<ISoundModificator>();
    builder.RegisterEntryPoint<DelaySoundModificator>([](Resolver&) { return std::make_shared<DelaySoundModificator>(); })
        .As<ISoundModificator>();
    builder
        .RegisterEntryPoint<DistanceSoundModificator>([](Resolver&) { return std::make_shared<DistanceSoundModificator>(); })
        .As<ISoundModificator>();
    builder
        .RegisterEntryPoint<SoundGeneratorFacade>([](Resolver& r) {
            // Takes whole lists, so it is built from whatever stands registered under the two
            // interfaces, not from named classes.
            return std::make_shared<SoundGeneratorFacade>(r.ResolveAll<ISoundGenerator>(), r.ResolveAll<ISoundModificator>());
        })
        .As<ISoundGeneratorFacade>();
    builder
        .RegisterEntryPoint<SoundsPool>([](Resolver& r) {
            return std::make_shared<SoundsPool>(*r.Resolve<ISoundDatabase>(), *r.Resolve<IAudioSourceFactory>());
        })
        .As<ISoundsPool>()
        .AsSelf();
    builder
        .RegisterEntryPoint<SoundController>([](Resolver& r) {
            return std::make_shared<SoundController>(*r.Resolve<ISoundsPool>(), *r.Resolve<ISoundClipProvider>());
        })
        .As<ISoundController>()
        .AsSelf();
    builder
        .RegisterEntryPoint<MusicPool>([](Resolver& r) {
            // The same two services as the sounds pool gets. The separate pool interfaces are what
            // lets each controller resolve its own pool.
            return std::make_shared<MusicPool>(*r.Resolve<ISoundDatabase>(), *r.Resolve<IAudioSourceFactory>());
        })
        .As<IMusicPool>()
        .AsSelf();
    builder
        .RegisterEntryPoint<MusicController>([](Resolver& r) {
            return std::make_shared<MusicController>(*r.Resolve<IMusicPool>(), *r.Resolve<ISoundDatabase>(),
                                                     *r.Resolve<ISoundClipProvider>());
        })
        .As<IMusicController>()
        .AsSelf();
    builder
        .RegisterEntryPoint<SoundClipProvider>([](Resolver& r) {
            return std::make_shared<SoundClipProvider>(*r.Resolve<IAudioClipReferenceDatabase>(),
                                                       *r.Resolve<Platform::Assets::AssetSystem>());
        })
        .As<ISoundClipProvider>()
        .AsSelf();
    builder
        .RegisterEntryPoint<SoundDatabase>([](Resolver& r) {
            // The arguments arrive by two routes, the settings from RegisterSoundAsset and the
            // events from the list above, so both functions must have been called before this is
            // resolved.
            return std::make_shared<SoundDatabase>(*r.Resolve<ISoundSettingsProvider>(),
                                                   *r.Resolve<std::vector<SoundEvent>>());
        })
        .As<ISoundDatabase>()
        .AsSelf();
    builder
        .RegisterEntryPoint<AudioClipReferenceDatabase>([](Resolver& r) {
            return std::make_shared<AudioClipReferenceDatabase>(*r.Resolve<std::vector<AudioClipReference>>());
        })
        .As<IAudioClipReferenceDatabase>()
        .AsSelf();
    builder
        .RegisterEntryPoint<AudioSourceFactory>([](Resolver& r) {
            return std::make_shared<AudioSourceFactory>(r.Resolve<Platform::Assets::AssetSystem>()->GetTemplates(),
                                                        *r.Resolve<Platform::SceneManager>());
        })
        .As<IAudioSourceFactory>()
        .AsSelf();
    builder
        .RegisterEntryPoint<AdAudioMixerController>([](Resolver& r) {
            return std::make_shared<AdAudioMixerController>(*r.Resolve<ISoundSettingsProvider>(),
                                                            r.Resolve<Platform::Audio::AudioSystem>()->Mixer());
        })
        .As<Platform::Services::IAdAudio>()
        .AsSelf();
    builder
        .RegisterEntryPoint<PlaySoundFeature>([](Resolver& r) {
            // Asks for the concrete SoundContext, which is why the context is registered with
            // AsSelf.
            return std::make_shared<PlaySoundFeature>(*r.Resolve<SoundContext>(), *r.Resolve<ISoundController>(),
                                                      *r.Resolve<ISoundGeneratorFacade>(),
                                                      *r.Resolve<std::vector<SoundEvent>>());
        })
        .AsSelf();
}

}  // namespace Ecs::Sounds
