#include "main/Application.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/game/ITime.hpp"
#include "app/scenes/SplashScreen.hpp"
#include "game/world/GameData.hpp"
#include "main/Installers.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/AnalyticsService.hpp"
#include "platform/services/Preferences.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"

namespace Tolvar::Composition {

using namespace Ecs::Scenes;

// ---------------------------------------------------------------- start data

namespace {
void RegisterEngineComponents() {
    Platform::Ui::RegisterUiComponents();
    Platform::Render::RegisterRenderComponents();
    RegisterShellComponents();
}

std::string Where(const Platform::Files::ResourceStore& store, const std::string& path) {
    if (auto found = store.Find(path)) return found->string();
    return "data/" + path;
}

std::string ReadText(const Platform::Files::ResourceStore& store, const std::string& resource,
                     const std::string& shown) {
    const auto found = store.Find(resource);
    if (!found) throw StartError(shown + ": missing");
    try {
        return Platform::Files::ReadWholeText(*found, 16u * 1024u * 1024u);
    } catch (const std::exception& e) {
        throw StartError(shown + ": " + e.what());
    }
}

// Builds the scene document in a scratch graph, so a broken scene fails here and not in the endless
// retry of the scene loader.
// `check` looks at the built scene (its roots) and throws what is missing.
void CheckScene(const Platform::Files::ResourceStore& store, const Platform::Assets::AssetCatalog& catalog,
                const std::string& address, const std::string& from,
                const std::function<void(Platform::Scene&)>& check = nullptr) {
    const auto entry = catalog.Find(address);
    if (!entry || entry->kind != Platform::Assets::AssetKind::Scene)
        throw StartError(from + ": unknown scene address \"" + address + "\"");
    const std::string shown = Where(store, entry->path);
    const std::string text = ReadText(store, entry->path, shown);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw StartError(shown + ": not valid JSON");
    try {
        Platform::SceneManager scratch;
        auto scene = scratch.CreateScene(address);
        Platform::DocumentReader(scratch).LoadScene(json, shown, *scene);
        if (check) check(*scene);
    } catch (const Platform::DocumentError& e) {
        throw StartError(e.what());
    } catch (const std::exception& e) {
        throw StartError(shown + ": " + e.what());
    }
}
}  // namespace

StartData StartData::Load(const Platform::Files::ResourceStore& store) {
    RegisterEngineComponents();
    StartData data;
    data.Roots = store.Roots();
    const std::string catalogName = Where(store, "catalog.json");
    if (!store.Find("catalog")) throw StartError(catalogName + ": missing");
    try {
        data.Catalog = Platform::Assets::AssetCatalog::Load(store);
    } catch (const std::exception& e) {
        throw StartError(catalogName + ": " + e.what());
    }
    const std::string scenesName = Where(store, "scenes.json");
    try {
        data.Scenes = ScenesDatabaseAsset::Parse(ReadText(store, "scenes", scenesName), scenesName);
        ScenesDatabase check(data.Scenes);
    } catch (const StartError&) {
        throw;
    } catch (const std::exception& e) {
        throw StartError(std::string(e.what()).rfind(scenesName, 0) == 0 ? e.what() : scenesName + ": " + e.what());
    }
    std::vector<std::string> problems;
    const Ecs::Game::GameDataDocuments documents = Ecs::Game::LoadGameDataDocuments(store, data.Catalog, problems);
    if (!problems.empty()) throw StartError(problems.front());
    try {
        data.Game = std::make_shared<Ecs::Game::GameData>(Ecs::Game::ReadGameData(documents));
    } catch (const Ecs::Game::GameDataError& e) {
        throw StartError(e.what());
    }
    CheckScene(store, data.Catalog, Application::SplashScene, catalogName, [](Platform::Scene& scene) {
        Platform::GameObject* root = scene.FindRoot("SplashScreen");
        if (!root) throw StartError("no root object \"SplashScreen\"");
        UiTreeSplashScreenView check(*root);
    });
    for (const SceneEntry& entry : data.Scenes.List) {
        CheckScene(store, data.Catalog, entry.Manager, scenesName);
        CheckScene(store, data.Catalog, entry.Scene.ToString(), scenesName, [](Platform::Scene& scene) {
            if (!scene.FindRoot("Root")) throw StartError("no root object \"Root\"");
        });
    }
    return data;
}

// ---------------------------------------------------------------- the splash view as the run sees it

class RecordingSplashView : public ISplashScreenView {
public:
    RecordingSplashView(std::shared_ptr<SplashScreenBar> bar, Platform::GameObject& root)
        : _view(std::move(bar)), _root(Platform::Weak<Platform::GameObject>::From(&root)) {}
    void Show() override { _view->Show(); }
    void SetProgress(float value) override {
        _view->SetProgress(value);
        if (Values.empty() || std::fabs(Values.back() - value) > 1e-6f) Values.push_back(value);
    }
    void FadeOut() override { _view->FadeOut(); }
    float Progress() const override { return _view->Progress(); }
    // Whether the splash screen's objects still show.
    bool IsVisible() const {
        Platform::GameObject* root = _root.Get();
        if (!root || !root->IsActiveInHierarchy()) return false;
        auto* group = root->GetComponentInChildren<Platform::Ui::CanvasGroup>();
        return group && group->GetGameObject().IsActiveInHierarchy() && group->alpha > 0.0f;
    }

    std::vector<float> Values;

private:
    std::shared_ptr<SplashScreenBar> _view;
    Platform::Weak<Platform::GameObject> _root;
};

// ---------------------------------------------------------------- application

Application::Application(const StartData& data, std::filesystem::path dataDir, bool profile, Platform::IClock* clock)
    : _data(data),
      _dataDir(std::move(dataDir)),
      _loop(clock ? std::make_unique<Platform::PlayerLoop>(*clock)
                  : std::make_unique<Platform::PlayerLoop>(1.0f / 60.0f)),
      _entryPoints(std::make_unique<Platform::Di::EntryPointLoop>()),
      _tweens(std::make_unique<Platform::Tweening::TweenRunner>(*_loop)),
      _timings(std::make_shared<Ecs::Game::FeatureTimings>()) {
    RegisterEngineComponents();
    _timings->Enabled = profile;
    Platform::SceneManager::Current().Reset();
    Platform::SceneManager::Current().BindToLoop(*_loop);
    _assets =
        std::make_shared<Platform::Assets::AssetSystem>(_data.Catalog, Platform::Files::ResourceStore(_data.Roots));
    _assets->BindToLoop(*_loop);
    _entryPoints->Attach(*_loop);
}

Application::~Application() {
    if (auto* world = Ecs::World::Get(_sceneWorld)) {
        world->Unsubscribe(_addedToken);
        world->Unsubscribe(_removedToken);
    }
    _input.reset();
    _game.reset();
    _ended.clear();
    _splashScope.reset();
    _project.reset();
    _analytics.reset();
    _preferences.reset();
    _entryPoints->Detach();
    _assets.reset();
    Platform::SceneManager::Current().UnbindFromLoop();
    Platform::SceneManager::Current().Reset();
}

void Application::Start(InputScript script) {
    auto handle = _assets->LoadSceneAsync(SplashScene);
    _loop->RunUntil([&] { return handle.IsDone(); }, 100);
    const auto& splash = handle.GetResult().scene;
    Platform::GameObject* root = splash->FindRoot("SplashScreen");
    if (!root) throw StartError(std::string("the splash scene has no root \"SplashScreen\""));
    auto bar = std::make_shared<SplashScreenBar>();
    bar->Attach(std::make_shared<UiTreeSplashScreenView>(*root));
    _splash = std::make_shared<RecordingSplashView>(bar, *root);
    _controls = std::make_shared<ScriptedControls>();
    _input = std::make_unique<InputPlayer>(std::move(script), _controls, *_loop);

    ProjectServices services;
    services.Scenes = _data.Scenes;
    services.Game = _data.Game;
    services.Assets = _assets;
    services.SceneManager = std::shared_ptr<Platform::SceneManager>(&Platform::SceneManager::Current(), [](auto*) {});
    services.Loop = _loop.get();
    services.Splash = _splash;
    services.Controls = _controls;
    services.Timings = _timings;
    _preferences = std::make_unique<Platform::Services::Preferences>(_dataDir / "preferences.json");
    _analytics = std::make_shared<Platform::Services::JsonLinesAnalyticsService>(_dataDir, *_preferences);
    services.Analytics = _analytics;
    Platform::Di::ContainerBuilder project;
    ProjectInstaller::Configure(project, services);
    _project = project.Build(nullptr, _entryPoints.get());

    Ecs::World& scenes = _project->Resolve<SceneContext>()->World;
    _sceneWorld = scenes.Id();
    _addedToken = scenes.SubscribeAdded<ScenesInstance>([this](Ecs::Entity e, ScenesInstance&) { OnPairAdded(e); });
    _removedToken = scenes.SubscribeRemoved<ScenesInstance>([this](Ecs::Entity, ScenesInstance&) { OnPairRemoved(); });

    Platform::Di::ContainerBuilder splashScope;
    SplashInstaller::Configure(splashScope);
    _splashScope = splashScope.Build(_project.get(), _entryPoints.get());
}

void Application::OnPairAdded(Ecs::Entity scene) {
    Ecs::World& scenes = _project->Resolve<SceneContext>()->World;
    const ScenesInstance& pair = scenes.Get<ScenesInstance>(scene);
    if (!pair.Scene.IsDone() || !pair.Scene.GetResult().scene || !pair.Scene.GetResult().scene->FindRoot("Root"))
        return;
    if (_game) OnPairRemoved();
    Platform::Di::ContainerBuilder game;
    GameSceneInstaller::Configure(game, _data.Game.get());
    _game = game.Build(_project.get(), _entryPoints.get());
}

void Application::OnPairRemoved() {
    if (!_game) return;
    _game->Dispose();
    _ended.push_back(std::move(_game));
}

void Application::RunFrame() {
    _ended.clear();
    _loop->RunFrame();
}

bool Application::GameInitialized() const {
    if (!_game || _game->Disposed()) return false;
    auto time = _game->TryResolve<ITime>();
    return time && time->RealtimeSinceLoad() >= 0.0f;
}

std::string Application::CurrentScene() const {
    Ecs::World& scenes = _project->Resolve<SceneContext>()->World;
    Ecs::QueryDescription query;
    query.WithAll<SceneEntry, Ecs::Scenes::Current>();
    Ecs::Entity found[1];
    if (scenes.GetEntities(query, std::span<Ecs::Entity>(found, 1)) == 0) return {};
    return scenes.Get<SceneEntry>(found[0]).Scene.ToString();
}

const std::vector<float>& Application::Progress() const { return _splash->Values; }
bool Application::SplashVisible() const { return _splash->IsVisible(); }
bool Application::QuitRequested() const { return _loop->QuitRequested(); }

}  // namespace Tolvar::Composition
