// Strike animation speeds of agents and the player, footsteps from the pivot weight, the ground
// particles' kind, and the instrument model in hand.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "game/player/CharacterPresentation.hpp"
#include "platform/core/Errors.hpp"

namespace {

using namespace GatherTest;

// Puts one animator in a scene and registers it in the shared animator table, so that entities
// reach it through a handle. Strikes are checked by what CharacterAnimation writes into that
// animator, while steps work the other way: the test sets the pivot weight and the feature reads
// it. An entity needs the handle before either can act on it. The instrument model is tested apart
// from this, on its own objects.
class PresentationTest : public GatherFixture {
protected:
    PresentationTest() {
        // With both settings at 1 the expected speed is simply 1 / duration, before the limits
        // apply.
        constants->AnimationSpeed.Axe = 1.0f;
        constants->AnimationSpeed.Sword = 1.0f;
        Platform::GameObject& object = scenes.CreateGameObject("Model");
        animator = &object.AddComponent<Platform::Render::Animator>();
        handle =
            GameResources::Animators().Add(AnimatorSlot{Platform::Weak<Platform::Render::Animator>::From(animator)});
    }
    float Speed() { return animator->GetFloat(CharacterAnimation::ChopSpeedMultiplier); }

    Platform::Render::Animator* animator = nullptr;
    AnimatorHandle handle;
    CharacterAnimation animation{constants, sheet, database};
};

TEST_F(PresentationTest, AStrikePlaysAtTheSpeedThatFitsItsDurationWithinAFifthAndFive) {
    // A reference into the database, so each new AttackDuration below is what the next Play reads.
    Agent& boar = database->Agents.front();
    const Ecs::Entity agent = game.Create(boar.Id, handle);
    boar.AttackDuration = 0.5f;
    animation.Play(game, agent, EInstrumentType::Axe);
    EXPECT_TRUE(animator->IsTriggerSet(CharacterAnimation::Chop));
    // 1 / 0.5 = 2, which lies between the limits and is used as it is.
    EXPECT_FLOAT_EQ(Speed(), 2.0f);
    boar.AttackDuration = 0.1f;
    animation.Play(game, agent, EInstrumentType::Axe);
    // 1 / 0.1 = 10 is held down to the upper limit of 5.
    EXPECT_FLOAT_EQ(Speed(), 5.0f);

    ToolCharacteristics sword;
    sword.Set(ECharacteristic::AnimationDuration, 10.0);
    // The player's strike takes its duration from the tool table of the sheet, not from an agent's
    // data.
    sheet->Characteristics.Tools[EInstrumentType::Sword] = sword;
    game.Add(player, handle);
    animation.Play(game, player, EInstrumentType::Sword);
    // 1 / 10 = 0.1 is raised to the lower limit of 0.2.
    EXPECT_FLOAT_EQ(Speed(), 0.2f);
    EXPECT_THROW(animation.GetMultiplier(game, player, EInstrumentType::Shovel), Platform::ArgumentOutOfRangeException);
}

TEST_F(PresentationTest, AStepSoundsEachTimeTheWeightSwingsFarEnoughToTheOtherSide) {
    game.Add(player, handle);
    // Weights holds one pivot weight per frame and Steps the answer expected for the same index,
    // so both lists must be equally long.
    struct Run {
        float Threshold;
        std::vector<float> Weights;
        std::vector<bool> Steps;
    };
    // A weight steps when its distance from the centre 0.5 reaches the threshold on a side not
    // already taken. With 0.3, a weight of 0.9 is 0.4 away and steps, and its repeat does not;
    // with 0.5, only 0.0 and 1.0 reach it.
    const Run runs[] = {
        {0.3f, {0.5f, 0.9f, 0.9f, 0.1f, 0.5f, 0.9f}, {false, true, false, true, false, true}},
        // Passing the centre clears the side, so the same side steps again.
        {0.3f, {0.1f, 0.5f, 0.1f}, {true, false, true}},
        // The default threshold: only the very ends step.
        {0.5f, {0.9f, 0.1f, 1.0f, 0.0f}, {false, false, true, true}},
    };
    for (const Run& run : runs) {
        constants->PlayerMovement.StepThreshold = run.Threshold;
        // A new feature for each run, so no side is carried over from the run before.
        PlayerStepSoundFeature steps(nullptr, constants);
        for (std::size_t i = 0; i < run.Weights.size(); ++i) {
            const int before = steps.Side();
            animator->pivotWeight = run.Weights[i];
            steps.Execute(game);
            // A step shows as a change to a side other than 0. Going back to 0 only means the
            // weight passed the centre.
            const bool stepped = steps.Side() != 0 && steps.Side() != before;
            EXPECT_EQ(stepped, run.Steps[i]) << "weight " << run.Weights[i] << " (#" << i << ")";
        }
    }
    EXPECT_EQ(PlayerStepSoundFeature::GetParticleType({0, 0, 0}), EResourceParticle::WoodChips) << "no block";
}

TEST_F(PresentationTest, TheInstrumentInHandShowsOnlyItsGradeVariant) {
    Platform::GameObject& bow = scenes.CreateGameObject("Bow");
    std::vector<Platform::GameObject*> grades;
    // The order of creation matters: the grade passed to Set is the index of the child, so 2 shows
    // Bow.2.
    for (const char* name : {"Bow.0", "Bow.1", "Bow.2"})
        grades.push_back(&scenes.CreateGameObject(name, &bow.GetTransform()));
    Platform::GameObject& holder = scenes.CreateGameObject("Weapons");
    auto& weapons = holder.AddComponent<PlayerWeaponsBehaviour>();
    // The table is indexed by the instrument's enum value, and an entry is a weak reference to the
    // model's root.
    weapons.Objects[static_cast<std::size_t>(EInstrumentType::Bow)] = Platform::Weak<Platform::GameObject>::From(&bow);
    weapons.Set(EInstrumentType::Bow, 2);
    EXPECT_TRUE(bow.IsActiveSelf());
    EXPECT_FALSE(grades[0]->IsActiveSelf());
    EXPECT_FALSE(grades[1]->IsActiveSelf());
    EXPECT_TRUE(grades[2]->IsActiveSelf());
    weapons.Set(EInstrumentType::Bow, 5);
    EXPECT_FALSE(grades[2]->IsActiveSelf()) << "an index beyond the children shows none";
    // None switches off the root itself, unlike a grade out of range, which hides the variants.
    weapons.Set(EInstrumentType::None, 0);
    EXPECT_FALSE(bow.IsActiveSelf());
    EXPECT_EQ(weapons.Shown(), EInstrumentType::None);
    EXPECT_THROW(weapons.Set(static_cast<EInstrumentType>(9), 0), Platform::ArgumentOutOfRangeException);
}

}  // namespace
