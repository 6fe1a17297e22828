// The combat world end to end: the statement runner, the request effects, template instances,
// completions, cleanup and the damage dealer, on a combat world built as the combat scope builds it.
#include <gtest/gtest.h>

#include "combat/CombatWorldFixture.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"

namespace CombatWorldTest {
namespace {

// A component used just by these tests. Counting it shows which statements created entities, and
// its value shows which run did so.
struct Marker {
    int Value = 0;
};

// Records a marker on a fixed entity and acts at once (returns Entity::Null).
class RecordOnly final : public AProjectileStatement {
public:
    explicit RecordOnly(Entity on) : _on(on) {}
    // Returning Entity::Null tells the runner that no entity was made. The value 7 differs from
    // the 0 that the tests put on the holder, so playback is visible.
    Entity Execute(Ecs::CommandBuffer& buffer, Entity) override {
        buffer.Add(_on, Marker{7});
        return Entity::Null;
    }

private:
    Entity _on;
};

// Records a new entity with a marker; `Fail` makes it throw after recording.
class MakeMarked final : public AProjectileStatement {
public:
    // Runs goes up before anything can fail, so it counts attempts, and the first entity carries
    // the value 1. The throw comes after recording so that the runner is left with half a
    // statement in its buffer to discard.
    Entity Execute(Ecs::CommandBuffer& buffer, Entity) override {
        ++Runs;
        const Entity made = buffer.Create();
        buffer.Add(made, Marker{Runs});
        if (Fail) throw std::runtime_error("statement failed");
        return made;
    }
    bool Fail = false;
    int Runs = 0;
};

// A condition that refuses every request, used to make the runner skip a statement.
class Never final : public AProjectileCondition {
public:
    bool Check(World&, Entity) override { return false; }
};

using Runner = CombatWorldFixture;

TEST_F(Runner, RecordsOfAStatementThatActedAtOnceWaitForTheNextCreatedEntity) {
    World& combat = Start();
    const Entity holder = combat.Create(Marker{0});
    const Entity request = Request("Any", AddTarget({}), AddTarget({}));
    const StatementList first{std::make_shared<RecordOnly>(holder)};
    // The buffer belongs to CombatContextExtensions and outlives the call. This list creates no
    // entity, so its record stays in the buffer and the holder keeps its 0.
    CombatContextExtensions::ProcessProtype(combat, request, first, true);
    EXPECT_EQ(combat.Get<Marker>(holder).Value, 0) << "nothing was played back";

    auto make = std::make_shared<MakeMarked>();
    const StatementList second{make};
    CombatContextExtensions::ProcessProtype(combat, request, second, true);
    EXPECT_EQ(combat.Get<Marker>(holder).Value, 7) << "played back with the next entity";
    // Playback must empty the shared buffer, or the same records would be applied again by the
    // next list.
    EXPECT_EQ(CombatContextExtensions::CommandBuffer().Size(), 0u);
}

TEST_F(Runner, MainAndTargetFollowTheFlagAndTheRequest) {
    World& combat = Start();
    const Entity target = AddTarget({});
    auto make = std::make_shared<MakeMarked>();
    // One statement object serves all three calls, so its run counter numbers the entities 1, 2
    // and 3 in call order.
    const StatementList list{make};

    CombatContextExtensions::ProcessProtype(combat, Request("Any", AddTarget({}), target), list, true);
    CombatContextExtensions::ProcessProtype(combat, Request("Any", AddTarget({}), target), list, false);
    // Made without the fixture's helper so that it has no Target at all, unlike a request whose
    // target has died.
    const Entity bare = combat.Create(ProjectileId("Any"), Parent{}, Position{}, Normal{});
    CombatContextExtensions::ProcessProtype(combat, bare, list, true);

    std::vector<Entity> made;
    combat.GetEntities(Ecs::ArchExtensions::AllOf<Marker>(), made);
    ASSERT_EQ(made.size(), 3u);
    // GetEntities is not relied on for order, so the entities are looked up by the run that made
    // them.
    std::map<int, Entity> byRun;
    for (Entity e : made) byRun[combat.Get<Marker>(e).Value] = e;
    EXPECT_TRUE(combat.Has<Main>(byRun[1]));
    EXPECT_EQ(combat.Get<Target>(byRun[1]).Reference, game.Reference(target));
    EXPECT_FALSE(combat.Has<Main>(byRun[2])) << "complete and damage lists make no main entities";
    EXPECT_TRUE(combat.Has<Target>(byRun[2]));
    EXPECT_TRUE(combat.Has<Main>(byRun[3]));
    EXPECT_FALSE(combat.Has<Target>(byRun[3])) << "a request without a target gives none";
}

TEST_F(Runner, SkippedStatementLetsTheNextRunAndAFailedOneLeavesNothingRecorded) {
    World& combat = Start();
    const Entity request = Request("Any", AddTarget({}), AddTarget({}));
    // The condition is checked before the statement executes, so no Prefab entity appears, and the
    // loop goes on to the next statement instead of stopping.
    auto skipped = std::make_shared<CreatePrefabStatement>();
    skipped->Prefab = "Arrow";
    skipped->Conditions.push_back(std::make_shared<Never>());
    auto make = std::make_shared<MakeMarked>();
    CombatContextExtensions::ProcessProtype(combat, request, StatementList{skipped, make}, true);
    EXPECT_EQ(make->Runs, 1);
    EXPECT_EQ(combat.CountEntities(Ecs::ArchExtensions::AllOf<Prefab>()), 0u);

    const Entity holder = combat.Create(Marker{0});
    auto failing = std::make_shared<MakeMarked>();
    failing->Fail = true;
    // The order matters: a waiting record, then a failure, then a statement that must not be
    // reached. Only the failing statement's own records may be dropped, and the holder's record
    // has to survive.
    const StatementList list{std::make_shared<RecordOnly>(holder), failing, make};
    EXPECT_THROW(CombatContextExtensions::ProcessProtype(combat, request, list, true), std::runtime_error);
    EXPECT_EQ(make->Runs, 1) << "the rest of the list does not run";
    // The failed statement's entity is gone; the earlier statement's record still waits.
    CombatContextExtensions::ProcessProtype(combat, request, StatementList{make}, true);
    EXPECT_EQ(combat.Get<Marker>(holder).Value, 7);
    // The three are the holder, the entity from the first list and the one from the last. A fourth
    // would mean that the failed statement's entity was played back.
    EXPECT_EQ(combat.CountEntities(Ecs::ArchExtensions::AllOf<Marker>()), 3u) << "holder, two made; none failed";
}

TEST(CombatDatabase, LaterDuplicateRunsAndTheDatabaseFindsTheFirst) {
    CombatDatabase db;
    ProjectilePrototype a, b;
    a.Id = b.Id = ProjectileId("Twice");
    // Only the second prototype has a statement, so the size of CreateEvent tells which of the two
    // was returned.
    b.CreateEvent.push_back(std::make_shared<PlaySoundStatement>());
    db.Projectiles = {a, b};
    EXPECT_TRUE(db.GetProjectile(ProjectileId("Twice")).CreateEvent.empty());
    try {
        db.GetProjectile(ProjectileId("Missing"));
        FAIL();
    } catch (const Platform::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Projectile with id 'Missing' not found!");
    }
    // Constructing the context registers the prototypes of the database by id and publishes its
    // world. Registration goes through the list in order and a later one replaces an earlier one,
    // while GetProjectile on the database stops at the first match.
    CombatContext context({}, db);
    EXPECT_EQ(CombatResources::GetPrototype(ProjectileId("Twice")).CreateEvent.size(), 1u);
    EXPECT_EQ(CombatContext::Static(), &context.World);
}

TEST(CombatSettings, GizmosLeaveOutThePlayersVision) {
    GizmosSettings gizmos;
    EXPECT_FALSE(gizmos.IsEnabled(EGizmosSettings::PlayerVision));
    for (auto on :
         {EGizmosSettings::AreaDamage, EGizmosSettings::NpcVision, EGizmosSettings::NpcHoldingPositionEnabled})
        EXPECT_TRUE(gizmos.IsEnabled(on));
}

// ---------------------------------------------------------------- systems

using Pipeline = CombatWorldFixture;

TEST_F(Pipeline, BadRequestsAreLoggedRemovedAndTheRestOfTheTickRuns) {
    ProjectilePrototype strike;
    strike.Id = ProjectileId("Strike");
    strike.CreateEvent.push_back(DealTarget(Base(5)));
    Start({strike});
    const Entity player = AddTarget({});
    const Entity wolf = AddTarget({0, 0, 1});
    // Both bad requests come before the good one, so an error that escaped from either would keep
    // the good one from running. One has an id without a prototype, the other an effect type that
    // does not lead to a strike.
    Request("Unknown", player, wolf);
    Request("Strike", player, wolf, ECombatEffectType::Splash);
    Request("Strike", player, wolf);
    // A strike takes two ticks: the first turns it into a damage request and the second deals it.
    tick->Tick();
    tick->Tick();
    EXPECT_EQ(damage->Made.size(), 1u) << "the good request still struck";
    EXPECT_EQ(CountCombat(), 0) << "every request was cleaned up";
}

TEST_F(Pipeline, DamageRequestDealsAtOnceWithoutStatementsAndGoesInTheSameTick) {
    ProjectilePrototype strike;
    strike.Id = ProjectileId("Strike");
    auto make = std::make_shared<MakeMarked>();
    strike.CreateEvent.push_back(make);
    Start({strike});
    // The request already has the Damage type, so it goes straight to dealing and the prototype's
    // CreateEvent is not run. It has an area but no Damage component, so there is nothing to deal,
    // and it must still be cleaned up in this tick.
    const Entity request = Request("Strike", AddTarget({}), AddTarget({}), ECombatEffectType::Damage);
    Combat().Add(request, EAreaType::Target);
    tick->Tick();
    EXPECT_EQ(make->Runs, 0);
    EXPECT_EQ(damage->Made.size(), 0u) << "no Damage record: nothing dealt";
    EXPECT_EQ(CountCombat(), 0);
}

TEST_F(Pipeline, TargetAreaStrikeMakesOneDamageAtFullPowerAndRunsTheDamageLists) {
    auto onTarget = std::make_shared<MakeMarked>();
    auto once = std::make_shared<MakeMarked>();
    ProjectilePrototype strike;
    strike.Id = ProjectileId("Strike");
    strike.CreateEvent.push_back(DealTarget(Base(12)));
    strike.DamageEvent.push_back(onTarget);
    strike.DamageEventOnce.push_back(once);
    Start({strike});
    // The damage request holds an entry in the shared curve table. Taking the count before the
    // strike lets the test check that the entry is given back and does not pile up with every
    // blow.
    const int curves = Ecs::Game::GameResources::AnimationCurves().Count();
    const Entity player = AddTarget({});
    const Entity wolf = AddTarget({0, 0, 1});
    Request("Strike", player, wolf);
    tick->Tick();
    EXPECT_TRUE(damage->Made.empty()) << "the damage request is dealt at the next tick";
    tick->Tick();
    ASSERT_EQ(damage->Made.size(), 1u);
    EXPECT_EQ(damage->Made[0].Agent, player);
    EXPECT_EQ(damage->Made[0].Target, wolf);
    EXPECT_DOUBLE_EQ(damage->Made[0].Prototype.Power, 12.0);
    EXPECT_FLOAT_EQ(damage->Made[0].Multiplier, 1.0f);
    // DamageEvent runs for each target that is hit and DamageEventOnce for the whole request. With
    // a single target both run once.
    EXPECT_EQ(onTarget->Runs, 1);
    EXPECT_EQ(once->Runs, 1);
    // The entry for the request is needed just while the damage lists run, where statements such
    // as CreateJolt read it. Afterwards it has to be gone.
    EXPECT_TRUE(CombatResources::Targets().empty());
    EXPECT_EQ(Ecs::Game::GameResources::AnimationCurves().Count(), curves) << "the request's curve went back";
    EXPECT_EQ(CountCombat(), 2) << "only what the damage lists made is left: no requests";
}

TEST_F(Pipeline, StrikeAtAGoneTargetOrFromAGoneShooterDealsNothing) {
    ProjectilePrototype strike;
    strike.Id = ProjectileId("Strike");
    strike.CreateEvent.push_back(DealTarget(Base(12)));
    auto once = std::make_shared<MakeMarked>();
    strike.DamageEventOnce.push_back(once);
    Start({strike});
    const Entity player = AddTarget({});
    const Entity wolf = AddTarget({0, 0, 1});
    Request("Strike", player, wolf);
    // The wolf dies between the request and the first tick, so the request holds a reference that
    // no longer resolves. The second half does the same with the shooter.
    game.Destroy(wolf);
    tick->Tick();
    tick->Tick();
    const Entity shooter = AddTarget({});
    Request("Strike", shooter, AddTarget({}));
    game.Destroy(shooter);
    tick->Tick();
    tick->Tick();
    EXPECT_TRUE(damage->Made.empty());
    // With nobody hit, the list that runs once per request must not run either.
    EXPECT_EQ(once->Runs, 0);
    EXPECT_EQ(CountCombat(), 0);
}

TEST_F(Pipeline, FailingDamageListLeavesNoTargetEntryBehind) {
    ProjectilePrototype strike;
    strike.Id = ProjectileId("Strike");
    strike.CreateEvent.push_back(DealTarget(Base(3)));
    auto failing = std::make_shared<MakeMarked>();
    // The throw comes from the damage list, after the blow was dealt. The damage therefore still
    // counts as made, while the Targets entry and the request have to be removed in spite of the
    // exception.
    failing->Fail = true;
    strike.DamageEvent.push_back(failing);
    Start({strike});
    Request("Strike", AddTarget({}), AddTarget({}));
    tick->Tick();
    tick->Tick();
    EXPECT_EQ(damage->Made.size(), 1u);
    EXPECT_TRUE(CombatResources::Targets().empty());
    EXPECT_EQ(CountCombat(), 0);
}

// Builds a prototype that shows an Arrow when created and, when a statement is given, runs it on
// completion. Passing none leaves the complete list empty.
ProjectilePrototype Shot(const std::string& id, std::shared_ptr<AProjectileStatement> onComplete = nullptr) {
    ProjectilePrototype shot;
    shot.Id = ProjectileId(id);
    auto show = std::make_shared<CreatePrefabStatement>();
    show->Prefab = "Arrow";
    shot.CreateEvent.push_back(show);
    if (onComplete) shot.CompleteEvent.push_back(std::move(onComplete));
    return shot;
}

TEST_F(Pipeline, ShotFliesCompletesDealsAndGoesBackToThePool) {
    auto move = std::make_unique<MoveToTarget>();
    // At 1/60 of a second per frame the shot moves one unit per refresh. It starts at (0, 1, 0)
    // with the wolf 3 units ahead, so it arrives within a few frames.
    move->_speed = 60.0f;
    move->_contactRadius = 0.5f;
    pool->Children.push_back(std::move(move));
    Start({Shot("Shot", DealTarget(Base(4)))});
    const Entity wolf = AddTarget({0, 1, 3});
    Request("Shot", AddTarget({}), wolf);
    tick->Tick();  // request -> shown projectile
    ASSERT_EQ(pool->Spawned, std::vector<std::string>{"Arrow"});
    tick->Tick();  // the instance arrived: its behaviour is attached
    EXPECT_EQ(CombatResources::Behaviours().Count(), 1);
    // The loop stops at the first damage and is limited to six frames, enough for the flight and
    // for the damage request that the completion makes. A shot that never arrives fails the check
    // below instead of hanging.
    for (int frame = 0; frame < 6 && damage->Made.empty(); ++frame) tick->Tick();
    ASSERT_EQ(damage->Made.size(), 1u);
    EXPECT_EQ(damage->Made[0].Target, wolf);
    // One more tick lets the cleanup finish before the pool and the handles are checked.
    tick->Tick();
    EXPECT_EQ(pool->Returned.size(), 1u);
    EXPECT_EQ(pool->Returned[0].first, "Arrow");
    EXPECT_EQ(CombatResources::Behaviours().Count(), 0);
    EXPECT_EQ(CountCombat(), 0);
}

TEST_F(Pipeline, ProjectileGoneBeforeItsInstanceSendsTheInstanceStraightBack) {
    // The pool hands over its instance later than it is asked, which leaves time for the
    // projectile to end while the request for the instance is still open.
    pool->Delay = 2;
    Start({Shot("Shot")});
    Request("Shot", AddTarget({}), AddTarget({0, 0, 5}));
    tick->Tick();
    std::vector<Entity> shown;
    Combat().GetEntities(Ecs::ArchExtensions::AllOf<Prefab>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    Combat().Add(shown[0], Ecs::Input::Complete{});
    tick->Tick();
    EXPECT_EQ(CountCombat(), 0);
    // The entity is already gone when the instance arrives. It has to go back to the pool without
    // being registered, because no entity is left whose cleanup would release it.
    loop.RunFrames(3);
    ASSERT_EQ(pool->Returned.size(), 1u);
    EXPECT_EQ(CombatResources::Behaviours().Count(), 0) << "no handle was made";
}

TEST_F(Pipeline, CompletedEntityWithoutMainRunsNothingButGoes) {
    auto onComplete = std::make_shared<MakeMarked>();
    Start({Shot("Shot", onComplete)});
    // Without Main the entity counts as a side product of a list, so its completion must not run
    // the prototype's CompleteEvent. Removal depends on Complete alone.
    const Entity loose = Combat().Create(ProjectileId("Shot"), Ecs::Input::Complete{});
    tick->Tick();
    EXPECT_EQ(onComplete->Runs, 0);
    EXPECT_FALSE(Combat().IsAlive(loose));
}

TEST_F(Pipeline, BehaviourlessInstanceGoesBackAtCleanupAndFreedSlotsAreReused) {
    Start({Shot("Shot")});
    // The pool's objects now come without a CombatBehaviour, so there is nothing to spawn, but the
    // instance must still be remembered so that it can be returned.
    pool->WithBehaviour = false;
    Request("Shot", AddTarget({}), AddTarget({}));
    tick->Tick();
    std::vector<Entity> shown;
    Combat().GetEntities(Ecs::ArchExtensions::AllOf<Prefab>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    Combat().Add(shown[0], Ecs::Input::Complete{});
    tick->Tick();
    EXPECT_EQ(pool->Returned.size(), 1u) << "kept and handed back";

    pool->WithBehaviour = true;
    Request("Shot", AddTarget({}), AddTarget({}));
    tick->Tick();
    shown.clear();
    Combat().GetEntities(Ecs::ArchExtensions::AllOf<CombatBehaviourHandle>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    // The handle's id is its slot in the behaviour table. Completing the shot frees the slot, and
    // the next shot has to get the same id, or the table would grow with each projectile.
    const int slot = Combat().Get<CombatBehaviourHandle>(shown[0]).Id;
    Combat().Add(shown[0], Ecs::Input::Complete{});
    tick->Tick();
    Request("Shot", AddTarget({}), AddTarget({}));
    tick->Tick();
    shown.clear();
    Combat().GetEntities(Ecs::ArchExtensions::AllOf<CombatBehaviourHandle>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Combat().Get<CombatBehaviourHandle>(shown[0]).Id, slot);
}

// ---------------------------------------------------------------- powers

class Powers : public CombatWorldFixture {
protected:
    // Writes the player's own values to the damage pair or the production pair, depending on the
    // flag, and gives three tools the same damage values. Shovel is left out on purpose, so that
    // looking it up fails.
    void Player(double base, double multiplier, double toolDamage, double toolMultiplier, bool weapon) {
        using C = Ecs::Game::ECharacteristic;
        sheet->Characteristics.Array[Ecs::Game::CharacteristicIndex(weapon ? C::Damage : C::Production)] = base;
        sheet->Characteristics
            .Array[Ecs::Game::CharacteristicIndex(weapon ? C::DamageMultiplier : C::ProductionMultiplier)] = multiplier;
        for (auto type : {EInstrumentType::Axe, EInstrumentType::Sword, EInstrumentType::Bow}) {
            auto& tool = sheet->Characteristics.Tools[type];
            tool.Set(C::Damage, toolDamage);
            tool.Set(C::DamageMultiplier, toolMultiplier);
        }
    }
};

TEST_F(Powers, PlayerPowerAndItsTextFollowTheInstrumentsFormula) {
    Player(5, 1.2, 3, 1.5, false);
    // The sums are (5 + 3) * (1.2 + 1.5 - 1) = 8 * 1.7 = 13.6. The two multipliers are added and
    // one is taken off, so two neutral values of 1 leave the power unchanged.
    EXPECT_NEAR(PlayerDamagePower::GetPower(EInstrumentType::Axe), 13.6, 1e-9);
    EXPECT_EQ(PlayerDamagePower::GetPowerString(EInstrumentType::Axe), "(PP[5.00]+TD[3.00]) * (PPM[1.20]+TDM[1.50]-1)");
    // The production values from the first call are still set and are equal to these, so the power
    // alone cannot show which pair was read. The text can: PP for the axe and PD for the sword.
    Player(5, 1.2, 3, 1.5, true);
    EXPECT_NEAR(PlayerDamagePower::GetPower(EInstrumentType::Sword), 13.6, 1e-9);
    EXPECT_EQ(PlayerDamagePower::GetPowerString(EInstrumentType::Sword),
              "(PD[5.00]+TD[3.00]) * (PDM[1.20]+TDM[1.50]-1)");
    EXPECT_THROW(PlayerDamagePower::GetPower(EInstrumentType::Shovel), Platform::KeyNotFoundException);
    // None gets a tool entry first, so the lookup succeeds and the exception comes from the choice
    // of formula. Shovel above fails earlier, at the lookup.
    sheet->Characteristics.Tools[EInstrumentType::None].Set(Ecs::Game::ECharacteristic::Damage, 1);
    sheet->Characteristics.Tools[EInstrumentType::None].Set(Ecs::Game::ECharacteristic::DamageMultiplier, 1);
    EXPECT_THROW(PlayerDamagePower::GetPower(EInstrumentType::None), Platform::ArgumentOutOfRangeException);
}

TEST_F(Powers, OnlyTheSwordStealsLifeAndCriticalsFollowTheChance) {
    Player(5, 1, 1, 1, true);
    using C = Ecs::Game::ECharacteristic;
    sheet->Characteristics.Array[Ecs::Game::CharacteristicIndex(C::Lifesteal)] = 0.3;
    // The characteristic belongs to the player and is the same for both calls; the instrument
    // alone decides whether it is used.
    EXPECT_DOUBLE_EQ(PlayerDamagePower::GetLifesteal(*sheet, EInstrumentType::Sword), 0.3);
    EXPECT_DOUBLE_EQ(PlayerDamagePower::GetLifesteal(*sheet, EInstrumentType::Bow), 0.0);

    World& combat = Start();
    struct Case {
        double Chance;
        bool Critical;
    };
    // A chance of 0 or 1 leaves nothing to luck, so the twenty random draws of each case must all
    // agree and the test cannot fail by chance.
    for (Case c : {Case{0.0, false}, Case{1.0, true}}) {
        sheet->Characteristics.Array[Ecs::Game::CharacteristicIndex(C::CriticalChance)] = c.Chance;
        PlayerDamagePower power;
        power._type = EInstrumentType::Sword;
        for (int i = 0; i < 20; ++i) {
            Ecs::CommandBuffer buffer;
            const Entity made = combat.Create(Marker{});
            power.Calculate(buffer, made, made);
            // Calculate only records the Damage component, so the buffer has to be played back
            // before it can be read from the entity.
            buffer.Playback(combat);
            EXPECT_EQ(combat.Get<Damage>(made).IsCritical, c.Critical) << c.Chance;
            EXPECT_DOUBLE_EQ(combat.Get<Damage>(made).Lifesteal, 0.3);
        }
    }
}

}  // namespace
}  // namespace CombatWorldTest
