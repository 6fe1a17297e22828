#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/EngineComponents.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace Platform::Render {
namespace {

class Receiver : public Behaviour, public IAnimationEventReceiver {
public:
    void ExecuteEvent(const std::string& name) override { events.push_back(name); }
    std::vector<std::string> events;
};

TEST(EngineComponentsTest, AnimatorKeepsParametersByHashAndDeliversEvents) {
    SceneManager scenes;
    GameObject& agent = scenes.CreateGameObject("Agent");
    auto& animator = agent.AddComponent<Animator>();
    auto& receiver = agent.AddComponent<Receiver>();
    EXPECT_EQ(Animator::StringToHash("Chop"), Animator::StringToHash("Chop"));
    EXPECT_NE(Animator::StringToHash("Chop"), Animator::StringToHash("Bow"));
    animator.SetTrigger("Chop");
    animator.SetFloat("ChopSpeedMultiplier", 1.5f);
    animator.SetBool("Walk", true);
    EXPECT_TRUE(animator.ConsumeTrigger(Animator::StringToHash("Chop")));
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Chop")));
    EXPECT_FLOAT_EQ(animator.GetFloat(Animator::StringToHash("ChopSpeedMultiplier")), 1.5f);
    EXPECT_TRUE(animator.GetBool(Animator::StringToHash("Walk")));
    EXPECT_FALSE(animator.GetBool(Animator::StringToHash("IsDead")));
    animator.FireEvent("Hit");
    receiver.SetEnabled(false);
    animator.FireEvent("Ignored");
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"Hit"}));
}

TEST(EngineComponentsTest, DataHoldersReadFromDocumentsAndKeywordsAreGlobal) {
    SceneManager scenes;
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    templates.Add("Lamp", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Light", "fields": {"shadows": "Hard", "shadowResolution": 1024}},
        {"type": "LineRenderer", "fields": {"startColor": [1, 0, 0]}},
        {"type": "NavMeshObstacle", "fields": {"enabled": false}}]}})"));
    GameObject& lamp = templates.Instantiate("Lamp", nullptr, scenes);
    EXPECT_EQ(lamp.GetComponent<Light>()->shadows, Light::Shadows::Hard);
    auto& line = *lamp.GetComponent<LineRenderer>();
    EXPECT_EQ(line.positions.size(), 2u);
    line.SetPosition(1, {0, 1, 0});
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    EXPECT_FALSE(lamp.GetComponent<NavMeshObstacle>()->IsEnabled());
    templates.Add("Bad", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Light", "fields": {"shadows": "Fuzzy"}}]}})"));
    EXPECT_THROW(templates.Instantiate("Bad", nullptr, scenes), DocumentError);
    Shader::EnableKeyword("CURVATURE");
    EXPECT_TRUE(Shader::IsKeywordEnabled("CURVATURE"));
    Shader::ResetKeywords();
    EXPECT_FALSE(Shader::IsKeywordEnabled("CURVATURE"));
}

}  // namespace
}  // namespace Platform::Render
