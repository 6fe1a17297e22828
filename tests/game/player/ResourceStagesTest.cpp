// Stage-by-stage resource animations: the spacing of block animations (shakes keep their own delay),
// particle bursts at a block's start, playing past the last stage, and resets of one or all stages.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GatherTestSupport.hpp"
#include "game/player/ResourceStageDocuments.hpp"
#include "game/player/ResourceStages.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace {

using namespace GatherTest;

// Uses plain scene objects as blocks and shrinks them from full size to nothing, so a changed
// scale tells that a block's animation has begun. Time passes only when a test runs the loop.
class StagesTest : public GatherFixture {
protected:
    Platform::Transform& Block(const char* name) { return scenes.CreateGameObject(name).GetTransform(); }
    // The animation refers to its target weakly; the scene keeps the object alive while the test
    // runs.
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
        // The elapsed time is kept between calls, so the argument is a point in time and not a
        // span: asking for 0.3 after 0.1 runs about 0.2 s more.
        while (elapsed < seconds) {
            loop.RunFrame();
            elapsed += 1.0f / 60.0f;
        }
    }
    // The small margin keeps rounding from counting as movement.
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
    // Type 0 shows up in the position, which is what the check reads; the tree document further
    // down uses type 1, which turns its target.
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

// The quiet block starts at 0 s and the loud one at 0.5 s. No burst at 0.3 s shows that the quiet
// block emits nothing and that the loud one waits for its own start; one burst is there by 0.7 s.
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
    // The first block keeps its default particle, which must emit nothing although a particle
    // context is given.
    loud->_particle = EResourceParticle::Stone;
    stage.BlockAnimations = {quiet, loud};
    stage.Plan(&context);
    RunUntil(0.3f);
    EXPECT_TRUE(stone.GetBursts().empty());
    RunUntil(0.7f);
    ASSERT_EQ(stone.GetBursts().size(), 1u);
    // The count may be anything from 4 to 9, so the check is a range.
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
    // There are two stages, so the third call finds none left and the next index stays at 2.
    for (int i = 0; i < 3; ++i) behaviour.Play(nullptr);
    EXPECT_EQ(behaviour.Next(), 2);
    // Both shrinks last 1 s, so they have ended before the resets and cannot overwrite the
    // restored scales.
    RunUntil(2.0f);
    EXPECT_TRUE(Moved(a));
    EXPECT_TRUE(Moved(b));
    // An index restores that stage's blocks alone, so A stays shrunk; -1 below stands for all
    // stages.
    behaviour._stage.Reset(1);
    EXPECT_TRUE(Moved(a));
    EXPECT_FALSE(Moved(b));
    behaviour._stage.Reset(-1);
    EXPECT_FALSE(Moved(a));
    EXPECT_EQ(behaviour.Next(), 2) << "a reset does not rewind the stages";
}

// The shipped trees author their stages and leaves in their documents: a tree plays the next stage
// each time, a rewound one starts over with its parts back, and leaves grow in whenever they come.
TEST_F(StagesTest, ATreeAndItsLeavesReadFromADocumentPlayAndATreeRewinds) {
    // The registry must know the stage components before a template is instantiated, because
    // documents name component types by text.
    Platform::ComponentRegistry registry;
    RegisterResourceStageComponents(registry);
    Platform::TemplateLibrary library(registry);
    // Animations name their targets by the ids of the children, so the first stage shrinks the
    // crown and the second shakes the trunk.
    library.Add("Tree", nlohmann::json::parse(R"({"format": "vv-template", "version": 1, "root": {
        "name": "Tree", "components": [{"type": "TreeBehaviour", "fields": {"stages": [
          {"delayBetweenAnimations": 0.1, "blockAnimations": [
            {"type": "Scale", "targets": ["crown"], "from": [1, 1, 1], "to": [0, 0, 0], "duration": 0.5}]},
          {"blockAnimations": [{"type": "Shake", "targets": ["trunk"], "shakeType": 1, "strength": [30, 0, 30],
                                "duration": 5, "particle": "WoodChips"}]}]}}],
        "children": [
          {"id": "crown", "name": "Crown", "components": [{"type": "LeafBehaviour", "fields": {"scale":
            {"from": [0.5, 0.5, 0.5], "to": [1, 1, 1], "duration": 0.25}}}]},
          {"id": "trunk", "name": "Trunk"}]}})"));
    Platform::GameObject& object = library.Instantiate("Tree", nullptr, scenes);
    auto* tree = object.GetComponent<TreeBehaviour>();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->_stage.Length(), 2);
    // Children come in the order the document lists them: crown first, then trunk.
    Platform::Transform& crown = object.GetTransform().GetChild(0);
    Platform::Transform& trunk = object.GetTransform().GetChild(1);
    // The leaves grow from half to full size in 0.25 s. Waiting until that is over leaves the
    // later shrink as the only animation on the crown's scale.
    RunUntil(0.5f);
    EXPECT_FLOAT_EQ(crown.GetLocalScale().x, 1.0f) << "the leaves grew in";

    tree->Play(nullptr);
    tree->Play(nullptr);
    // About 0.7 s after both plays, the 0.5 s shrink is finished while the 5 s shake still runs,
    // so the trunk is caught turned.
    RunUntil(1.2f);
    EXPECT_TRUE(Moved(crown));
    EXPECT_NE(trunk.GetLocalRotation(), Platform::Quaternion::Identity());
    // Unlike a reset, this also sets the next stage back to 0. The shake is still under way here,
    // and the trunk must be straight again at once, without another frame.
    tree->Rewind();
    EXPECT_EQ(tree->Next(), 0);
    EXPECT_FALSE(Moved(crown));
    EXPECT_EQ(trunk.GetLocalRotation(), Platform::Quaternion::Identity());

    // Adding the document is accepted; the unknown block type "Bend" is refused when the template
    // is instantiated.
    library.Add("Bad", nlohmann::json::parse(R"({"format": "vv-template", "version": 1, "root": {
        "components": [{"type": "TreeBehaviour", "fields": {"stages": [{"blockAnimations": [{"type": "Bend"}]}]}}]}})"));
    EXPECT_ANY_THROW(library.Instantiate("Bad", nullptr, scenes));
}

}  // namespace
