/*
 * Tells the container how to build the save system. The project scope gets one shared stream with
 * the file service and the key-value store over it; the game scope gets the save feature, the save
 * and load handlers and the participants that carry parts of the game state. Participants are
 * found by interface: SaveHandler collects the ISaveHandler registrations, LoadGameHandler the
 * ILoadHandler and IFreshHandler ones. The order of the Register calls is therefore behaviour,
 * since it sets the order in which participants save, load and start fresh.
 */
#include "persistence/SaveRegistrations.hpp"

#include "game/player/LevelUp.hpp"
#include "persistence/CharacterSave.hpp"
#include "persistence/DailyRewardSave.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/FileDataService.hpp"
#include "persistence/InventorySave.hpp"
#include "persistence/LoadGameHandler.hpp"
#include "persistence/OfferSave.hpp"
#include "persistence/OtherStateSave.hpp"
#include "persistence/PickUpLandingSave.hpp"
#include "persistence/PlayerSave.hpp"
#include "persistence/PremiumBuffSave.hpp"
#include "persistence/QuestSave.hpp"
#include "persistence/SaveFeature.hpp"
#include "persistence/SaveGameWhenWindowsIsChangedFeature.hpp"
#include "persistence/SaveHandler.hpp"
#include "persistence/SettignsSave.hpp"
#include "persistence/SpawnerSave.hpp"
#include "persistence/SpentResourceSave.hpp"
#include "persistence/StatisticsSave.hpp"
#include "persistence/StructuresSave.hpp"
#include "platform/services/DeviceFacts.hpp"

namespace Ecs::Game::Save {

using Platform::Di::Resolver;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::FileDataService;
using Tolvar::DataService::SharedDataStream;

void RegisterDataService(Platform::Di::ContainerBuilder& project) {
    // Both factories below resolve this type, so the file service and the store work on one reader
    // and one writer.
    project.Register<SharedDataStream>().AsSelf();
    project
        .Register<FileDataService>(
            [](Resolver& r) { return std::make_shared<FileDataService>(r.Resolve<SharedDataStream>()); })
        .AsSelf();
    project
        .Register<DataHelper>([](Resolver& r) { return std::make_shared<DataHelper>(r.Resolve<SharedDataStream>()); })
        .AsSelfAnd<IData>();
}

void RegisterSaveWindowTrigger(Platform::Di::ContainerBuilder& game) {
    // The factory runs when the feature is resolved, not here, so ISave, which RegisterSave
    // provides, need not be registered yet when this line runs.
    game.Register<SaveGameWhenWindowsIsChangedFeature>([](Resolver& r) {
            return std::make_shared<SaveGameWhenWindowsIsChangedFeature>(
                r.Resolve<SaveGameWhenWindowsIsChangedFeature::Events>(), r.Resolve<ISave>());
        })
        .As<IOnGameSceneInitialized>();
}

void RegisterSave(Platform::Di::ContainerBuilder& game) {
    game.Register<SaveFeature>([](Resolver& r) {
            return std::make_shared<SaveFeature>(r.Resolve<SaveHandler>(), r.Resolve<Ecs::Game::GameConstants>());
        })
        .AsSelf()
        .As<IGameExecuteFeature, ISaveInternal>();
    game.Register<SaveCallback>().As<ISave>();
    // Resolved by both SaveHandler and LoadGameHandler; a separate instance for each would split
    // the state they have in common.
    game.Register<SaveSession>().AsSelf();
    game.Register<SaveHandler>([](Resolver& r) {
            // ResolveAll runs when the handler is built, so it also finds participants registered
            // after this point, including the premium buff record from RegisterPremiumBuffSave.
            // The application version is read once, here, and passed in.
            return std::make_shared<SaveHandler>(r.ResolveAll<ISaveHandler>(), r.Resolve<DataHelper>(),
                                                 r.Resolve<FileDataService>(), r.Resolve<SaveSession>(),
                                                 Platform::Services::Device::Current().ApplicationVersion);
        })
        .AsSelf();
    // The participants, in the order of saving, loading and the fresh start.
    game.Register<OfferSave>(
            [](Resolver& r) { return std::make_shared<OfferSave>(r.Resolve<Tolvar::Trade::BundleOfferProcessor>()); })
        .As<ISaveHandler, ILoadHandler, IFreshHandler>();
    // No IFreshHandler here, so a fresh start passes this participant by. Those it does reach are,
    // in order, OfferSave, InventorySave, QuestSave, SpawnerSave and DailyRewardSave.
    game.Register<StatisticsSave>([](Resolver& r) {
            return std::make_shared<StatisticsSave>(r.Resolve<Tolvar::Statistics::StatisticsDictionary>());
        })
        .As<ISaveHandler, ILoadHandler>();
    game.Register<PickUpLandingSave>([](Resolver& r) {
            // Inside the factories `game` is the resolved GameContext and hides the builder
            // parameter of the same name.
            auto game = r.Resolve<GameContext>();
            // PickUpLandingSave takes the context by reference, so Keeping holds the shared
            // pointer next to it. The move feature is looked up with TryResolve because it may be
            // missing from the scope.
            return Platform::Di::Keeping(
                std::make_shared<PickUpLandingSave>(*game, r.Owner().TryResolve<PickUpMoveFeature>()), game);
        })
        .As<ISaveHandler>();
    game.Register<InventorySave>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto database = r.Resolve<GameDatabase>();
            // Optional: without a PlayerLevelUpModel in the scope, levelUp.get() passes a null
            // pointer to the participant.
            auto levelUp = r.Owner().TryResolve<PlayerLevelUpModel>();
            // The participant refers to the world, the database and the level-up model: they live as
            // long as it does.
            return Platform::Di::Keeping(
                std::make_shared<InventorySave>(*game, *database, r.Resolve<Tolvar::Hoardwell::IStackManipulator>(),
                                                levelUp.get(), r.Resolve<Tolvar::Hoardwell::ICellsFactory>()),
                game, database, levelUp);
        })
        .As<ISaveHandler, ILoadHandler, IFreshHandler>();
    game.Register<QuestSave>([](Resolver& r) { return std::make_shared<QuestSave>(r.Resolve<QuestHub>()); })
        .As<ISaveHandler, ILoadHandler, IFreshHandler>();
    game.Register<SpawnerSave>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto database = r.Resolve<IGameDatabase>();
            auto save = std::make_shared<SpawnerSave>(*game, *database, r.Resolve<Tolvar::ITime>());
            // Does by hand what Keeping does for the others: the holder owns the participant
            // together with the context and the database it refers to.
            struct Holder {
                std::shared_ptr<SpawnerSave> Save;
                std::shared_ptr<GameContext> Game;
                std::shared_ptr<IGameDatabase> Database;
            };
            auto holder = std::make_shared<Holder>(Holder{save, game, database});
            // Aliasing constructor: the result points at the SpawnerSave but counts references on
            // the holder, so the context and the database stay alive until the last user lets go
            // of the participant.
            return std::shared_ptr<SpawnerSave>(holder, holder->Save.get());
        })
        .As<ISaveHandler, ILoadHandler, IFreshHandler>();
    game.Register<SpentResourceSave>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            return Platform::Di::Keeping(std::make_shared<SpentResourceSave>(*game), game);
        })
        .As<ISaveHandler, ILoadHandler>();
    game.Register<StructuresSave>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto database = r.Resolve<IGameDatabase>();
            auto structures = r.Resolve<StructurePointReactive>();
            return Platform::Di::Keeping(
                std::make_shared<StructuresSave>(game->World, *database, r.Resolve<Tolvar::ITime>(), *structures), game,
                database, structures);
        })
        .As<ISaveHandler, ILoadHandler>();
    game.Register<PlayerSave>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto characteristics = r.Resolve<PlayerCharacteristics>();
            return Platform::Di::Keeping(std::make_shared<PlayerSave>(game->World, *characteristics), game,
                                         characteristics);
        })
        .As<ISaveHandler, ILoadHandler>();
    // The settings window shows and changes the same values the record keeps.
    game.Register<SettingsPresenter>().AsSelf();
    game.Register<SettignsSave>([](Resolver& r) {
            // A run without sound has no SoundContext; the null pointer makes SettignsSave take
            // the sound and music switches from the presenter instead.
            return std::make_shared<SettignsSave>(r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                                                  r.Resolve<Tolvar::Localization::ILocalizationLanguageSettings>(),
                                                  r.Resolve<SettingsPresenter>());
        })
        .As<ISaveHandler, ILoadHandler>();
    // The daily-reward window claims through the same instance.
    game.Register<DailyRewardSave>([](Resolver& r) {
            return std::make_shared<DailyRewardSave>(r.Resolve<Tolvar::Trade::ITradeDatabase>(),
                                                     r.Resolve<Tolvar::ITime>());
        })
        .AsSelfAnd<ISaveHandler, ILoadHandler, IFreshHandler>();
    game.Register<OtherStateSave>().As<ISaveHandler, ILoadHandler>();
    game.Register<CharacterSave>([](Resolver& r) {
            auto characteristics = r.Resolve<PlayerCharacteristics>();
            return Platform::Di::Keeping(std::make_shared<CharacterSave>(*characteristics), characteristics);
        })
        .As<ISaveHandler, ILoadHandler>();
    game.Register<LoadGameHandler>([](Resolver& r) {
            return std::make_shared<LoadGameHandler>(r.ResolveAll<ILoadHandler>(), r.ResolveAll<IFreshHandler>(),
                                                     r.Resolve<DataHelper>(), r.Resolve<FileDataService>(),
                                                     r.Resolve<SaveSession>());
        })
        .AsSelfAnd<IOnGameSceneLoaded>();
}

// Must run after RegisterSave for this participant to be last in saving and loading. It has no
// IFreshHandler role, so a fresh start does not reach it.
void RegisterPremiumBuffSave(Platform::Di::ContainerBuilder& game) {
    game.Register<PremiumBuffProcessorSave>(
            [](Resolver& r) { return std::make_shared<PremiumBuffProcessorSave>(r.Resolve<PremiumBuffProcessor>()); })
        .As<ISaveHandler, ILoadHandler>();
}

}  // namespace Ecs::Game::Save
