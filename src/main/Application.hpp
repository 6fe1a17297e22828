#pragma once
// One run of the game on the frame loop: the engine objects and the project scope; the splash and game
// scopes are carried by objects of their scenes ("SplashInstaller", "GameSceneInstaller"), built when
// the scene loads and disposed with it. Scopes tick on the default entry-point loop, attached to this
// run's frame loop.
//
// StartData holds everything read and checked before the run starts; a broken or missing file, an
// unknown scene address or a broken scene document fails StartData::Load with StartError naming the
// file, so a failed start has touched nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game/FeatureTimings.hpp"
#include "app/scenes/ScenesDatabase.hpp"
#include "main/InputScript.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/services/Language.hpp"

namespace Platform {
class IClock;
class PlayerLoop;
class SceneManager;
namespace Di {
class Scope;
class EntryPointLoop;
}  // namespace Di
namespace Tweening {
class TweenRunner;
}
namespace Services {
class Preferences;
class IAnalyticsService;
class SimulatedAdService;
}  // namespace Services
namespace Audio {
class AudioSystem;
}
namespace Physics {
class PhysicsWorld;
}
namespace Notifications {
class DesktopNotificationService;
}
}  // namespace Platform

namespace Ecs::Game {
struct GameData;
}
namespace Ecs::Sounds {
struct SoundData;
}
namespace Ecs::Combat {
class CombatDatabase;
}

namespace Tolvar::Composition {

class StartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StartData {
    // The game data read and checked at start (shared: the scopes take their parts of it once).
    std::shared_ptr<Ecs::Game::GameData> Game;
    // The sound document ("Sounds"), read with the game data's word list; its pooled-source templates
    // were built once to check them.
    std::shared_ptr<const Ecs::Sounds::SoundData> Sound;
    // The languages whose texts ship ("Localization/<Language>"), in the language list's order.
    std::vector<Platform::Language> Languages;
    Platform::Assets::AssetCatalog Catalog;
    Ecs::Scenes::ScenesDatabaseAsset Scenes;
    std::vector<std::filesystem::path> Roots;
    // The trade catalogue's document ("TradeDatabase"), checked against the game data; the project
    // scope reads it once the localization words stand in their list.
    std::string Trade;
    // The combat database ("CombatDatabase"): the projectile prototypes the combat scope runs.
    std::shared_ptr<Ecs::Combat::CombatDatabase> Combat;
    // The rich-text style sheet ("Text/Styles"), checked; the run's labels use it from its start.
    std::string TextStyles;

    // Reads and checks the shipped data under the resource store's roots, every asset the game can
    // ask for included (AssetCheck.hpp). With `assetProblems` the assets' problems are listed there
    // rather than thrown.
    static StartData Load(const Platform::Files::ResourceStore& store,
                          std::vector<std::string>* assetProblems = nullptr);
};

class RecordingSplashView;
class RunRecorder;
class LiveSceneScopes;

class Application {
public:
    static constexpr const char* SplashScene = "Splash";

    // dataDir: where the run writes (analytics log, preferences, pending notifications); it must exist.
    // Without a clock the loop runs in fixed steps of 1/60 s (headless runs); with one, in real time.
    // `desktop`: due notifications show on the desktop (else they are only logged).
    Application(const StartData& data, std::filesystem::path dataDir, bool profile, Platform::IClock* clock = nullptr,
                bool desktop = false);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the splash scene and builds the project and splash scopes.
    void Start(InputScript script);
    void RunFrame();

    bool GameInitialized() const;
    // A developer scene (one without the game's scope) is the current scene.
    bool DeveloperSceneLoaded() const;
    // The content address of the current scene entry, or empty.
    std::string CurrentScene() const;
    // Distinct bar values in the order the splash showed them.
    const std::vector<float>& Progress() const;
    bool SplashVisible() const;
    bool QuitRequested() const;
    // Empty while the saved game loads or loaded; else one sentence on why the save file could not be
    // loaded and what became of it (kept aside when it was damaged, else left as it is).
    std::string SaveLoadFailure() const;
    // Empty unless the game scene's start stopped for another reason than the save (which it logged).
    std::string StartFailure() const;
    // Either of the two above is not empty (asked every frame: no text is made).
    bool GameStartStopped() const;
    // Ends the run as the application quits (the quit event, unless it was raised already): what
    // listens for it, the save among them, runs now.
    void Quit();
    Ecs::Game::FeatureTimings& Timings() { return *_timings; }
    // The scopes of the scene objects that carry them (null while their scene is not loaded).
    Platform::Di::Scope* GameScope() const;
    Platform::Di::Scope* SplashScope() const;
    Platform::Di::Scope& ProjectScope() const { return *_project; }
    Platform::PlayerLoop& Loop() const { return *_loop; }
    InputPlayer* Input() const { return _input.get(); }
    Platform::Audio::AudioSystem& Audio() const { return *_audio; }
    Platform::Physics::PhysicsWorld& Physics() const { return *_physics; }
    Platform::Notifications::DesktopNotificationService& NotificationService() const { return *_notificationService; }
    // The advertising service the run shows its advertisements on (timed, without a network).
    Platform::Services::SimulatedAdService& Ads() const { return *_ads; }
    // What the run's report hears while the run goes (made by Start).
    const RunRecorder& Recorder() const { return *_recorder; }

    // What the run's subsystems did, for the summary.
    struct Counts {
        int PhysicsSteps = 0;
        std::size_t SoundsRaised = 0;
        bool MusicPlaying = false;
        std::size_t NotificationsQueued = 0;     // waiting in the game's queue
        std::size_t NotificationsScheduled = 0;  // handed to the notification service
        std::size_t VoxelChunksAlive = 0;        // the chunk cells around the camera (a developer scene: the
                                                 // world's chunks)
        std::size_t VoxelChunksMeshed = 0;       // chunks with an uploaded mesh
        double VoxelMainThreadMs = 0.0;          // the mesher's main-thread cost in the last frame
    };
    Counts Summary() const;

private:
    // What the run reads of the live game scope, resolved once per scope.
    struct GameParts;
    const GameParts* Game() const;

    StartData _data;
    std::filesystem::path _dataDir;
    std::unique_ptr<Platform::PlayerLoop> _loop;
    std::unique_ptr<Platform::Tweening::TweenRunner> _tweens;
    std::shared_ptr<Platform::Audio::AudioSystem> _audio;
    std::unique_ptr<Platform::Physics::PhysicsWorld> _physics;
    std::unique_ptr<Platform::Notifications::DesktopNotificationService> _notificationService;
    Platform::Subscription _inputFrame;
    Platform::Subscription _physicsStep;
    Platform::Subscription _notificationUpdate;
    std::shared_ptr<Platform::Services::SimulatedAdService> _ads;
    Platform::Subscription _adUpdate;
    int _physicsSteps = 0;
    std::shared_ptr<Platform::Assets::AssetSystem> _assets;
    std::shared_ptr<Ecs::Game::FeatureTimings> _timings;
    std::shared_ptr<RecordingSplashView> _splash;
    std::shared_ptr<Ecs::Quendle::QuendleJoystickWidgets> _controls;
    std::unique_ptr<Platform::Services::Preferences> _preferences;
    std::shared_ptr<Platform::Services::IAnalyticsService> _analytics;
    std::unique_ptr<RunRecorder> _recorder;
    std::unique_ptr<InputPlayer> _input;
    std::unique_ptr<LiveSceneScopes> _scenes;
    mutable std::unique_ptr<GameParts> _game;
    std::unique_ptr<Platform::Di::Scope> _project;
};

}  // namespace Tolvar::Composition
