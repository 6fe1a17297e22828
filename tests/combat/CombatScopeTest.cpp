// The combat scope as the game builds it, a child of a game scope: a strike from the player travels
// request -> damage request -> the game's damage factory -> the damage feature, and the target loses
// health; the arrow's prototype shows its template and stops at the target's body box.
#include <gtest/gtest.h>

#include "app/input/InputComponents.hpp"
#include "combat/CombatActions.hpp"
#include "combat/CombatFixture.hpp"
#include "combat/CombatInstaller.hpp"
#include "combat/CombatWorldFixture.hpp"
#include "combat/DamageFactory.hpp"
#include "combat/DamageFeature.hpp"
#include "platform/di/EntryPointLoop.hpp"

namespace CombatWorldTest {
namespace {

// Two containers are built over hand-made objects: the game scope registers the sheet, database,
// clock, pool and damage factory, and the combat scope is built as its child so that it can
// resolve them. The damage feature stays outside both containers, so a test drives combat with
// loop.RunFrame() and then applies the resulting damage itself with feature->Execute(game).
class CombatScope : public ::testing::Test {
protected:
    CombatScope() : game(World::Create()) {
        Ecs::Game::GameContext::Static() = &game;
        factory = std::make_shared<Ecs::Game::DamageFactory>(sheet, game);
        feature = std::make_unique<Ecs::Game::DamageFeature>(
            nullptr, statistics, sheet, std::make_shared<Ecs::Input::InputContext>(),
            std::vector<std::shared_ptr<Ecs::Game::IOnDeathListener>>{}, database, time);
        feature->Subscribe(game);
        using C = Ecs::Game::ECharacteristic;
        // An axe strike uses the production pair of the sheet, not the damage pair: (5 + 3) * (1.2
        // + 1.5 - 1) = 8 * 1.7 = 13.6, the loss the strike test expects.
        sheet->Characteristics.Array[Ecs::Game::CharacteristicIndex(C::Production)] = 5;
        sheet->Characteristics.Array[Ecs::Game::CharacteristicIndex(C::ProductionMultiplier)] = 1.2;
        auto& axe = sheet->Characteristics.Tools[EInstrumentType::Axe];
        axe.Set(C::Damage, 3);
        axe.Set(C::DamageMultiplier, 1.5);

        Platform::Di::ContainerBuilder parent;
        parent.RegisterInstance(sheet).AsSelf();
        parent.RegisterInstance(database).As<Ecs::Game::IGameDatabase>();
        parent.RegisterInstance(time).As<Tolvar::ITime>();
        // One object is registered under both interfaces, so whoever asks for either one reaches
        // the same lists of spawned and returned names.
        parent.RegisterInstance(pool).As<Ecs::Game::IPrefabPool, Ecs::Game::IInstancePoolContainer>();
        parent.RegisterInstance(factory).As<Ecs::Game::IDamageFactory>();
        gameScope = parent.Build(nullptr, &loop);

        auto db = std::make_shared<CombatDatabase>();
        ProjectilePrototype axeStrike;
        // The id must equal the one the test puts in its request, because the request finds its
        // create list through it.
        axeStrike.Id = ProjectileId("Strike.Axe");
        auto deal = std::make_shared<DealDamageStatement>();
        deal->_area = std::make_shared<TargetDamageArea>();
        auto power = std::make_shared<PlayerDamagePower>();
        power->_type = EInstrumentType::Axe;
        deal->_power = power;
        axeStrike.CreateEvent.push_back(deal);
        db->Projectiles.push_back(axeStrike);
        Platform::Di::ContainerBuilder combat;
        CombatInstaller::Configure(combat, db);
        // The child gets a plain pointer to its parent, so gameScope has to outlive combatScope.
        // Both scopes share one loop, which lets a single RunFrame serve them together.
        combatScope = combat.Build(gameScope.get(), &loop);
    }
    ~CombatScope() override {
        // Teardown runs against the order of construction: the child scope before its parent, then
        // the feature, and the game world after everything that was set up on it.
        combatScope.reset();
        gameScope.reset();
        feature.reset();
        World::Destroy(game);
    }

    Words words;
    // The factories are built from the word list, so words has to be declared before them.
    Ecs::Game::GameIdFactories factories{words};
    Platform::PlayerLoop frames;
    Platform::SceneManager scenes;
    Platform::Di::EntryPointLoop loop;
    World& game;
    std::shared_ptr<Ecs::Game::GameDatabase> database = std::make_shared<Ecs::Game::GameDatabase>();
    // Default initialisers run in declaration order, and this one reads both game and database, so
    // it must stay below them.
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> sheet =
        std::make_shared<Ecs::Game::PlayerCharacteristics>(game, *database);
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakePool> pool = std::make_shared<FakePool>();
    std::shared_ptr<CombatTest::CountingStatistics> statistics = std::make_shared<CombatTest::CountingStatistics>();
    std::shared_ptr<Ecs::Game::DamageFactory> factory;
    std::unique_ptr<Ecs::Game::DamageFeature> feature;
    std::unique_ptr<Platform::Di::Scope> gameScope;
    std::unique_ptr<Platform::Di::Scope> combatScope;
};

TEST_F(CombatScope, PlayersStrikeReachesItsTargetThroughTheCombatWorld) {
    ASSERT_NE(CombatContext::Static(), nullptr);
    const Entity player = game.Create(Position(Vector3{0, 0, 0}), Ecs::Game::Angle(0.0f), Ecs::Game::Health{50, 50},
                                      Ecs::Game::Alive{true}, Ecs::Game::DamageApplied{}, Ecs::Game::LifestealApplied{},
                                      Ecs::Game::ControlledByPlayer{});
    // The oak has no AgentId and no DamageResistance, so nothing reduces the hit and 86.4 health
    // is left.
    const Entity oak = game.Create(Position(Vector3{0, 0, 1}), Ecs::Game::Health{100, 100}, Ecs::Game::Alive{true},
                                   Ecs::Game::DamageApplied{}, Ecs::Game::LifestealApplied{});
    CreateCombatRequest(*CombatContext::Static(), game, player, ProjectileId("Strike.Axe"), game.Reference(oak));
    loop.RunFrame();  // the request runs its create list
    loop.RunFrame();  // the damage request reaches the damage factory
    // Until this call the strike is only a damage entity in the game world; health changes here,
    // so it must follow both frames.
    feature->Execute(game);
    EXPECT_NEAR(game.Get<Ecs::Game::Health>(oak).Amount, 100 - 13.6, 1e-9);
    EXPECT_EQ(CombatContext::Static()->Size(), 0u) << "every combat entity was cleaned up";
}

TEST_F(CombatScope, EndingTheScopeClearsWhatItPublished) {
    // The fixture's destructor resets this pointer again, which does nothing once it is empty.
    combatScope.reset();
    EXPECT_EQ(CombatContext::Static(), nullptr);
    EXPECT_EQ(CombatDependencies::Time(), nullptr);
}

}  // namespace
}  // namespace CombatWorldTest
