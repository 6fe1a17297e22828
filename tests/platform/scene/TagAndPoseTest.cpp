/*
 * Checks how scene objects are found by tag, and that a template instance stands in its pose
 * before its behaviours run. The fixture owns the scenes, a component registry and a template
 * library built on that registry. Tests either build objects by hand and query the scenes, or add
 * a JSON document, instantiate it and inspect the result. The pose test reads what the probes
 * stored during Awake and OnEnable, because the final transform alone could not show when the pose
 * was applied.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/TemplateLibrary.hpp"

namespace Platform {
namespace {

// Records where its object stood when it woke and was enabled.
class PoseProbe : public Behaviour {
public:
    void Awake() override { atAwake = GetGameObject().GetTransform().GetPosition(); }
    void OnEnable() override { rotationAtEnable = GetGameObject().GetTransform().GetRotation(); }
    // Starts at a position the tests do not expect, so a probe whose Awake did not run fails the
    // comparison.
    Vector3 atAwake{-1, -1, -1};
    Quaternion rotationAtEnable;
};

class TagAndPoseTest : public ::testing::Test {
protected:
    TagAndPoseTest() { registry.Register<PoseProbe>("PoseProbe"); }
    static Json Template(Json root) {
        return Json{{"format", "vv-template"}, {"version", 1}, {"root", std::move(root)}};
    }
    GameObject& Make(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
        GameObject& o = scenes.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
        o.SetTag(tag);
        return o;
    }
    // Reduces the result to names in order, so one comparison checks both which objects were found
    // and the walk order.
    std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (auto* o : objects) names.push_back(o->GetName());
        return names;
    }

    SceneManager scenes;
    // Must stay above the library: members are built in declaration order, and the library is
    // constructed from this registry.
    ComponentRegistry registry;
    TemplateLibrary templates{registry};
};

TEST_F(TagAndPoseTest, FindByTagWalksActiveObjectsSceneBySceneDepthFirst) {
    GameObject& rig = Make("Rig", "Untagged");
    Make("Inner", "MainCamera", &rig);
    Make("Top", "MainCamera");
    GameObject& hidden = Make("Hidden", "Untagged");
    Make("UnderHidden", "MainCamera", &hidden);
    hidden.SetActive(false);
    Make("Off", "MainCamera").SetActive(false);
    GameObject& kept = Make("Kept", "MainCamera");
    // Kept is made before Other but is expected last, because the scene for kept objects is walked
    // after Second.
    scenes.DontDestroyOnLoad(kept);
    auto second = scenes.CreateScene("Second");
    GameObject& other = Make("Other", "MainCamera");
    scenes.MoveGameObjectToScene(other, *second);
    // A destroyed object must drop out of the search at once; no frame or update runs before the
    // queries below.
    Make("Gone", "MainCamera").Destroy();

    ASSERT_NE(scenes.FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(scenes.FindWithTag("MainCamera")->GetName(), "Inner");
    EXPECT_EQ(Names(scenes.FindGameObjectsWithTag("MainCamera")),
              (std::vector<std::string>{"Inner", "Top", "Other", "Kept"}));
    EXPECT_EQ(scenes.FindWithTag("Player"), nullptr);
    EXPECT_TRUE(scenes.FindGameObjectsWithTag("Player").empty());
    // Every object starts untagged; tags compare exactly.
    EXPECT_TRUE(scenes.CreateGameObject("Fresh").CompareTag("Untagged"));
    EXPECT_EQ(scenes.FindWithTag("maincamera"), nullptr);

    // Reactivating the parent is enough to bring UnderHidden back, in its place between Top and
    // the objects of the later scenes.
    hidden.SetActive(true);
    EXPECT_EQ(Names(scenes.FindGameObjectsWithTag("MainCamera")),
              (std::vector<std::string>{"Inner", "Top", "UnderHidden", "Other", "Kept"}));
}

TEST_F(TagAndPoseTest, DocumentsSetTagsAndEntriesOverrideTheirTemplates) {
    templates.Add("Cam", Template({{"name", "Cam"}, {"tag", "MainCamera"}}));
    // The first entry takes MainCamera from its template, while the second entry's own tag
    // replaces it with Spare. Holder names no tag, so it stays Untagged.
    templates.Add("Holder", Template({{"name", "Holder"},
                                      {"children", {{{"template", "Cam"}}, {{"template", "Cam"}, {"tag", "Spare"}}}}}));
    GameObject& holder = templates.Instantiate("Holder", nullptr, scenes);
    EXPECT_EQ(holder.GetTag(), "Untagged");
    EXPECT_EQ(holder.GetTransform().GetChild(0).GetGameObject().GetTag(), "MainCamera");
    EXPECT_EQ(holder.GetTransform().GetChild(1).GetGameObject().GetTag(), "Spare");
    // Adding this document must succeed; the numeric tag is reported when the template is
    // instantiated.
    templates.Add("Bad", Template({{"name", "Bad"}, {"tag", 5}}));
    EXPECT_THROW(templates.Instantiate("Bad", nullptr, scenes), DocumentError);
}

TEST_F(TagAndPoseTest, InstanceAtAPoseIsInPlaceBeforeItsBehavioursWake) {
    templates.Add("Arrow", Template(Json::parse(R"({
        "name": "Arrow", "transform": {"position": [5, 5, 5], "scale": [2, 2, 2]},
        "components": [{"type": "PoseProbe"}],
        "children": [{"name": "Tip", "transform": {"position": [0, 0, 1]}, "components": [{"type": "PoseProbe"}]}]
    })")));
    GameObject& parent = scenes.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    // The pose is given in world space and replaces the template's own position of 5, 5, 5, even
    // though a parent is passed.
    GameObject& arrow = templates.Instantiate("Arrow", Pose{{1, 2, 3}, yaw}, &parent.GetTransform(), scenes);

    EXPECT_EQ(arrow.GetTransform().GetParent(), &parent.GetTransform());
    auto* probe = arrow.GetComponent<PoseProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(Approximately(probe->atAwake, {1, 2, 3})) << probe->atAwake.x;
    EXPECT_TRUE(Approximately(probe->rotationAtEnable, yaw));
    // World 1, 2, 3 less the parent's 10, 0, 0 gives local -9, 2, 3. The pose carries no scale, so
    // the template's 2, 2, 2 remains.
    EXPECT_TRUE(Approximately(arrow.GetTransform().GetLocalPosition(), {-9, 2, 3}));
    EXPECT_TRUE(Approximately(arrow.GetTransform().GetLocalScale(), {2, 2, 2}));
    // The child wakes where the placed root puts it: one unit along the turned forward, times the scale.
    auto* tip = arrow.GetTransform().GetChild(0).GetGameObject().GetComponent<PoseProbe>();
    // The tip's local 0, 0, 1 is scaled to 0, 0, 2, turned to 2, 0, 0 and added to 1, 2, 3, which
    // gives 3, 2, 3.
    EXPECT_TRUE(Approximately(tip->atAwake, {3, 2, 3})) << tip->atAwake.x << " " << tip->atAwake.z;
}

}  // namespace
}  // namespace Platform
