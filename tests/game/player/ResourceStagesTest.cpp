// Stage-by-stage resource animations: the spacing of block animations (shakes keep their own delay),
// particle bursts at a block's start, playing past the last stage, and resets of one or all stages.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "game/player/ResourceStages.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace {

using namespace GatherTest;

class StagesTest : public GatherFixture {
protected:
    Platform::Transform& Block(const char* name) { return scenes.CreateGameObject(name).GetTransform(); }
    std::shared_ptr<ScaleStageBlockAnimation> Scale(Platform::Transform& target, float delay = 0.0f) {
        auto block = std::make_shared<ScaleStageBlockAnimation>();
        block->_target.push_back(Platform::Weak<Platform::Transform>::From(&target));
        block->_vector.StartValue = {1, 1, 1};
        block->_vector.EndValue = {0, 0, 0};
        block->_vector.Duration = 1.0f;
        block->_vector.StartDelay = delay;
        return block;
    }
    // Runs the loop until `seconds` have passed since the start of the test's first frame.
    void RunUntil(float seconds) {
        while (elapsed < seconds) {
            loop.RunFrame();
            elapsed += 1.0f / 60.0f;
        }
    }
    static bool Moved(const Platform::Transform& t) { return t.GetLocalScale().x < 0.999f; }

    float elapsed = 0.0f;
};

TEST_F(StagesTest, BlocksStartOneSpacingApartWhileAShakeKeepsItsOwnDelay) {
    Platform::Transform& a = Block("A");
    Platform::Transform& b = Block("B");
    Platform::Transform& c = Block("C");
    Platform::Transform& shaken = Block("Shaken");
    StageAnimation stage;
    stage._delayBetweenAnimations = 0.2f;
    auto shake = std::make_shared<ShakeStageBlockAnimation>();
    shake->_target.push_back(Platform::Weak<Platform::Transform>::From(&shaken));
    shake->_shakeType = 0;
    shake->_settings.Strength = {1, 1, 1};
    shake->_settings.Duration = 2.0f;
    stage.BlockAnimations = {Scale(a), Scale(b), Scale(c), shake};
    stage.Plan(nullptr);
    RunUntil(0.1f);
    EXPECT_TRUE(Moved(a));
    EXPECT_FALSE(Moved(b));
    EXPECT_GT(shaken.GetLocalPosition().SqrMagnitude(), 0.0f) << "the fourth block's shake starts at once";
    RunUntil(0.3f);
    EXPECT_TRUE(Moved(b));
    EXPECT_FALSE(Moved(c));
    RunUntil(0.5f);
    EXPECT_TRUE(Moved(c));
    RunUntil(2.0f);
    EXPECT_NEAR(a.GetLocalScale().x, 0.0f, 1e-4f);
}

TEST_F(StagesTest, ABlocksParticlesBurstAtItsStartAndNoneEmitsNothing) {
    Platform::GameObject& host = scenes.CreateGameObject("Particles");
    auto& stone = host.AddComponent<Platform::Render::ParticleSystem>();
    auto& context = host.AddComponent<ParticlesContext>();
    context._stone = Platform::Weak<Platform::Render::ParticleSystem>::From(&stone);
    Platform::Transform& a = Block("A");
    Platform::Transform& b = Block("B");
    StageAnimation stage;
    stage._delayBetweenAnimations = 0.5f;
    auto quiet = Scale(a);
    auto loud = Scale(b);
    loud->_particle = EResourceParticle::Stone;
    stage.BlockAnimations = {quiet, loud};
    stage.Plan(&context);
    RunUntil(0.3f);
    EXPECT_TRUE(stone.GetBursts().empty());
    RunUntil(0.7f);
    ASSERT_EQ(stone.GetBursts().size(), 1u);
    EXPECT_GE(stone.GetBursts()[0].count, 4);
    EXPECT_LE(stone.GetBursts()[0].count, 9);
}

TEST_F(StagesTest, PlayingPastTheLastStageDoesNothingAndResetsRestoreOneOrAll) {
    Platform::Transform& a = Block("A");
    Platform::Transform& b = Block("B");
    Platform::GameObject& tree = scenes.CreateGameObject("Tree");
    auto& behaviour = tree.AddComponent<TreeBehaviour>();
    behaviour._stage._animations.resize(2);
    behaviour._stage._animations[0].BlockAnimations = {Scale(a)};
    behaviour._stage._animations[1].BlockAnimations = {Scale(b)};
    for (int i = 0; i < 3; ++i) behaviour.Play(nullptr);
    EXPECT_EQ(behaviour.Next(), 2);
    RunUntil(2.0f);
    EXPECT_TRUE(Moved(a));
    EXPECT_TRUE(Moved(b));
    behaviour._stage.Reset(1);
    EXPECT_TRUE(Moved(a));
    EXPECT_FALSE(Moved(b));
    behaviour._stage.Reset(-1);
    EXPECT_FALSE(Moved(a));
    EXPECT_EQ(behaviour.Next(), 2) << "a reset does not rewind the stages";
}

}  // namespace
