/*
 * Checks the shipped data before a run, then owns that run: the frame loop, the services, the
 * project scope and the questions asked about the game's state. StartData::Load reads the
 * documents in the order they depend on one another and reports a broken one as a StartError, and
 * its result goes to the Application constructor. The constructor ties process-wide objects (scene
 * manager, input state, data folder, entry-point loop) to this run, so two live Applications would
 * share them. Start builds the project scope and loads the splash scene, and must come before the
 * current scene or the splash view is asked about. Game() caches the services of the live game
 * scope for the status methods, and the destructor ends the scenes before the project scope.
 */
#include "main/Application.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game/GameSceneLifecycle.hpp"
#include "app/game/ITime.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "app/scenes/SplashScreen.hpp"
#include "audio/SoundContext.hpp"
#include "audio/SoundData.hpp"
#include "audio/SoundRegistrations.hpp"
#include "combat/CombatActions.hpp"
#include "combat/CombatBehaviours.hpp"
#include "combat/CombatDatabaseReader.hpp"
#include "combat/CombatInstaller.hpp"
#include "debug/DebugComponents.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/player/GatheringRegistrations.hpp"
#include "game/player/PlayerWeapons.hpp"
#include "game/world/GameData.hpp"
#include "game/world/PoolRegistrations.hpp"
#include "game/world/SceneRegistrations.hpp"
#include "game/world/VoxelFeature.hpp"
#include "main/AssetCheck.hpp"
#include "main/DeveloperScenes.hpp"
#include "main/Installers.hpp"
#include "main/RunReport.hpp"
#include "main/SceneInstallers.hpp"
#include "persistence/SaveHandler.hpp"
#include "platform/audio/AudioComponents.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/AnimationClips.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/render/VoxelModels.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/SceneScope.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/AnalyticsService.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/text/RichText.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "trade/TradeDatabaseReader.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/HudWorldComponents.hpp"
#include "ui/hud/QuestButtons.hpp"
#include "ui/offers/OffersInstaller.hpp"
#include "ui/windows/WindowsInstaller.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/VoxelWorldRenderer.hpp"

namespace Tolvar::Composition {

using namespace Ecs::Scenes;

// ---------------------------------------------------------------- start data

namespace {
// Called by both StartData::Load and the Application constructor, so a process that checks its
// data and then runs goes through this list twice. A registration added here has to bear being
// repeated on the same global registry.
void RegisterEngineComponents() {
    Platform::Ui::RegisterUiComponents();
    Platform::Render::RegisterRenderComponents();
    Platform::Audio::RegisterAudioComponents(Platform::ComponentRegistry::Global());
    Platform::Physics::RegisterPhysicsComponents(Platform::ComponentRegistry::Global());
    Platform::Nav::RegisterNavComponents(Platform::ComponentRegistry::Global());
    Ecs::Sounds::RegisterSoundComponents(Platform::ComponentRegistry::Global());
    Ecs::Game::RegisterSceneObjectComponents(Platform::ComponentRegistry::Global());
    Ecs::Game::RegisterGatheringComponents(Platform::ComponentRegistry::Global());
    Voxels::RegisterVoxelComponents();
    Ecs::Game::RegisterWorldEffectComponents(Platform::ComponentRegistry::Global());
    Tolvar::Cheats::RegisterDebugComponents(Platform::ComponentRegistry::Global());
    RegisterShellComponents();
    Tolvar::Quendle::RegisterFrameworkComponents(Platform::ComponentRegistry::Global());
    Ui::HudWindow::RegisterHudComponents(Platform::ComponentRegistry::Global());
    Ui::HudWindow::RegisterHudWorldComponents(Platform::ComponentRegistry::Global());
    Ui::HudWindow::RegisterQuestButtonNodes(Ecs::Fsm::NodeTypeRegistry::Global());
    Ui::RegisterGameWindowComponents(Platform::ComponentRegistry::Global());
    Ui::RegisterOfferWindowComponents(Platform::ComponentRegistry::Global());
    RegisterSceneInstallers(Platform::ComponentRegistry::Global());
    Ecs::Combat::RegisterCombatComponents(Platform::ComponentRegistry::Global());
    Ecs::Game::RegisterPlayerWeaponsComponent(Platform::ComponentRegistry::Global());
    Ecs::Combat::RegisterCombatNodes(Ecs::Fsm::NodeTypeRegistry::Global());
}

// Gives the path to print in messages, not one to open: when the store finds nothing, a made-up
// path under "data/" is returned, so "scenes.json" is shown as "data/scenes.json". ReadText does
// its own lookup for that reason.
std::string Where(const Platform::Files::ResourceStore& store, const std::string& path) {
    if (auto found = store.Find(path)) return found->string();
    return "data/" + path;
}

// `resource` is what gets looked up and `shown` is only the name put in front of a problem. A
// missing resource and a failed read both leave as StartError, so callers need no handling of
// their own for file errors.
std::string ReadText(const Platform::Files::ResourceStore& store, const std::string& resource,
                     const std::string& shown) {
    const auto found = store.Find(resource);
    if (!found) throw StartError(shown + ": missing");
    try {
        // The limit passed is 16 * 1024 * 1024 = 16777216 bytes.
        return Platform::Files::ReadWholeText(*found, 16u * 1024u * 1024u);
    } catch (const std::exception& e) {
        throw StartError(shown + ": " + e.what());
    }
}

// The templates a document's objects name (and those they name), read from the catalog into `library`.
void AddNestedTemplates(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
                        const nlohmann::json& json, const std::string& shown, Platform::TemplateLibrary& library,
                        int depth = 0) {
    // The depth grows by one for each nested array or object as well as for each step into another
    // template, so deeply nested plain JSON reaches the limit too. Depth 32 is still read and 33
    // is refused.
    if (depth > 32) throw StartError(shown + ": templates nested too deep");
    if (json.is_array()) {
        for (const auto& item : json) AddNestedTemplates(store, catalog, item, shown, library, depth + 1);
        return;
    }
    if (!json.is_object()) return;
    // A template already in the library is not read again. The loop at the end still walks this
    // object's own members, since they may name further templates even when this one is known.
    if (auto t = json.find("template"); t != json.end() && t->is_string() && !library.FindRoot(t->get<std::string>())) {
        const std::string address = t->get<std::string>();
        const auto entry = catalog.Find(address);
        if (!entry || entry->kind != Platform::Assets::AssetKind::Template)
            throw StartError(shown + ": unknown template address \"" + address + "\"");
        const std::string where = Where(store, entry->path);
        // The last argument turns off parse exceptions: bad JSON comes back as a discarded value,
        // which must be tested before it is used.
        const nlohmann::json nested = nlohmann::json::parse(ReadText(store, entry->path, where), nullptr, false);
        if (nested.is_discarded()) throw StartError(where + ": not valid JSON");
        // Added before its own content is walked. A template that names itself, directly or
        // through others, is then found by FindRoot on the way back, so the recursion ends there
        // instead of running into the depth limit.
        library.Add(address, nested);
        // From here on problems are reported against the nested template's file, not against the
        // document that named it.
        AddNestedTemplates(store, catalog, nested, where, library, depth + 1);
    }
    for (const auto& [key, value] : json.items())
        if (value.is_structured()) AddNestedTemplates(store, catalog, value, shown, library, depth + 1);
}

// Builds the scene document in a scratch graph, so a broken scene fails here and not in the endless
// retry of the scene loader.
// `check` looks at the built scene (its roots) and throws what is missing.
void CheckScene(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
                const std::string& address, const std::string& from,
                const std::function<void(Platform::Scene&)>& check = nullptr) {
    // The address must exist and also be a scene: an address of another kind is reported in the
    // same way as an unknown one. `from` names the file that mentioned the address, because there
    // is no scene file to blame yet.
    const auto entry = catalog.Find(address);
    if (!entry || entry->kind != Platform::Assets::AssetKind::Scene)
        throw StartError(from + ": unknown scene address \"" + address + "\"");
    const std::string shown = Where(store, entry->path);
    const std::string text = ReadText(store, entry->path, shown);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw StartError(shown + ": not valid JSON");
    try {
        // The scene's scopes are not built by a check.
        Platform::ComponentRegistry registry = Platform::ComponentRegistry::Global();
        // Works on the local copy of the registry made above. The global registry keeps the
        // installers that RegisterEngineComponents put there, so a later real load of the scene
        // still builds its scopes.
        RegisterSceneInstallers(registry, true);
        Platform::TemplateLibrary templates;
        // The library must be filled before LoadScene, because the reader is handed that library
        // to look up the templates the scene's objects name.
        AddNestedTemplates(store, catalog, json, shown, templates);
        Platform::SceneManager scratch;
        auto scene = scratch.CreateScene(address);
        Platform::DocumentReader(scratch, registry, &templates).LoadScene(json, shown, *scene);
        // The caller's check runs while the scratch graph is alive and must not keep pointers into
        // it: the scene, its manager and the templates all end with this block.
        if (check) check(*scene);
    } catch (const Platform::DocumentError& e) {
        // The text of a DocumentError is passed on as it is. The handler below puts the scene's
        // file in front of other problems, which is why a `check` can throw a bare text such as
        // "no root object".
        throw StartError(e.what());
    } catch (const std::exception& e) {
        throw StartError(shown + ": " + e.what());
    }
}
// The sound document at "Sounds", read with the word list of the game data read before it, and the
// templates of its pooled sources, built once in a scratch graph.
std::shared_ptr<const Ecs::Sounds::SoundData> LoadSound(const Platform::Files::ResourceStore& store,
                                                        const Platform::Assets::AssetCatalog& catalog,
                                                        const std::string& catalogName) {
    // The address is fixed, so a missing entry is blamed on the catalog file, whose name the
    // caller passes in.
    const auto entry = catalog.Find("Sounds");
    if (!entry || entry->kind != Platform::Assets::AssetKind::Data)
        throw StartError(catalogName + ": no data address \"Sounds\"");
    const std::string shown = Where(store, entry->path);
    const std::string text = ReadText(store, entry->path, shown);
    std::shared_ptr<Ecs::Sounds::SoundData> sound;
    try {
        sound = std::make_shared<Ecs::Sounds::SoundData>(Ecs::Sounds::ReadSoundData(text, shown));
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // rfind with position 0 tests whether the text starts with the file's name, so the name is
        // not printed twice. With the file "a.json", "a.json: bad" stays as it is and "bad"
        // becomes "a.json: bad".
        throw StartError(what.rfind(shown, 0) == 0 ? what : shown + ": " + what);
    }
    // The same test runs for the sound settings and the music settings. The pointers lead into
    // `sound`, which lives until the function returns.
    for (const Ecs::Sounds::AudioSettings* settings :
         {&sound->Asset->SoundSettings(), &sound->Asset->MusicSettings()}) {
        const std::string& address = settings->Prefab;
        const auto source = catalog.Find(address);
        if (!source || source->kind != Platform::Assets::AssetKind::Template)
            throw StartError(shown + ": " + settings->Name + ": unknown template address \"" + address + "\"");
        const std::string where = Where(store, source->path);
        const nlohmann::json json = nlohmann::json::parse(ReadText(store, source->path, where), nullptr, false);
        if (json.is_discarded()) throw StartError(where + ": not valid JSON");
        try {
            // A fresh library and scene manager for each source, so the two templates are tested
            // apart from one another even if both settings name the same address.
            Platform::TemplateLibrary templates;
            templates.Add(address, json);
            Platform::SceneManager scratch;
            scratch.CreateScene(address);
            Platform::GameObject& made = templates.Instantiate(address, nullptr, scratch);
            // Both components have to be found on the template's root object: GetComponent is
            // asked on the made object itself, with no search through its children here.
            if (!made.GetComponent<Platform::Audio::AudioSource>() ||
                !made.GetComponent<Ecs::Sounds::AudioSourceBehaviour>())
                throw StartError(where + ": needs an AudioSource and an AudioSourceBehaviour");
        } catch (const StartError&) {
            // The StartError thrown just above already names the template's file; without this
            // handler it would go through the general one below.
            throw;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // Unlike the test for the sound document, this one accepts the file's name anywhere in
            // the text, not just at the start.
            throw StartError(what.find(where) != std::string::npos ? what : where + ": " + what);
        }
    }
    return sound;
}

// The languages whose values files ship; the texts' own table decides what is offered.
std::vector<Platform::Language> ShippedLanguages(const Platform::Files::ResourceStore& store) {
    // Collected in the order of the enum, so the result does not depend on how the files lie in
    // the folder. A language without a file is left out quietly; it is an error only if none is
    // found.
    std::vector<Platform::Language> languages;
    for (int i = 0; i < Platform::LanguageCount; ++i) {
        const auto language = static_cast<Platform::Language>(i);
        if (language == Platform::Language::Unknown) continue;
        if (store.Find("Localization/" + std::string(Platform::LanguageNames()[i]))) languages.push_back(language);
    }
    if (languages.empty()) throw StartError(Where(store, "Localization") + ": no language's texts");
    return languages;
}

// The texts as the game reads them: the keys, their words and a text for every key in each language. A
// values file cut short is a valid file that would leave the game without texts, so it is refused here.
void CheckLocalization(const Platform::Files::ResourceStore& store, const std::vector<Platform::Language>& languages) {
    // Keys, words and values depend on one another, so the order matters: keys are checked against
    // the number of words, and each language's values against the number of keys.
    Localization::LocalizationDataManipulator texts(store, {});
    const std::string keysName = Where(store, "Localization/keys.txt");
    const std::string wordsName = Where(store, "Localization/words.txt");
    std::vector<Identifier::LocalizationId> keys;
    std::vector<std::string> words;
    try {
        texts.ReadKeys(keys);
    } catch (const std::exception& e) {
        throw StartError(keysName + ": " + e.what());
    }
    // Without this an empty keys file would pass: the loop over the keys would do nothing and a
    // language with 0 texts would match 0 keys.
    if (keys.empty()) throw StartError(keysName + ": no keys");
    try {
        texts.ReadWords(words);
    } catch (const std::exception& e) {
        throw StartError(wordsName + ": " + e.what());
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // A key is a sequence of one to eight word numbers packed into A and B, with its length
        // read from A. The length is checked first because it bounds the part numbers asked of
        // GetPart below.
        const int parts = Identifier::DoubleIdExtensions::GetLength(keys[k].A);
        if (parts < 1 || parts > 8) throw StartError(fmt::format("{}: key {} has {} words", keysName, k, parts));
        for (int i = 0; i < parts; ++i) {
            const int word = Identifier::DoubleIdExtensions::GetPart(keys[k].A, keys[k].B, i);
            // Valid word numbers run from 0 to words.size() - 1: with 100 words, 99 passes and 100
            // is refused. The negative case is tested before the cast, which would turn it into a
            // huge unsigned number.
            if (word < 0 || static_cast<std::size_t>(word) >= words.size())
                throw StartError(
                    fmt::format("{}: key {} names word {} of {} in {}", keysName, k, word, words.size(), wordsName));
        }
    }
    for (Platform::Language language : languages) {
        const std::string name = Where(store, "Localization/" + std::string(Platform::LanguageName(language)) + ".txt");
        // Sized to the number of keys, which gives ReadLanguage its upper bound. Too many texts
        // end in the exception handled below; too few show in the returned count, so 9 texts for
        // 10 keys are refused after the call.
        std::vector<std::string> values(keys.size());
        std::size_t read = 0;
        try {
            read = texts.ReadLanguage(language, values);
        } catch (const std::exception& e) {
            // More texts than keys: either file may be the broken one.
            throw StartError(name + ": " + e.what() + " (the keys of " + keysName + ")");
        }
        if (read != keys.size())
            throw StartError(fmt::format("{}: {} texts for the {} keys of {}", name, read, keys.size(), keysName));
    }
}
// A problem that opens with a catalog address ("GameDatabase: ...") names the file at that address instead.
std::string NamingTheFile(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
                          const std::string& problem) {
    // For "GameDatabase: bad id" the colon is at 12, the first 12 characters are looked up in the
    // catalog, and the rest from the colon on is kept, giving the file's path followed by ": bad
    // id". A text without ": " or whose opening is no catalog address comes back unchanged, so
    // messages that already start with a file path can be passed in too.
    const auto colon = problem.find(": ");
    if (colon == std::string::npos) return problem;
    const auto entry = catalog.Find(problem.substr(0, colon));
    if (!entry) return problem;
    return Where(store, entry->path) + problem.substr(colon);
}

// The animation clips and the figures' meshes, which the renderer reads once on first use: read here so
// a broken one stops the start with one line naming it.
void CheckRenderLibraries(const Platform::Files::ResourceStore& store) {
    // Both libraries are local and dropped on return: the load is done for its result alone, and
    // nothing read here is handed to the renderer.
    Platform::Render::AnimationClips clips;
    if (!clips.Load(store))
        throw StartError(Where(store, std::string(Platform::Render::AnimationClips::ShippedPath) + ".json") + ": " +
                         clips.LoadError());
    Platform::Render::ModelLibrary models;
    if (!models.Load(store))
        throw StartError(Where(store, std::string(Platform::Render::ModelLibrary::ShippedPath) + ".vvm") + ": " +
                         models.LoadError());
}

}  // namespace

StartData StartData::Load(const Platform::Files::ResourceStore& store, std::vector<std::string>* assetProblems) {
    // Has to come first: CheckScene copies the global registry and reads the scenes with it, so
    // components registered later would be unknown to the check.
    RegisterEngineComponents();
    StartData data;
    data.Roots = store.Roots();
    const std::string catalogName = Where(store, "catalog.json");
    // The catalog is looked up before it is loaded so that a missing file gets its own short
    // message. The steps that follow find their documents through the catalog, apart from those
    // with fixed names such as "scenes" and the texts.
    if (!store.Find("catalog")) throw StartError(catalogName + ": missing");
    try {
        data.Catalog = Platform::Assets::AssetCatalog::Load(store);
    } catch (const std::exception& e) {
        throw StartError(catalogName + ": " + e.what());
    }
    const std::string scenesName = Where(store, "scenes.json");
    try {
        data.Scenes = ScenesDatabaseAsset::Parse(ReadText(store, "scenes", scenesName), scenesName);
        // Built only so that its constructor can refuse a bad list. The object is dropped at the
        // end of the block and data.Scenes keeps the parsed document.
        ScenesDatabase check(data.Scenes);
    } catch (const StartError&) {
        throw;
    } catch (const std::exception& e) {
        throw StartError(std::string(e.what()).rfind(scenesName, 0) == 0 ? e.what() : scenesName + ": " + e.what());
    }
    CheckRenderLibraries(store);
    std::vector<std::string> problems;
    const Ecs::Game::GameDataDocuments documents = Ecs::Game::LoadGameDataDocuments(store, data.Catalog, problems);
    // Only the first problem is reported, and ReadGameData below is reached only with an empty
    // list, so it works on documents that were all read.
    if (!problems.empty()) throw StartError(NamingTheFile(store, data.Catalog, problems.front()));
    try {
        data.Game = std::make_shared<Ecs::Game::GameData>(Ecs::Game::ReadGameData(documents));
    } catch (const Ecs::Game::GameDataError& e) {
        throw StartError(NamingTheFile(store, data.Catalog, e.what()));
    }
    data.Sound = LoadSound(store, data.Catalog, catalogName);
    try {
        data.Combat = Ecs::Combat::LoadCombatDatabase(store, data.Catalog);
    } catch (const std::exception& e) {
        throw StartError(NamingTheFile(store, data.Catalog, e.what()));
    }
    problems.clear();
    data.Trade = Tolvar::Trade::LoadTradeDocument(store, data.Catalog, problems);
    // The check runs only if the document was read without problems. It compares the trade data
    // with the game database and its icons, so data.Game must be filled by now.
    if (problems.empty())
        problems = Tolvar::Trade::CheckTradeDatabase(data.Trade, {*data.Game->Database, *data.Game->Icons});
    if (!problems.empty())
        throw StartError(NamingTheFile(store, data.Catalog, Tolvar::Trade::TradeDataError(problems).what()));
    data.Languages = ShippedLanguages(store);
    CheckLocalization(store, data.Languages);
    // The text itself is kept in data.TextStyles, because Application::Start loads it again into
    // the shared styles. The styles object loaded here is a temporary that only proves the text
    // can be read.
    const std::string stylesName = Where(store, "Text/Styles.json");
    data.TextStyles = ReadText(store, "Text/Styles", stylesName);
    try {
        Platform::Text::RichTextStyles().Load(data.TextStyles);
    } catch (const Platform::Text::RichTextStyleError& e) {
        throw StartError(stylesName + ": " + e.what());
    }
    // The scene objects name localization ids, read through the one factory; the run's own is made by
    // the project scope, so a check makes one only while it reads and only when none lives.
    std::unique_ptr<Identifier::LocalizationIdFactory> localizationIds;
    // Held until the function returns, because the scene checks and CheckShippedAssets below read
    // ids as well. Whether it was made here also decides, further down, whether the id list is
    // cleared.
    if (!Identifier::LocalizationIdFactory::Instance())
        localizationIds = std::make_unique<Identifier::LocalizationIdFactory>();
    // Graphs name texts by the texts' own words (a quest button's label): listed first on an empty list,
    // as in the game, and any missing one added; a check's own list is cleared with the rest below.
    {
        Localization::LocalizationDataManipulator texts(
            store, Platform::Files::DataFolders::Application() / "Resources" / "Localization");
        std::vector<std::string> words;
        texts.ReadWords(words);
        for (const std::string& word : words) Localization::LocalizationIds::Add(word);
    }
    // The splash scene is not in the scenes list, so it is checked on its own. Its view is
    // constructed on the scratch root, so a problem the constructor throws on stops the start
    // here.
    CheckScene(store, data.Catalog, Application::SplashScene, catalogName, [](Platform::Scene& scene) {
        Platform::GameObject* root = scene.FindRoot("SplashScreen");
        if (!root) throw StartError("no root object \"SplashScreen\"");
        UiTreeSplashScreenView check(*root);
    });
    // An entry names two scenes, its manager scene and the scene itself, and both must load. Only
    // the second is required to have a root object "Root".
    for (const SceneEntry& entry : data.Scenes.List) {
        CheckScene(store, data.Catalog, entry.Manager, scenesName);
        CheckScene(store, data.Catalog, entry.Scene.ToString(), scenesName, [](Platform::Scene& scene) {
            if (!scene.FindRoot("Root")) throw StartError("no root object \"Root\"");
        });
    }
    // Read now, so a broken one stops the start rather than the game in the middle of play.
    std::vector<std::string> assets = CheckShippedAssets(store, data.Catalog, *data.Game);
    // The words the check listed would stand before the texts' own words, which must come first.
    if (localizationIds) Localization::LocalizationIds::ClearList();
    // A caller that passes a list gets all asset problems and a finished StartData. Without a list
    // the first one is thrown, with a count of the rest: three problems give the first and "and 2
    // more". Earlier failures in this method throw in both cases.
    if (assetProblems) {
        for (std::string& problem : assets) assetProblems->push_back(std::move(problem));
    } else if (!assets.empty()) {
        throw StartError(assets.size() == 1 ? assets.front()
                                            : fmt::format("{} (and {} more: village --check-data lists them)",
                                                          assets.front(), assets.size() - 1));
    }
    return data;
}

// ---------------------------------------------------------------- the splash view as the run sees it

class RecordingSplashView : public ISplashScreenView {
public:
    explicit RecordingSplashView(std::shared_ptr<SplashScreenBar> bar) : _view(std::move(bar)) {}
    // Kept as a weak reference because the splash scene can end while this view lives on.
    // IsVisible then finds no object and answers false, as it does before Watch is called.
    void Watch(Platform::GameObject& root) { _root = Platform::Weak<Platform::GameObject>::From(&root); }
    void Show() override { _view->Show(); }
    void SetProgress(float value) override {
        _view->SetProgress(value);
        // The value is always passed on, but recorded only when it differs from the last recorded
        // one by more than 0.000001. The calls 0, 0, 0.5, 0.5, 1 leave 0, 0.5, 1 in Values.
        if (Values.empty() || std::fabs(Values.back() - value) > 1e-6f) Values.push_back(value);
    }
    void FadeOut() override { _view->FadeOut(); }
    float Progress() const override { return _view->Progress(); }
    // Whether the splash screen's objects still show.
    bool IsVisible() const {
        Platform::GameObject* root = _root.Get();
        if (!root || !root->IsActiveInHierarchy()) return false;
        // Hidden can mean three things: the root or the group's object is inactive, there is no
        // canvas group, or its alpha has reached 0. A half-faded screen still counts as visible.
        auto* group = root->GetComponentInChildren<Platform::Ui::CanvasGroup>();
        return group && group->GetGameObject().IsActiveInHierarchy() && group->alpha > 0.0f;
    }

    std::vector<float> Values;

private:
    std::shared_ptr<SplashScreenBar> _view;
    Platform::Weak<Platform::GameObject> _root;
};

// ---------------------------------------------------------------- application

Application::Application(const StartData& data, std::filesystem::path dataDir, bool profile, Platform::IClock* clock,
                         bool desktop)
    : _data(data),
      _dataDir(std::move(dataDir)),
      _loop(clock ? std::make_unique<Platform::PlayerLoop>(*clock)
                  : std::make_unique<Platform::PlayerLoop>(1.0f / 60.0f)),
      _tweens(std::make_unique<Platform::Tweening::TweenRunner>(*_loop)),
      _audio(std::make_shared<Platform::Audio::AudioSystem>()),
      _physics(std::make_unique<Platform::Physics::PhysicsWorld>()),
      _notificationService(std::make_unique<Platform::Notifications::DesktopNotificationService>(
          Platform::Notifications::AuthorizationStatus::Granted, desktop)),
      _timings(std::make_shared<Ecs::Game::FeatureTimings>()),
      _scenes(std::make_unique<LiveSceneScopes>()),
      _game(std::make_unique<GameParts>()) {
    RegisterEngineComponents();
    // A run in fixed steps replays exactly: what workers hand back is taken at fixed frames.
    Platform::SetWorkerLockstep(clock == nullptr);
    // Before anything reads or feeds the keys and the mouse in the frame's input phase.
    _inputFrame =
        _loop->Add(Platform::LoopPhase::Input, "InputState", [] { Platform::InputState::Current().BeginFrame(); });
    // The save file and the other writes of the game scopes go to this run's folder.
    Platform::Files::DataFolders::SetPersistent(_dataDir);
    _timings->Enabled = profile;
    // The scene manager is shared by the whole process, so scenes left from before this run are
    // dropped before it is bound to this run's loop.
    Platform::SceneManager::Current().Reset();
    Platform::SceneManager::Current().BindToLoop(*_loop);
    _assets =
        std::make_shared<Platform::Assets::AssetSystem>(_data.Catalog, Platform::Files::ResourceStore(_data.Roots));
    _assets->BindToLoop(*_loop);
    // The pooled sound sources are made from the template library as the game scope is built.
    if (_data.Sound)
        for (const auto* settings : {&_data.Sound->Asset->SoundSettings(), &_data.Sound->Asset->MusicSettings()})
            _assets->PreloadTemplate(settings->Prefab);
    // The callback captures `this`, as do the two Update callbacks below. Their handles are reset
    // in the destructor, before the members they use are destroyed.
    _physicsStep = _loop->Add(Platform::LoopPhase::Physics, "PhysicsWorld", [this] {
        _physics->Step();
        ++_physicsSteps;
    });
    // The time comes from the loop's clock and not straight from the system, so notifications
    // follow the same time as the rest of the run, also in fixed steps.
    _notificationUpdate = _loop->Add(Platform::LoopPhase::Update, "Notifications",
                                     [this] { _notificationService->Update(Platform::DateTime::Now(_loop->Clock())); });
    // After the entry-point ticks: the advertising wrappers hear its events at their next tick.
    _ads = std::make_shared<Platform::Services::SimulatedAdService>();
    _adUpdate = _loop->Add(Platform::LoopPhase::Update, "AdService", [this] { _ads->Update(_loop->Time().DeltaTime); });
    Platform::Di::EntryPointLoop::Default().Attach(*_loop);
}

Application::~Application() {
    // The input player was given the controls and the loop, so it goes before anything else is
    // taken apart.
    _input.reset();
    // The scene scopes end with their objects; their scope objects are freed by the loop's queue.
    Platform::SceneManager::Current().Reset();
    // Drained while the project scope is still alive: the scene scopes waiting in this queue were
    // built under it and must be gone before _project is reset.
    _loop->MainThread().Drain();
    // The project scope is known to SceneScope by a raw pointer, which has to be cleared before
    // the scope it points to is destroyed.
    Platform::SceneScope::SetProjectScope(nullptr);
    // The recorder watches a message world resolved from the project scope, so it is released
    // before that scope. The analytics follow, and the preferences they were built from go last.
    _recorder.reset();
    _project.reset();
    _analytics.reset();
    _preferences.reset();
    Platform::Di::EntryPointLoop::Default().Detach();
    Platform::SetWorkerLockstep(false);
    _adUpdate.Reset();
    _notificationUpdate.Reset();
    _physicsStep.Reset();
    _assets.reset();
    // Unbound while the loop still exists; the loop is a member and is destroyed only after this
    // body has run.
    Platform::SceneManager::Current().UnbindFromLoop();
    Platform::SceneManager::Current().Reset();
}

// Meant to be called once per Application. It gathers the services, builds the project scope,
// loads the splash scene and only then creates the input player.
void Application::Start(InputScript script) {
    Platform::Text::RichTextStyles::Shared().Load(_data.TextStyles);
    auto bar = std::make_shared<SplashScreenBar>();
    _splash = std::make_shared<RecordingSplashView>(bar);
    _controls = std::make_shared<Ecs::Quendle::QuendleJoystickWidgets>();

    ProjectServices services;
    services.Scenes = _data.Scenes;
    services.Game = _data.Game;
    services.Assets = _assets;
    // The deleter does nothing: the scene manager is a process-wide object and the pointer only
    // lends it to the container. The physics world and the scene scopes are lent in the same way
    // below, so _project must be gone before those members are, which the destructor sees to.
    services.SceneManager = std::shared_ptr<Platform::SceneManager>(&Platform::SceneManager::Current(), [](auto*) {});
    services.Loop = _loop.get();
    services.Bar = bar;
    services.Splash = _splash;
    services.Controls = _controls;
    services.Timings = _timings;
    // Created before the analytics service, which takes the preferences in its constructor.
    _preferences = std::make_unique<Platform::Services::Preferences>(_dataDir / "preferences.json");
    _analytics = std::make_shared<Platform::Services::JsonLinesAnalyticsService>(_dataDir, *_preferences);
    _recorder = std::make_unique<RunRecorder>();
    // The container gets the recorder's counting wrapper instead of the service itself, so events
    // sent by the game are counted for the run report.
    services.Analytics = _recorder->CountEvents(_analytics);
    services.Audio = _audio;
    services.Ads = _ads;
    services.TradeCatalogue = _data.Trade;
    services.Combat = _data.Combat;
    services.NotificationEnvironment = {_notificationService.get(), &_loop->Clock(), _dataDir};
    Platform::Di::ContainerBuilder project;
    ProjectInstaller::Configure(project, services);
    project.RegisterInstance(
        std::make_shared<GameSceneData>(GameSceneData{_data.Game, _data.Sound, _data.Languages, _data.Roots}));
    project.RegisterInstance(std::shared_ptr<Platform::Physics::PhysicsWorld>(_physics.get(), [](auto*) {})).AsSelf();
    project.RegisterInstance(std::shared_ptr<LiveSceneScopes>(_scenes.get(), [](auto*) {})).AsSelf();
    // Scene objects name their texts in words of the texts' own word list, read later by the game
    // scope: its words must stand first in the list, before a scene or the trade catalogue (read as
    // the project scope is built) adds any of its own.
    if (!_data.Roots.empty() && Localization::LocalizationIds::List().empty()) {
        Localization::LocalizationDataManipulator texts(
            Platform::Files::ResourceStore(_data.Roots),
            Platform::Files::DataFolders::Application() / "Resources" / "Localization");
        std::vector<std::string> words;
        texts.ReadWords(words);
        auto& list = Localization::LocalizationIds::MutableList();
        // The list is empty at this point, so appending in file order puts word number i of the
        // file at index i. On a later run in the same process the list is already filled and this
        // block is skipped.
        for (std::string& word : words) list.push_back(std::move(word));
    }
    _project = project.Build(nullptr, &Platform::Di::EntryPointLoop::Default());
    // Must be set before the splash scene is loaded, since the installer in that scene builds its
    // scope as the scene loads and needs the project scope as its parent.
    Platform::SceneScope::SetProjectScope(_project.get());
    _recorder->WatchMessages(_project->Resolve<Ecs::Quendle::QuendleContext>()->World());

    // The first scene: its "SplashInstaller" builds the splash scope as it loads.
    auto handle = _assets->LoadSceneAsync(SplashScene);
    // The load advances with the frames of the loop, so the loop has to be run here until the
    // handle is done; the second argument bounds the wait.
    _loop->RunUntil([&] { return handle.IsDone(); }, 100);
    const auto& splash = handle.GetResult().scene;
    Platform::GameObject* root = splash->FindRoot("SplashScreen");
    if (!root) throw StartError(std::string("the splash scene has no root \"SplashScreen\""));
    _splash->Watch(*root);
    // The bar was handed to the services before a splash scene existed. From here on it has the
    // real view to drive, while _splash keeps recording what passes through it.
    bar->Attach(std::make_shared<UiTreeSplashScreenView>(*root));
    // Made last, so the frames spent loading the splash scene take nothing from the script.
    _input = std::make_unique<InputPlayer>(std::move(script), _controls, *_loop);
}

// The services of one game scope, looked up once and kept. The shared pointers hold them until
// Game() sees that the scope has ended or been replaced.
struct Application::GameParts {
    // The id of the live entry these parts belong to; 0 means nothing is cached.
    std::uint64_t Entry = 0;
    // Not owned. It may point to a scope that is already disposed but still listed, so callers
    // test Disposed() before using the parts.
    Platform::Di::Scope* Scope = nullptr;
    std::shared_ptr<Ecs::Game::Save::SaveSession> Session;
    std::shared_ptr<Ecs::Game::LocalSceneHandler> Start;
    std::shared_ptr<ITime> Time;
};

// Returns the parts of the first live game scope, or null when there is none. It is const but
// refreshes the cache behind _game, so the returned pointer should not be kept: a later call can
// empty or refill the same object.
const Application::GameParts* Application::Game() const {
    const LiveSceneScopes::Entry* live = _scenes->First(SceneScopeKind::Game);
    if (live == nullptr) {
        // What the ended scope made goes with it.
        if (_game->Entry != 0) *_game = GameParts{};
        return nullptr;
    }
    // Compared by id and not by address, since a new scope could lie where an ended one was. The
    // services are looked up once per id: one that could not be resolved then, or a scope already
    // disposed at that moment, leaves null pointers until the next scope, so callers test each
    // part.
    if (_game->Entry != live->Id) {
        Platform::Di::Scope& scope = *live->Scope;
        *_game = GameParts{live->Id, &scope, nullptr, nullptr, nullptr};
        if (!scope.Disposed()) {
            _game->Session = scope.TryResolve<Ecs::Game::Save::SaveSession>();
            _game->Start = scope.TryResolve<Ecs::Game::LocalSceneHandler>();
            _game->Time = scope.TryResolve<ITime>();
        }
    }
    return _game.get();
}

// Can return a scope that is already disposed; Summary tests for that before it resolves anything.
Platform::Di::Scope* Application::GameScope() const {
    const GameParts* game = Game();
    return game ? game->Scope : nullptr;
}

Platform::Di::Scope* Application::SplashScope() const {
    const LiveSceneScopes::Entry* live = _scenes->First(SceneScopeKind::Splash);
    return live ? live->Scope : nullptr;
}

void Application::RunFrame() { _loop->RunFrame(); }

bool Application::GameInitialized() const {
    const GameParts* game = Game();
    if (!game || game->Scope->Disposed()) return false;
    // A negative time since load means the game is not ready yet, while 0 already counts as
    // initialized. A scope without an ITime is never reported as initialized.
    return game->Time && game->Time->RealtimeSinceLoad() >= 0.0f;
}

bool Application::DeveloperSceneLoaded() const {
    const LiveSceneScopes::Entry* live = _scenes->First(SceneScopeKind::Developer);
    // The current scene is asked last, because that question reads the project scope and is needed
    // only if a developer scope is live.
    return live != nullptr && live->Scope != nullptr && !CurrentScene().empty();
}

// Resolves from the project scope, so Start must have run. Returns an empty string when no scene
// entry is marked as current, for example between scenes.
std::string Application::CurrentScene() const {
    Ecs::World& scenes = _project->Resolve<SceneContext>()->World;
    Ecs::QueryDescription query;
    query.WithAll<SceneEntry, Ecs::Scenes::Current>();
    // Room for one entity is enough: the first match is taken as the current scene.
    Ecs::Entity found[1];
    if (scenes.GetEntities(query, std::span<Ecs::Entity>(found, 1)) == 0) return {};
    return scenes.Get<SceneEntry>(found[0]).Scene.ToString();
}

const std::vector<float>& Application::Progress() const { return _splash->Values; }
bool Application::SplashVisible() const { return _splash->IsVisible(); }
bool Application::QuitRequested() const { return _loop->QuitRequested(); }

// Returns an empty text unless the session has failed. Three cases are told apart: a new game that
// could not be set up, a readable save that could not be restored, and a damaged file. The wording
// tells the player what became of the save, so it must match what the save session did with the
// file.
std::string Application::SaveLoadFailure() const {
    const GameParts* game = Game();
    if (!game || game->Scope->Disposed()) return {};
    const Ecs::Game::Save::SaveSession* session = game->Session.get();
    if (!session || session->State() != Ecs::Game::Save::ELoadState::Failed) return {};
    // The file itself was readable, so whether a save exists decides between a failed restore and
    // a failed new game. The error_code form of exists() keeps a file system error from throwing
    // out of a status question.
    if (!session->FileDamaged()) {
        const std::filesystem::path save = _dataDir / Ecs::Game::Save::SaveHandler::FileName;
        std::error_code error;
        // A new game that failed to set itself up has no save to speak of.
        if (!std::filesystem::exists(save, error))
            return "a new game could not be set up: " + session->Failure() + "; nothing was saved";
        return "the saved game could not be restored: " + session->Failure() + "; the save file " + save.string() +
               " is left as it is; move it elsewhere to begin a new game";
    }
    std::string text = "the save file could not be loaded: " + session->Failure();
    // An empty KeptAs means the damaged file was not set aside. Otherwise only the file name is
    // shown: one kept as "old.bak" gives "it is kept as old.bak and the next start begins a new
    // game".
    text += session->KeptAs().empty()
                ? "; it is left where it is"
                : "; it is kept as " + session->KeptAs().filename().string() + " and the next start begins a new game";
    return text;
}

std::string Application::StartFailure() const {
    const GameParts* game = Game();
    if (!game || game->Scope->Disposed()) return {};
    // A failed save load takes precedence: this stays empty while SaveLoadFailure has a text, so
    // the same stop is not reported twice.
    return game->Start && SaveLoadFailure().empty() ? game->Start->Failure() : std::string();
}

// True for both kinds of failure, the save session's and the start handler's. It asks the state
// directly and so avoids building the messages or looking at the disk.
bool Application::GameStartStopped() const {
    const GameParts* game = Game();
    if (!game || game->Scope->Disposed()) return false;
    return (game->Session && game->Session->State() == Ecs::Game::Save::ELoadState::Failed) ||
           (game->Start && !game->Start->Failure().empty());
}

void Application::Quit() {
    // Repeated calls do nothing once a quit has been requested.
    if (!_loop->QuitRequested()) _loop->RequestQuit();
}

// Can be called at any stage of the run: counts whose source does not exist keep their default
// values.
Application::Counts Application::Summary() const {
    Counts counts;
    counts.PhysicsSteps = _physicsSteps;
    counts.NotificationsScheduled = _notificationService->ScheduledNotifications().size();
    Platform::Di::Scope* game = GameScope();
    // The voxel world is reached through its own instance and not through the game scope, so its
    // figures are available in a scene that has no game scope too.
    if (Voxels::VoxelWorldBehaviour* voxels = Voxels::VoxelWorldBehaviour::Instance()) {
        if (voxels->Renderer()) counts.VoxelChunksMeshed = voxels->Renderer()->MeshedCount();
        if (voxels->Mesher()) counts.VoxelMainThreadMs = voxels->Mesher()->LastFrame().Milliseconds;
        // Without a game scope the living chunks are counted one by one from the world's map. With
        // one, the number comes from the VoxelFeature below, so the two never add up.
        if (!game && voxels->World())
            for ([[maybe_unused]] const auto& chunk : voxels->World()->ChunkMap()) ++counts.VoxelChunksAlive;
    }
    if (!game || game->Disposed()) return counts;
    if (auto feature = game->TryResolve<Ecs::Game::VoxelFeature>())
        counts.VoxelChunksAlive = feature->AliveChunks().size();
    if (auto sounds = game->TryResolve<Ecs::Sounds::PlaySoundFeature>()) counts.SoundsRaised = sounds->Raised();
    // Counts as playing only if the controller holds a source and that source is sounding at this
    // moment; a held but silent source gives false.
    if (auto music = game->TryResolve<Ecs::Sounds::MusicController>())
        counts.MusicPlaying = music->HeldSource() && music->HeldSource()->Source().IsPlaying();
    if (auto notifications = game->TryResolve<Ecs::Notifications::GameNotificationsFacade>())
        if (auto* manager = notifications->Manager())
            counts.NotificationsQueued = manager->PendingNotifications().size();
    return counts;
}

}  // namespace Tolvar::Composition
