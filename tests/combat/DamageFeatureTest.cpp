// Damage entities from the factory and their application once per frame.
#include <cmath>

#include <gtest/gtest.h>

#include "app/ecs/Parent.hpp"
#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "audio/SoundPlayback.hpp"
#include "combat/CombatFixture.hpp"
#include "combat/DamageFactory.hpp"
#include "combat/DamageFeature.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "support/SilentSpeakers.hpp"

namespace CombatTest {
namespace {

// Keeps the drawn values in call order, so a test can check both how many numbers were shown and
// what each one said.
class RecordingDrawer final : public IDamageDrawer {
public:
    void Draw(const DamageValue& value) override { Values.push_back(value); }
    std::vector<DamageValue> Values;
};

class RecordingListener final : public IOnDeathListener {
public:
    // The list is held by reference and shared by several listeners; the index tells them apart,
    // which makes the order between listeners visible. The list must outlive them.
    RecordingListener(std::vector<std::pair<int, AgentId>>& heard, int index) : _heard(heard), _index(index) {}
    void OnDeath(const AgentId& agentId) override { _heard.emplace_back(_index, agentId); }

private:
    std::vector<std::pair<int, AgentId>>& _heard;
    int _index;
};

// Damage takes two steps here: the factory creates an entity that carries the damage, its dealer
// as Parent and its target as EntityReference, and feature->Execute(game) later applies all such
// entities and removes them. Tests may therefore queue several hits, edit them or destroy their
// targets before the execute. The drawer, listeners, statistics and input context record what the
// feature reports besides the health it changes.
class DamageTest : public CombatFixture {
protected:
    DamageTest() {
        // Filled before the feature is built, because the feature takes the list in its
        // constructor.
        deathListeners = {std::make_shared<RecordingListener>(heard, 0), std::make_shared<RecordingListener>(heard, 1)};
        feature = std::make_unique<DamageFeature>(drawer, statistics, sheet, input, deathListeners, database, time);
        // Some reactions come from changes in the world and not from Execute: the death window
        // test adds Dead and never runs Execute, so it depends on this subscription.
        feature->Subscribe(game);
        factory = std::make_unique<DamageFactory>(sheet, game);
        // An ordinary entity, neither player nor agent, that serves as the source of each Hit()
        // and receives its lifesteal.
        dealer = AddTarget(100.0);
    }

    // The defaults give a plain sword hit without lifesteal or a critical. The returned entity
    // still waits for Execute, so a caller can change its Damage first.
    Ecs::Entity Hit(Ecs::Entity target, double power, double lifesteal = 0.0, bool critical = false,
                    double multiplier = 1.0) {
        Damage damage;
        damage.Power = power;
        damage.Lifesteal = lifesteal;
        damage.IsCritical = critical;
        damage.CriticalMultiplier = multiplier;
        damage.Type = EInstrumentType::Sword;
        // A scale of 1 passes the power on unchanged.
        return factory->Deal(dealer, target, damage, 1.0f);
    }
    // Counts the hits still waiting in the game world; after an execute it should be 0.
    std::size_t DamageEntities() {
        Ecs::QueryDescription q;
        q.WithAll<Damage>();
        std::vector<Ecs::Entity> found;
        game.GetEntities(q, found);
        return found.size();
    }

    std::shared_ptr<RecordingDrawer> drawer = std::make_shared<RecordingDrawer>();
    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    // Declared before the listeners that refer to it, so it is destroyed after them.
    std::vector<std::pair<int, AgentId>> heard;
    std::vector<std::shared_ptr<IOnDeathListener>> deathListeners;
    std::unique_ptr<DamageFeature> feature;
    std::unique_ptr<DamageFactory> factory;
    Ecs::Entity dealer;
};

// Power is the sum of the character's and the tool's values times the sum of their multipliers
// less 1, because each multiplier counts from 1. Sword: 10 * 1.5 = 15. Axe: 7 * 1.45 = 10.15, from
// the production pair. Bow: 6 * 1.5 = 9, from the damage pair like the sword.
TEST_F(DamageTest, PlayerStrikeTakesItsPowerFromTheInstrumentsTool) {
    SetCharacteristic(ECharacteristic::Damage, 4.0);
    SetCharacteristic(ECharacteristic::DamageMultiplier, 1.5);
    SetCharacteristic(ECharacteristic::Production, 2.0);
    SetCharacteristic(ECharacteristic::ProductionMultiplier, 1.25);
    SetCharacteristic(ECharacteristic::Lifesteal, 3.0);
    SetCharacteristic(ECharacteristic::CriticalMultiplier, 2.5);
    SetTool(EInstrumentType::Sword, 6.0, 1.0);
    SetTool(EInstrumentType::Axe, 5.0, 1.2);
    SetTool(EInstrumentType::Bow, 2.0, 1.0);
    const Ecs::Entity target = AddTarget(10.0);

    const Damage sword = game.Get<Damage>(factory->Deal(dealer, target, EInstrumentType::Sword));
    EXPECT_DOUBLE_EQ(sword.Power, (4.0 + 6.0) * (1.5 + 1.0 - 1.0));
    EXPECT_DOUBLE_EQ(sword.Lifesteal, 3.0);
    EXPECT_DOUBLE_EQ(sword.CriticalMultiplier, 2.5);
    EXPECT_EQ(sword.Type, EInstrumentType::Sword);
    // The factory leaves the dealer's id at its default; who struck is told by the Parent
    // component.
    EXPECT_EQ(sword.Dealer, AgentId{});

    const Ecs::Entity axeHit = factory->Deal(dealer, target, EInstrumentType::Axe);
    EXPECT_DOUBLE_EQ(game.Get<Damage>(axeHit).Power, (2.0 + 5.0) * (1.25 + 1.2 - 1.0));
    EXPECT_DOUBLE_EQ(game.Get<Damage>(axeHit).Lifesteal, 0.0) << "only the sword steals life";
    EXPECT_EQ(game.Get<Ecs::Parent>(axeHit).Reference, game.Reference(dealer));
    EXPECT_EQ(game.Get<Ecs::EntityReference>(axeHit), game.Reference(target));
    EXPECT_DOUBLE_EQ(game.Get<Damage>(factory->Deal(dealer, target, EInstrumentType::Bow)).Power, (4.0 + 2.0) * 1.5);

    // No tool was set for the pickaxe, so the lookup of the tool fails.
    EXPECT_THROW(factory->Deal(dealer, target, EInstrumentType::Pickaxe), Platform::KeyNotFoundException);
    // With a tool present the lookup cannot be what throws, so the second failure comes from the
    // instrument type itself.
    SetTool(EInstrumentType::None, 1.0, 1.0);
    EXPECT_THROW(factory->Deal(dealer, target, EInstrumentType::None), Platform::ArgumentOutOfRangeException);
}

// Both generators start from seed 42, so expected.Value() foretells the roll inside Deal. This
// holds only while each Deal draws exactly one value from the shared source; one more draw would
// put the two sequences out of step from then on.
TEST_F(DamageTest, CriticalHitIsRolledOnTheSharedRandomSourceWhenTheStrikeIsMade) {
    SetTool(EInstrumentType::Sword, 6.0, 1.0);
    const Ecs::Entity target = AddTarget(10.0);
    Platform::Random expected(42);
    Platform::Random::Shared().SetSeed(42);
    for (int i = 0; i < 20; ++i) {
        const float roll = expected.Value();
        // Just above the roll is a critical hit, the roll itself is not (strictly greater).
        const bool above = i % 2 == 0;
        // nextafter gives the smallest float above the roll, so even rounds test the tightest
        // chance that still crits, and odd rounds test equality, which does not.
        SetCharacteristic(ECharacteristic::CriticalChance, above ? std::nextafter(roll, 2.0f) : roll);
        EXPECT_EQ(game.Get<Damage>(factory->Deal(dealer, target, EInstrumentType::Sword)).IsCritical, above) << i;
    }
}

// Only the power is scaled, 10 * 0.5 = 5, while the lifesteal stays 2. The dealer matters because
// AgentId::None() on a damage silences the death listeners; the made damage carries the default id
// instead, whatever the prototype held.
TEST_F(DamageTest, ScaledPrototypeKeepsItsFlagsAndLeavesDealerAndNormalEmpty) {
    Damage prototype;
    prototype.Power = 10.0;
    prototype.Lifesteal = 2.0;
    prototype.Type = EInstrumentType::Bow;
    prototype.IsCritical = true;
    prototype.CriticalMultiplier = 3.0;
    prototype.Dealer = AgentId::None();
    prototype.Normal = {0, 0, 1};
    const Damage made = game.Get<Damage>(factory->Deal(dealer, AddTarget(5.0), prototype, 0.5f));
    EXPECT_DOUBLE_EQ(made.Power, 5.0);
    EXPECT_DOUBLE_EQ(made.Lifesteal, 2.0);
    EXPECT_EQ(made.Type, EInstrumentType::Bow);
    EXPECT_TRUE(made.IsCritical);
    EXPECT_DOUBLE_EQ(made.CriticalMultiplier, 3.0);
    EXPECT_EQ(made.Dealer, AgentId{});
    EXPECT_EQ(made.Normal, Platform::Vector3{});
}

// Picks the component added to the target, and with it the source of resistance: none for Plain,
// the component for Resistant, the agent's data for Wolf, the sheet for Player.
enum class Kind { Plain, Resistant, Wolf, Player, Immortal };

struct HitCase {
    const char* Name;
    Kind Target;
    // Health the target starts with, before the one hit of the case.
    double Health;
    // Power before the critical multiplier and before resistance.
    double Power;
    bool Critical;
    double Multiplier;
    double HealthAfter;
    bool Alive;
    // The whole number handed to the drawer, rounded from the damage taken with halves going to
    // the even neighbour: 7.5 shows 8 and 6.5 shows 6.
    int Shown;
    // Damage after resistance but not limited by the health that was left, so a hit of 100 on 5
    // health counts 100.
    double Applied;
};

// Order of the calculation: critical first, then the flat resistance is subtracted, then the
// resistance multiplier takes its share, never going below 0. For the player: (12 - 2) * (1 - 0.5)
// = 5. For the resistant target: (2.8 - 2) * 0.5 = 0.4. A target left with 0.8 dies and its health
// is set to 0, one left with 1.0 lives.
TEST_F(DamageTest, HitsTakeCriticalAndResistanceThenDecideDeathAndTheNumber) {
    SetCharacteristic(ECharacteristic::Resistance, 2.0);
    SetCharacteristic(ECharacteristic::ResistanceMultiplier, 0.5);
    const HitCase cases[] = {
        {"critical on an agent with defense", Kind::Wolf, 50, 10, true, 2, 42.5, true, 8, 7.5},
        {"6.5 taken shows 6 (halves to even)", Kind::Plain, 50, 6.5, false, 1, 43.5, true, 6, 6.5},
        {"0.4 taken after resistance is still drawn", Kind::Resistant, 50, 2.8, false, 1, 49.6, true, 0, 0.4},
        {"resistance above the hit takes nothing", Kind::Resistant, 50, 1.5, false, 1, 50, true, 0, 0},
        {"the player's own resistance", Kind::Player, 50, 12, false, 1, 45, true, 5, 5},
        {"0.8 left is dead", Kind::Plain, 10, 9.2, false, 1, 0, false, 9, 9.2},
        {"1.0 left lives", Kind::Plain, 10, 9, false, 1, 1, true, 9, 9},
        {"an immortal keeps 1 and the whole hit is counted", Kind::Immortal, 5, 100, false, 1, 1, true, 100, 100},
    };
    for (const HitCase& c : cases) {
        // The drawer is shared by all cases, so it is emptied to let the count of one below speak
        // for this case alone.
        drawer->Values.clear();
        Ecs::Entity target = AddTarget(c.Health);
        if (c.Target == Kind::Wolf) game.Add(target, AgentId::Create("Agent", "Wolf"));
        if (c.Target == Kind::Resistant) game.Add(target, DamageResistance{2.0, 0.5});
        if (c.Target == Kind::Player) game.Add(target, ControlledByPlayer{});
        if (c.Target == Kind::Immortal) game.Add(target, Immortal{});
        Hit(target, c.Power, 0.0, c.Critical, c.Multiplier);
        feature->Execute(game);
        EXPECT_NEAR(game.Get<Health>(target).Amount, c.HealthAfter, 1e-9) << c.Name;
        EXPECT_EQ(game.Get<Alive>(target).IsYes, c.Alive) << c.Name;
        EXPECT_NEAR(game.Get<DamageApplied>(target).Amount, c.Applied, 1e-9) << c.Name;
        // Exactly one number is drawn even if resistance took the whole hit, which sets such a hit
        // apart from a miss.
        ASSERT_EQ(drawer->Values.size(), 1u) << c.Name;
        EXPECT_EQ(drawer->Values[0].Value, c.Shown) << c.Name;
        EXPECT_EQ(drawer->Values[0].ToPlayer, c.Target == Kind::Player) << c.Name;
        EXPECT_EQ(drawer->Values[0].Position, (Platform::Vector3{1, 2, 3})) << c.Name;
        EXPECT_EQ(drawer->Values[0].Target, target) << c.Name;
        EXPECT_EQ(drawer->Values[0].IsCritical, c.Critical) << c.Name;
        // Removed so that no earlier target is around for the next case.
        game.Destroy(target);
    }
}

// The figure of a target that lives through a hit flinches (its animator's trigger "Hit"), but not while
// it is mid-strike, where the trigger would wait and fire late, nor from a killing hit.
TEST_F(DamageTest, AFigureThatLivesThroughAHitFlinchesUnlessItIsMidStrike) {
    using Platform::Render::Animator;
    using Platform::Render::AnimatorCondition;
    Platform::SceneManager scenes;
    auto& animator = scenes.CreateGameObject("Figure").AddComponent<Animator>();
    Platform::Render::AnimatorController controller;
    for (const char* name : {"Idle", "Strike", "Hit"}) {
        Platform::Render::AnimatorState state;
        state.name = name;
        state.loop = false;
        controller.states.push_back(state);
    }
    const int hit = Animator::StringToHash("Hit"), strike = Animator::StringToHash("Strike");
    // States are numbered in the order added: 0 Idle, 1 Strike, 2 Hit. Strike can start from any
    // state, but Hit only from Idle, so a Hit trigger set during a strike would stay pending until
    // the figure is idle again. Strike and Hit return to Idle without a condition once they have
    // played.
    controller.transitions = {
        {Platform::Render::AnimatorTransition::AnyState, 1, {{strike, AnimatorCondition::Mode::If, 0}}, -1},
        {0, 2, {{hit, AnimatorCondition::Mode::If, 0}}, -1},
        {1, 0, {}, 1.0f},
        {2, 0, {}, 1.0f}};
    animator.SetController(controller);
    // The registry is global and holds the animator weakly; the entity carries only the handle.
    // The entry is removed at the end of the test so that it does not stay behind for others.
    const auto handle = GameResources::Animators().Add({Platform::Weak<Animator>::From(&animator)});
    const Ecs::Entity boar = AddTarget(50.0);
    game.Add(boar, handle);

    Hit(boar, 5.0);
    feature->Execute(game);
    // Checked before the next Step, because the transition to Hit uses the trigger up.
    EXPECT_TRUE(animator.IsTriggerSet(hit)) << "idle, it flinches";
    animator.Step(0.01f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
    // Long enough for Hit to finish, so the strike that follows does not start in the middle of a
    // flinch.
    animator.Step(2.0f);
    animator.SetTrigger(strike);
    animator.Step(0.01f);
    ASSERT_EQ(animator.GetCurrentStateName(), "Strike");
    Hit(boar, 5.0);
    feature->Execute(game);
    EXPECT_FALSE(animator.IsTriggerSet(hit)) << "mid-strike, it strikes on";
    animator.Step(2.0f);
    ASSERT_EQ(animator.GetCurrentStateName(), "Idle");
    // The boar has 40 health left and the figure is idle, so only the death can be the reason that
    // no trigger is set.
    Hit(boar, 100.0);
    feature->Execute(game);
    EXPECT_FALSE(animator.IsTriggerSet(hit)) << "a killing hit leaves the flinch to the death";
    GameResources::Animators().Remove(handle);
}

// A character's figure (the model under its animator's object) washes white as it is hit, the killing
// hit too, and fades back over the flash's time; its shadow never flashes, nor does a figure that is no
// character (a tree), and a figure put away mid-flash (pooled) comes back unflashed.
TEST_F(DamageTest, AHitCharactersFigureFlashesWhiteAndFadesBack) {
    using Platform::Render::MeshRenderer;
    Platform::PlayerLoop loop;  // 60 frames a second
    Platform::SceneManager scenes;
    Platform::GameObject& root = scenes.CreateGameObject("Wolf");
    auto& animator = root.AddComponent<Platform::Render::Animator>();
    // Makes a child object with a renderer below the given parent. The head hangs under the body
    // and not under the root, which checks that the flash reaches deeper levels too; the shadow is
    // the body's sibling.
    const auto part = [&](const char* name, Platform::GameObject& parent) -> MeshRenderer& {
        Platform::GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetParent(&parent.GetTransform());
        return object.AddComponent<MeshRenderer>();
    };
    MeshRenderer& body = part("Model", root);
    MeshRenderer& head = part("Head", body.GetGameObject());
    MeshRenderer& shadow = part("Shadow", root);
    const auto handle = GameResources::Animators().Add({Platform::Weak<Platform::Render::Animator>::From(&animator)});

    const Ecs::Entity tree = AddTarget(50.0);
    // The tree and the wolf share one figure, so the different outcome comes from the entities and
    // not from the renderers.
    game.Add(tree, handle);
    Hit(tree, 5.0);
    feature->Execute(game);
    EXPECT_EQ(body.flash, 0.0f) << "no character";

    const Ecs::Entity wolf = AddWolf(50.0);
    game.Add(wolf, handle);
    Hit(wolf, 5.0);
    feature->Execute(game);
    // The flash is at full strength right after the execute, before a frame has passed; only the
    // player loop fades it.
    EXPECT_EQ(body.flash, 1.0f);
    EXPECT_EQ(head.flash, 1.0f);
    EXPECT_EQ(shadow.flash, 0.0f);
    loop.RunFrames(3);  // 0.05 of the 0.15 s
    // The fade is linear: 0.15 s is 9 frames at 60 a second, so after 3 of them 6/9, about 0.667,
    // is left.
    EXPECT_NEAR(body.flash, 1.0f - 3.0f / 9.0f, 1e-3f);
    EXPECT_EQ(head.flash, body.flash);
    loop.RunFrames(7);  // past the end
    EXPECT_EQ(body.flash, 0.0f);
    EXPECT_EQ(head.flash, 0.0f);
    // The test gave the body only a renderer, so this component was added by the flash itself.
    const auto* flash = body.GetComponent<Platform::Render::MeshFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->IsFading());

    Hit(wolf, 5.0);
    feature->Execute(game);
    loop.RunFrames(2);
    // Two of nine frames leave about 0.78, which proves that the fade is still under way when the
    // figure is switched off.
    ASSERT_GT(body.flash, 0.5f);
    // Only the root is switched off; the parts become inactive through it, and that has to clear
    // the flash and stop the fade.
    root.SetActive(false);  // into the pool
    EXPECT_EQ(body.flash, 0.0f);
    EXPECT_EQ(head.flash, 0.0f);
    EXPECT_FALSE(flash->IsFading());
    root.SetActive(true);
    // Frames after the return would show a fade that had merely been paused and now went on.
    loop.RunFrames(2);
    EXPECT_EQ(body.flash, 0.0f) << "spawned anew, unflashed";

    // Far more than the wolf's health and defense together, so the hit surely kills.
    Hit(wolf, 10000.0);
    feature->Execute(game);
    EXPECT_FALSE(game.Get<Alive>(wolf).IsYes);
    EXPECT_EQ(body.flash, 1.0f) << "the killing hit flashes too";
    loop.RunFrames(10);
    EXPECT_EQ(body.flash, 0.0f);
    GameResources::Animators().Remove(handle);
}

// The raise to 1 is for a hit that would otherwise kill. Here (2.55 - 2) * (1 - 0) = 0.55 is taken
// and 1.5 - 0.55 = 0.95 remains, which is still enough to live, so the value stays below 1 and is
// left as it is.
TEST_F(DamageTest, ImmortalAboveTheDeathLineIsNotRaisedToOne) {
    const Ecs::Entity target = AddTarget(1.5);
    game.Add(target, Immortal{});
    game.Add(target, DamageResistance{2.0, 0.0});
    Hit(target, 2.55);  // 0.55 taken
    feature->Execute(game);
    EXPECT_NEAR(game.Get<Health>(target).Amount, 0.95, 1e-9);
    EXPECT_TRUE(game.Get<Alive>(target).IsYes);
}

// The switch changes the number shown and nothing else. The drawer gets 10, the power before the
// critical multiplier of 2 and before defense, while the wolf still loses 7.5 and stands at 42.5.
TEST_F(DamageTest, FullDamageSwitchShowsTheRawPower) {
    DamageFeature::DrawFullDamage() = true;
    const Ecs::Entity wolf = AddWolf(50.0);
    Hit(wolf, 10.0, 0.0, true, 2.0);
    feature->Execute(game);
    ASSERT_EQ(drawer->Values.size(), 1u);
    EXPECT_EQ(drawer->Values[0].Value, 10);
    EXPECT_DOUBLE_EQ(game.Get<Health>(wolf).Amount, 42.5);
}

// A hit counts as a miss by its power before resistance: 0.99 misses, whereas a hit of 2.8 that
// resistance cuts to 0.4 does not. A miss takes no health, heals nobody and draws nothing, yet the
// time of the hit is written.
TEST_F(DamageTest, MissChangesNothingButStampsTheHitEvenOnTheDead) {
    const Ecs::Entity target = AddTarget(10.0);
    // Below its maximum, so that a heal of 5 would be visible.
    game.Get<Health>(dealer).Amount = 90.0;
    time->Now = 12.5f;
    Hit(target, 0.99, 5.0);
    feature->Execute(game);
    EXPECT_DOUBLE_EQ(game.Get<Health>(target).Amount, 10.0);
    EXPECT_DOUBLE_EQ(game.Get<Health>(dealer).Amount, 90.0) << "a miss steals no life";
    EXPECT_FLOAT_EQ(game.Get<DamageApplied>(target).LastHitTimestamp, 12.5f);
    EXPECT_TRUE(drawer->Values.empty());

    game.Add(target, Dead{});
    time->Now = 20.0f;
    Hit(target, 0.5);
    feature->Execute(game);
    EXPECT_FLOAT_EQ(game.Get<DamageApplied>(target).LastHitTimestamp, 20.0f);
}

// All three hits are queued before the execute. The first one clears the Alive flag, and the other
// two find it cleared, so there is one kill in the statistics and one number on screen, not three.
TEST_F(DamageTest, KilledAgentIsCountedOnceAndLaterHitsOfTheFrameDoNothing) {
    const Ecs::Entity wolf = AddWolf(10.0);
    for (int i = 0; i < 3; ++i) Hit(wolf, 100.0);
    feature->Execute(game);
    EXPECT_EQ(statistics->Counts, (std::map<std::string, double>{{"Agent.Wolf.Killed", 1.0}}));
    EXPECT_EQ(drawer->Values.size(), 1u);
    EXPECT_FALSE(game.Get<Alive>(wolf).IsYes);
    EXPECT_DOUBLE_EQ(game.Get<Health>(wolf).Amount, 0.0);
}

TEST_F(DamageTest, PlayerDeathTellsEveryListenerInOrderUnlessTheDealerIsNone) {
    const Ecs::Entity player = AddPlayer(10.0);
    Ecs::Entity hit = Hit(player, 100.0);
    // Has to be set on the finished entity, since the factory does not take the dealer's id over
    // from a prototype.
    game.Get<Damage>(hit).Dealer = AgentId::None();
    feature->Execute(game);
    EXPECT_FALSE(game.Get<Alive>(player).IsYes);
    // The player dies all the same; only the announcement to the listeners is left out.
    EXPECT_TRUE(heard.empty());

    const Ecs::Entity second = AddPlayer(10.0);
    // This hit keeps the default id. It is not the same as None, so both listeners hear of the
    // death in the order of their list.
    Hit(second, 100.0);
    feature->Execute(game);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(0, AgentId{}));
    EXPECT_EQ(heard[1], std::make_pair(1, AgentId{}));
    EXPECT_TRUE(statistics->Counts.empty()) << "the player is no agent";
}

// Adding the component is enough to cause the request; no execute is needed. The request is an
// entity in the input context's own world, not in the game world.
TEST_F(DamageTest, DeadPlayerRequestsTheDeathWindowOtherDeadDoNot) {
    Ecs::QueryDescription requests;
    requests.WithAll<Ecs::Input::DefferedWindow>();
    std::vector<Ecs::Entity> found;
    game.Add(AddWolf(10.0), Dead{});
    input->World.GetEntities(requests, found);
    EXPECT_TRUE(found.empty());

    game.Add(AddPlayer(10.0), Dead{});
    input->World.GetEntities(requests, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(input->World.Get<Ecs::Input::DefferedWindow>(found[0]).Name, "Death");
}

// The dealer goes from 95 to 98 with the first hit and to 100 with the second, where the cap
// leaves 2 of the 3. The second hit heals although the first already took the target's whole
// health.
TEST_F(DamageTest, LifestealIsAppliedBeforeDamageAndCappedAtTheMaximum) {
    game.Get<Health>(dealer).Amount = 95.0;
    const Ecs::Entity target = AddTarget(10.0);
    Hit(target, 100.0, 3.0);
    Hit(target, 100.0, 3.0);
    feature->Execute(game);
    EXPECT_DOUBLE_EQ(game.Get<Health>(dealer).Amount, 100.0);
    // Holds the amount of the last heal, 2, and not the sum of both, which would be 5.
    EXPECT_DOUBLE_EQ(game.Get<LifestealApplied>(dealer).Amount, 2.0);

    // The target is dead now: its dealer still heals; 0.09 heals nothing.
    game.Get<Health>(dealer).Amount = 50.0;
    // Of these two only the first heals, 50 + 4 = 54; the other's 0.09 is too small and is
    // dropped, not added as a fraction.
    Hit(target, 5.0, 4.0);
    Hit(target, 5.0, 0.09);
    feature->Execute(game);
    EXPECT_DOUBLE_EQ(game.Get<Health>(dealer).Amount, 54.0);
}

// The player's strike that lands on an agent is heard (the strike, the agent's pain); a miss, a strike on
// a killed agent and an agent's own hit on the player (its bite sounds where it bites) are not.
TEST_F(DamageTest, APlayersStrikeThatLandsOnAnAgentSoundsTheStrikeAndThePain) {
    // The first agent in the fixture's database is the wolf; its pain sound is set here so that
    // the test can recognise it by name.
    database->Agents[0].Pain = Tolvar::Identifier::SoundEventId::Create("Agent", "Wolf", "Pain");
    SilentSpeakers silent;
    Ecs::Sounds::SoundContext sound(silent, silent);
    // Returns the names of the sound events raised since the last call and destroys their
    // entities, so each check sees only new ones. The query's result is read backwards to get the
    // strike before the pain. Destroying inside the loop is fine because it walks a separate list.
    const auto raised = [&] {
        Ecs::QueryDescription events;
        events.WithAll<Tolvar::Identifier::SoundEventId>();
        std::vector<Ecs::Entity> found;
        sound.GetWorld().GetEntities(events, found);
        std::vector<std::string> names;
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            names.push_back(sound.GetWorld().Get<Tolvar::Identifier::SoundEventId>(*it).ToString());
            sound.GetWorld().Destroy(*it);
        }
        return names;
    };
    const Ecs::Entity player = AddPlayer(100.0);
    const Ecs::Entity wolf = AddWolf(50.0);
    SetTool(EInstrumentType::Sword, 10.0, 1.0);
    SetCharacteristic(ECharacteristic::DamageMultiplier, 1.0);
    // Dealt through the factory and not with Hit(), whose dealer is not the player.
    factory->Deal(player, wolf, EInstrumentType::Sword);
    feature->Execute(game);
    EXPECT_EQ(raised(), (std::vector<std::string>{"Damage.Sword", "Agent.Wolf.Pain"}));

    Damage bite;
    bite.Power = 5.0;
    factory->Deal(wolf, player, bite, 1.0f);
    Damage miss;
    miss.Power = 0.5;
    // A power of 0.5 is a miss, so neither the strike nor the pain may sound although the player
    // deals it.
    factory->Deal(player, wolf, miss, 1.0f);
    feature->Execute(game);
    EXPECT_TRUE(raised().empty());
    // Only the flag is cleared and health is left alone, so it is the flag that silences the
    // strike.
    game.Get<Alive>(wolf).IsYes = false;
    factory->Deal(player, wolf, EInstrumentType::Sword);
    feature->Execute(game);
    EXPECT_TRUE(raised().empty()) << "a killed agent feels nothing";
}

// Four hits wait when the execute runs: 5 on the target, a miss, 5 on a destroyed entity, and 1
// with a lifesteal of 5. All four must be gone afterwards, whether they were applied or skipped.
TEST_F(DamageTest, EveryDamageEntityIsGoneAfterTheExecuteAndGoneEntitiesAreSkipped) {
    const Ecs::Entity target = AddTarget(10.0);
    Hit(target, 5.0);
    Hit(target, 0.5);
    const Ecs::Entity gone = AddTarget(10.0);
    Hit(gone, 5.0);
    game.Destroy(gone);
    // The hit holds a reference with the old version, so it must not match this entity although
    // the id is the same.
    const Ecs::Entity reused = AddTarget(10.0);  // takes the freed id with a new version
    const Ecs::Entity orphan = Hit(target, 1.0, 5.0);
    // The source of every queued hit is gone now. Their damage still lands, 10 - 5 - 1 = 4, and
    // the lifesteal has nobody to go to.
    game.Destroy(dealer);
    // Leaves room above the current health, so a heal that went to the target by mistake would
    // change the 4.0 below and not vanish in the cap.
    game.Get<Health>(target).Maximum = 20.0;
    feature->Execute(game);
    EXPECT_EQ(DamageEntities(), 0u);
    EXPECT_DOUBLE_EQ(game.Get<Health>(reused).Amount, 10.0) << "a stale target is not hit";
    EXPECT_DOUBLE_EQ(game.Get<Health>(target).Amount, 4.0);
    EXPECT_FALSE(game.IsAlive(orphan));
}

// An agent id without an entry in the database makes the execute throw. The damage entities have
// to be removed even then, or the next execute would meet the same hit and fail again.
TEST_F(DamageTest, UnknownAgentFailsWithItsMessageAndTheFrameStillClearsItsDamage) {
    const Ecs::Entity bear = AddTarget(10.0);
    game.Add(bear, AgentId::Create("Agent", "Bear"));
    Hit(bear, 5.0);
    try {
        feature->Execute(game);
        // Reached only if nothing was thrown; it ends the test at once, so the check after the
        // block is not run.
        FAIL() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Agent with id 'Agent.Bear' not found.");
    }
    EXPECT_EQ(DamageEntities(), 0u);
}

// Amounts are printed with one decimal, the time in Dead with two, and booleans with a capital
// letter. Dead shows only the first of its four values, and the second value of DamageApplied is
// the time of the last hit, hence the s.
TEST(HealthTexts, ComponentsShowTheirValues) {
    EXPECT_EQ((Health{50, 100}).ToString(), "Health[50.0/100.0]");
    EXPECT_EQ((Alive{true}).ToString(), "Alive[True]");
    EXPECT_EQ((Dead{12.5, 3.0f, 0, 0}).ToString(), "Dead[12.50]");
    EXPECT_EQ((DamageApplied{12, 3.5f}).ToString(), "DamageApplied[12.0:3.5s]");
    EXPECT_EQ((LifestealApplied{2}).ToString(), "LifestealApplied[2.0]");
    EXPECT_EQ((DamageResistance{5, 0.5}).ToString(), "DamageResistance[5.0:0.5]");
    EXPECT_EQ(Immortal{}.ToString(), "Immortal");
    EXPECT_EQ(Bang{}.ToString(), "Bang!");
}

}  // namespace
}  // namespace CombatTest
