/*
 * Wires a complete sound stack over WAV files in a temporary folder. The constructor sets the
 * clock and registers the components, AddClip fills the catalogue and the reference list, and
 * Build turns those lists and the given events into databases, pools, controllers and the feature.
 * Clips are therefore added before Build, and sounds are raised after it. Frames then moves the
 * audio clock and the player loop together, which is what lets loads and playback progress.
 */
#include "SoundFixture.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "audio/SoundRegistrations.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "support/WavWriter.hpp"

namespace Ecs::Sounds {

const Tolvar::Identifier::IIdDatabase& TestWordsDatabase() {
    struct Words final : Tolvar::Identifier::IIdDatabase {
        std::vector<std::string> words{"None",    "Ui",     "Click", "Accept", "Open",   "Decline", "Main",  "Master",
                                       "Player",  "Steps",  "Clip",  "Step",   "1",      "2",       "3",     "Music",
                                       "Village", "Toggle", "Pop",   "Door",   "Damage", "Sword",   "Silent"};
        const std::vector<std::string>& IdParts() const override { return words; }
    };
    // Built at the first call and kept until the program ends, so the reference both id factories
    // receive stays valid for each fixture.
    static const Words words;
    return words;
}

SoundFixture::SoundFixture() : soundIds(TestWordsDatabase()), clipIds(TestWordsDatabase()) {
    // Matches the initial value of `clock`, so the first frame moves the time from 0.0 to 0.1.
    audio.SetManualTime(0.0);
    Platform::Audio::RegisterAudioComponents(registry);
    RegisterSoundComponents(registry);
    // The call is on the class, not on an object: positions outlive a fixture, and without the
    // reset a test could begin in the middle of a sequence.
    SequenceAudioClipSoundGenerator::ResetPositions();
}

SoundFixture::~SoundFixture() {
    // The scope's order: the feature and the pools go before the scenes they used.
    if (feature) feature->Dispose();
    // Both pointers are still null in a test that never calls Build, hence the checks.
    if (provider) provider->Dispose();
    // The feature was built over the context, and the context over both controllers, so each goes
    // before what it refers to.
    feature.reset();
    context.reset();
    music.reset();
    controller.reset();
    assets.reset();
}

void SoundFixture::AddClip(const std::string& id, double seconds, bool preload) {
    // The cast drops any fraction of a sample: 0.2 s gives 1600 samples, 0.05 s gives 400.
    const auto bytes = MakeWav(8000, 1, static_cast<int>(seconds * 8000));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(folder.Path / (id + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    catalog.Add(id, Platform::Assets::AssetKind::Data, id + ".wav");
    references.push_back({AudioClipId::Parse(id), id, preload});
}

// The clip record is held by a shared pointer, so copies of the returned event refer to the same
// record.
SoundEvent SoundFixture::Single(const std::string& id, const std::string& clip, bool loop) {
    auto single = std::make_shared<SingleAudioClip>();
    single->Clip = AudioClipId::Parse(clip);
    single->Loop = loop;
    SoundEvent e;
    e.Id = SoundEventId::Parse(id);
    e.Clip = single;
    return e;
}

// Each object takes references to ones made earlier, so the statements stand in dependency order
// and can't be swapped freely.
void SoundFixture::Build(std::vector<SoundEvent> events, int sounds, int musicSources) {
    std::ofstream(folder.Path / "AudioSource.json") << R"({"format": "vv-template", "version": 1, "root":
        {"name": "AudioSource", "components": [{"type": "AudioSource"}, {"type": "AudioSourceBehaviour"}]}})";
    assets = std::make_unique<Platform::Assets::AssetSystem>(catalog, Platform::Files::ResourceStore({folder.Path}),
                                                             scenes, registry);
    assets->BindToLoop(loop);
    auto templates = std::make_unique<Platform::TemplateLibrary>(registry);
    asset._soundSettings = {"Sounds", sounds, "AudioSource", true};
    asset._musicSettings = {"Music", musicSources, "AudioSource", true};
    // The database and the feature are built from this copy, because the parameter ends with the
    // call.
    asset.Events = events;
    database = std::make_unique<SoundDatabase>(asset, asset.Events);
    clips = std::make_unique<AudioClipReferenceDatabase>(references);
    const_cast<Platform::TemplateLibrary&>(assets->GetTemplates())
        .Add("AudioSource", nlohmann::json::parse(std::ifstream(folder.Path / "AudioSource.json")));
    factory = std::make_unique<AudioSourceFactory>(assets->GetTemplates(), scenes);
    soundsPool = std::make_unique<SoundsPool>(*database, *factory);
    musicPool = std::make_unique<MusicPool>(*database, *factory);
    soundsPool->Initialize();
    musicPool->Initialize();
    provider = std::make_unique<SoundClipProvider>(*clips, *assets);
    controller = std::make_unique<SoundController>(*soundsPool, *provider);
    music = std::make_unique<MusicController>(*musicPool, *database, *provider);
    std::vector<std::shared_ptr<ISoundGenerator>> generators{std::make_shared<AudioClipSoundGenerator>(),
                                                             std::make_shared<RandomAudioClipSoundGenerator>(),
                                                             std::make_shared<SequenceAudioClipSoundGenerator>()};
    std::vector<std::shared_ptr<ISoundModificator>> modificators{
        std::make_shared<VolumeSoundModificator>(), std::make_shared<PitchSoundModificator>(),
        std::make_shared<DelaySoundModificator>(), std::make_shared<DistanceSoundModificator>()};
    facade = std::make_unique<SoundGeneratorFacade>(generators, modificators);
    context = std::make_unique<SoundContext>(*controller, *music);
    feature = std::make_unique<PlaySoundFeature>(*context, *controller, *facade, asset.Events);
    feature->Initialize();
}

void SoundFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Time moves before the loop runs, so code inside the frame already sees the new time.
        // Three frames from 0.0 run at about 0.1, 0.2 and 0.3.
        clock += 0.1;
        audio.SetManualTime(clock);
        loop.RunFrame();
    }
}

}  // namespace Ecs::Sounds

namespace Ecs::Sounds {

// Walks two levels below the factory's root, the holders and then their sources. It needs Build to
// have run, since the factory is null before that.
std::vector<AudioSource*> SoundFixture::AllSources() const {
    std::vector<AudioSource*> out;
    const Platform::Transform& root = factory->Root();
    for (int h = 0; h < root.GetChildCount(); ++h) {
        const Platform::Transform& holder = root.GetChild(h);
        for (int i = 0; i < holder.GetChildCount(); ++i)
            out.push_back(holder.GetChild(i).GetGameObject().GetComponent<AudioSource>());
    }
    return out;
}

}  // namespace Ecs::Sounds
