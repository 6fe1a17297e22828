#pragma once
// The composition root: the registrations of the project, splash and game scopes, in order. The order
// of the registration calls is the run order of every list of a service interface (per-frame features,
// scene-load handlers, scene-initialized hooks, listeners and entry points), so each subsystem adds its
// registrations at its place in these lists and nowhere else.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/game/FeatureTimings.hpp"
#include "app/game/GameConstants.hpp"
#include "app/input/UiInputSystem.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "app/scenes/ScenesDatabase.hpp"
#include "app/scenes/SplashScreen.hpp"
#include "foundation/analytics/AnalyticsServiceWrapper.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "platform/di/Scope.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Language.hpp"
#include "trade/AdServiceAdvertise.hpp"

namespace Platform {
class SceneManager;
class PlayerLoop;
}  // namespace Platform
namespace Platform::Audio {
class AudioSystem;
}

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

// What the project scope is given: the authored data and the engine objects it runs on.
struct ProjectServices {
    Ecs::Scenes::ScenesDatabaseAsset Scenes;
    // The game database, constants, icons and templates read at start; the scopes take their parts.
    std::shared_ptr<Ecs::Game::GameData> Game;
    std::shared_ptr<Platform::Assets::AssetSystem> Assets;
    std::shared_ptr<Platform::SceneManager> SceneManager;
    Platform::PlayerLoop* Loop = nullptr;
    // The splash screen's bar and fade (the UI world's splash widgets): the shared bar the splash
    // screen's view attaches to, and what the scopes write to (the bar, or a recorder in front of it).
    std::shared_ptr<Ecs::Scenes::SplashScreenBar> Bar;
    std::shared_ptr<Ecs::Scenes::ISplashScreenView> Splash;
    // The HUD's on-screen controls as the input shell reads them.
    std::shared_ptr<Ecs::Input::IJoystickWidgets> Controls;
    std::shared_ptr<Ecs::Game::FeatureTimings> Timings = std::make_shared<Ecs::Game::FeatureTimings>();
    Analytics::Wrappers::AnalyticsServiceSettings AnalyticsSettings;
    std::shared_ptr<Platform::Services::IAnalyticsService> Analytics;
    // The audio clock and mixer the game scope's sound sources play on.
    std::shared_ptr<Platform::Audio::AudioSystem> Audio;
    Ecs::Notifications::NotificationSettings Notifications = DefaultNotificationSettings();
    // The local-notification service, the clock of delivery times and the folder of the pending file.
    Ecs::Notifications::NotificationEnvironment NotificationEnvironment;
    // The trade catalogue's document text, read with the game data's ids (empty: an empty catalogue).
    std::string TradeCatalogue;
    // The combat database the combat scopes run on (none: an empty one).
    std::shared_ptr<Ecs::Combat::CombatDatabase> Combat;
    // The advertising service and its two ad-unit ids (none given: a timed service nobody updates).
    std::shared_ptr<Platform::Services::IAdService> Ads;
    Tolvar::Advertising::AdService::AdServiceSettings AdSettings;

    static Ecs::Notifications::NotificationSettings DefaultNotificationSettings();
};

// What each game scope takes of the data read at start, kept in the project scope.
struct GameSceneData {
    std::shared_ptr<Ecs::Game::GameData> Game;
    std::shared_ptr<const Ecs::Sounds::SoundData> Sound;
    // The offered languages (those whose texts ship), in the order the player steps through them.
    std::vector<Platform::Language> Languages;
    // The resource store's roots the texts are read from (none: the default store).
    std::vector<std::filesystem::path> Roots;
};

// The fifteen identifier factories, alive as long as this object: the fourteen of the game database's
// word list and the localization-id factory. Each installs itself as the one factory of its kind (a
// second set fails while this one lives).
class IdFactories {
public:
    explicit IdFactories(const Identifier::IIdDatabase& database);
    ~IdFactories();
    IdFactories(const IdFactories&) = delete;
    IdFactories& operator=(const IdFactories&) = delete;

private:
    struct Holder;
    std::unique_ptr<Holder> _holder;
};

struct ProjectInstaller {
    static void Configure(Platform::Di::ContainerBuilder& builder, const ProjectServices& services);
    static std::unique_ptr<IdFactories> CreateIdFactories(const Identifier::IIdDatabase& database);
};

// The localization-id factory, made by the project scope beside the game data's factories.
struct LocalizationIds;

struct SplashInstaller {
    static void Configure(Platform::Di::ContainerBuilder& builder);
};

struct GameSceneInstaller {
    // `data`: the game data whose icons and templates this scope takes, the sound data and the offered
    // languages (none: the data's registrations, the sound and the localization are left out).
    static void Configure(Platform::Di::ContainerBuilder& builder, GameSceneData* data = nullptr);
    // The localization of the game scope: the language settings, the offered languages, the language
    // groups and the text lookup over the shipped texts.
    static void RegisterLocalization(Platform::Di::ContainerBuilder& builder, std::vector<Platform::Language> languages,
                                     std::vector<std::filesystem::path> roots = {});
};

}  // namespace Tolvar::Composition
