/*
 * Checks the component types that mostly hold data: the animator's parameters and events, parts
 * filled from template documents, global shader keywords and the box mesh of a mesh renderer. For
 * the document tests RegisterRenderComponents must fill the registry before a template is
 * instantiated, since the type names in the document are looked up there. Errors in field values
 * come out of Instantiate as DocumentError.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/render/EngineComponents.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace Platform::Render {
namespace {

// Sits on the animator's own object and gets its events through the interface, without being
// registered with the animator.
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
    // Parameters are written by name and read back by the hash of that name, so both ways must
    // lead to the same entry.
    animator.SetTrigger("Chop");
    animator.SetFloat("ChopSpeedMultiplier", 1.5f);
    animator.SetBool("Walk", true);
    // Consuming reports the trigger and clears it in one step, which the next line confirms.
    EXPECT_TRUE(animator.ConsumeTrigger(Animator::StringToHash("Chop")));
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Chop")));
    EXPECT_FLOAT_EQ(animator.GetFloat(Animator::StringToHash("ChopSpeedMultiplier")), 1.5f);
    EXPECT_TRUE(animator.GetBool(Animator::StringToHash("Walk")));
    // A parameter that was never set reads false instead of failing.
    EXPECT_FALSE(animator.GetBool(Animator::StringToHash("IsDead")));
    animator.FireEvent("Hit");
    // A disabled receiver is skipped, so only "Hit" arrives.
    receiver.SetEnabled(false);
    animator.FireEvent("Ignored");
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"Hit"}));
}

TEST(EngineComponentsTest, DataHoldersReadFromDocumentsAndKeywordsAreGlobal) {
    SceneManager scenes;
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    // Enum values are given by name, colours as arrays, and "enabled" is accepted as a field like
    // the others.
    templates.Add("Lamp", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Light", "fields": {"shadows": "Hard", "shadowResolution": 1024}},
        {"type": "LineRenderer", "fields": {"startColor": [1, 0, 0]}},
        {"type": "NavMeshObstacle", "fields": {"enabled": false}}]}})"));
    GameObject& lamp = templates.Instantiate("Lamp", nullptr, scenes);
    EXPECT_EQ(lamp.GetComponent<Light>()->shadows, Light::Shadows::Hard);
    auto& line = *lamp.GetComponent<LineRenderer>();
    // The document gives no positions, so these two points are the line's default.
    EXPECT_EQ(line.positions.size(), 2u);
    line.SetPosition(1, {0, 1, 0});
    // SetPosition replaces existing points and does not grow the line; with two points, index 2 is
    // already out of range.
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    EXPECT_FALSE(lamp.GetComponent<NavMeshObstacle>()->IsEnabled());
    // Adding the document succeeds, since the bad enum name is only found when the component's
    // fields are read.
    templates.Add("Bad", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Light", "fields": {"shadows": "Fuzzy"}}]}})"));
    EXPECT_THROW(templates.Instantiate("Bad", nullptr, scenes), DocumentError);
    Shader::EnableKeyword("CURVATURE");
    EXPECT_TRUE(Shader::IsKeywordEnabled("CURVATURE"));
    // Keywords belong to no scene, so they are reset here to keep them from reaching other tests.
    Shader::ResetKeywords();
    EXPECT_FALSE(Shader::IsKeywordEnabled("CURVATURE"));
}

TEST(EngineComponentsTest, AMeshRendererBoxIsSixOutwardFacesOfOneAtlasTile) {
    SceneManager scenes;
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    templates.Add("Body", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "MeshRenderer", "fields": {"box": {"center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8], "tile": 17}}}]}})"));
    GameObject& body = templates.Instantiate("Body", nullptr, scenes);
    const auto mesh = body.GetComponent<MeshRenderer>()->mesh;
    ASSERT_NE(mesh, nullptr);
    // Six faces of four corners each make 24: corners are not shared between faces, because each
    // face needs its own normal. Two triangles per face give 6 * 2 * 3 = 36 indices.
    ASSERT_EQ(mesh->vertices.size(), 24u);
    ASSERT_EQ(mesh->triangles.size(), 36u);
    const Bounds bounds = mesh->GetBounds();
    EXPECT_TRUE(Approximately(bounds.center, {0, 0.9f, 0}));
    EXPECT_TRUE(Approximately(bounds.extents, {0.4f, 0.9f, 0.4f}));
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const Vector3 a = mesh->vertices[mesh->triangles[t]], b = mesh->vertices[mesh->triangles[t + 1]],
                      c = mesh->vertices[mesh->triangles[t + 2]];
        // Clockwise seen from outside in the left-handed convention: (b − a) × (c − a) points outwards.
        const Vector3 winding = Vector3::Cross(b - a, c - a);
        // The line from the box centre to the middle of the triangle points outwards for any face
        // of a box, so one check serves all six.
        const Vector3 outwards = (a + b + c) / 3.0f - bounds.center;
        EXPECT_GT(Vector3::Dot(winding, outwards), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(Vector3::Dot(mesh->normals[mesh->triangles[t]], outwards), 0.0f) << "triangle " << t / 3;
    }
    // Tile 17: column 1, row 1 from the lower left of the 16 x 16 atlas.
    for (const Vector2 uv : mesh->uv0) {
        // 17 = 1 * 16 + 1, so both u and v must stay between 1/16 and 2/16.
        EXPECT_GE(uv.x, 1.0f / 16.0f);
        EXPECT_LE(uv.x, 2.0f / 16.0f);
        EXPECT_GE(uv.y, 1.0f / 16.0f);
        EXPECT_LE(uv.y, 2.0f / 16.0f);
    }
    // A side of zero length, a tile one past the last (16 * 16 = 256 tiles, numbered from 0), and
    // an array where an object is expected.
    for (const char* bad : {R"({"size": [1, 0, 1]})", R"({"tile": 256})", R"([1, 2])"}) {
        templates.Add("Bad", Json::parse(std::string(R"({"format": "vv-template", "version": 1, "root": {"components": [
            {"type": "MeshRenderer", "fields": {"box": )") +
                                         bad + "}}]}}"));
        EXPECT_THROW(templates.Instantiate("Bad", nullptr, scenes), DocumentError) << bad;
    }
}

}  // namespace
}  // namespace Platform::Render
