// The game scope's registrations of the game world: handler first, features in their loop order.

#include <typeinfo>

#include "InventorySupport.hpp"
#include "SceneFixture.hpp"
#include "game/world/GameLocalization.hpp"
#include "game/world/GameWorldRegistrations.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/SignalObjects.hpp"
#include "game/world/TriggerSub.hpp"
#include "inventory/CellModel.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/di/Scope.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;

// Builds a container from a few minimal services, lets the game world register itself in it, and
// checks what resolves and in which order. The small classes here satisfy the interfaces the
// container needs: one has no texts, one makes plain cells and one shows nothing. The order of the
// resolved features is checked by concrete type, because they run in that order. The last one is
// then executed, which shows that the registered services are really wired in.
class NoTexts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const LocalizationId&) const override { return false; }
    std::string Get(const LocalizationId& id) const override {
        throw Tolvar::Localization::LocalizationNotFoundException(id);
    }
    bool TryGet(const LocalizationId&, std::string&) const override { return false; }
};
class Cells final : public Tolvar::Hoardwell::ICellsFactory {
public:
    std::shared_ptr<Tolvar::Hoardwell::ICell> Create() override {
        return std::make_shared<Tolvar::Hoardwell::CellModel>(Tolvar::Hoardwell::CellId::Create());
    }
};
class NoPopups final : public INotEnoughCurrencyPresenter {
public:
    // The bag arrives by value and nothing is shown, so it is disposed of at once.
    void Open(Bag bag, bool) override { bag.Dispose(); }
};

class GameWorldRegistrationsTest : public SceneFixture {};

TEST_F(GameWorldRegistrationsTest, TheHandlerAndTheFeaturesResolveInTheirOrder) {
    // Declared before the builder and the scope, so these objects are destroyed after the
    // container whose stack manipulator is built on them.
    Items items{{}};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Platform::Di::ContainerBuilder builder;
    builder.RegisterInstance<Tolvar::Localization::ILocalization>(std::make_shared<NoTexts>());
    builder.RegisterInstance<Tolvar::Hoardwell::ICellsFactory>(std::make_shared<Cells>());
    builder.RegisterInstance<Tolvar::Hoardwell::IStackManipulator>(
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(items, instances));
    builder.RegisterInstance<INotEnoughCurrencyPresenter>(std::make_shared<NoPopups>());
    RegisterGameWorldFeatures(builder, game);
    auto scope = builder.Build();

    const auto handlers = scope->ResolveAll<IOnGameSceneLoaded>();
    // Stops the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_NE(dynamic_cast<GameSceneHandler*>(handlers[0].get()), nullptr);

    const auto features = scope->ResolveAll<IGameExecuteFeature>();
    ASSERT_EQ(features.size(), 4u);
    EXPECT_NE(dynamic_cast<InitializeTriggersSystem*>(features[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<GameLocalizationFeature*>(features[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<SignalObjectFeature*>(features[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<CreateInventorySystem*>(features[3].get()), nullptr);
    // Counted apart from the loop features: four take part in the loop, but only three entries
    // subscribe to the context.
    EXPECT_EQ(scope->ResolveAll<Ecs::IContextSubscribeFeature<GameContext>>().size(), 3u);
    EXPECT_EQ(scope->ResolveAll<Tolvar::Localization::IOnLanguageChangedListener>().size(), 1u);

    const auto shop = scope->Resolve<IInventory>();
    // The cast gives the shop's address as an IInventory, so both sides compare the same base
    // pointer. Resolving must give the existing shop instance and not a new one.
    EXPECT_EQ(shop.get(), static_cast<IInventory*>(InventoryShop::Instance()));

    // A request served through the resolved feature gets cells from the registered factory.
    const Ecs::Entity chest = game.Create(CreateInventoryContainer{5, 2});
    features[3]->Execute(game);
    EXPECT_EQ(GameResources::GetContainer(game, chest).Cells.size(), 2u);
}

}  // namespace
}  // namespace WorldTest
