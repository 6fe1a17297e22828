/*
 * Loads JSON scene and template documents through a registry holding one small behaviour, then
 * checks the objects that come out. The fixture registers that behaviour with a field reader, so
 * authored values travel from JSON through the reader into a component before its Awake runs.
 * References between objects are resolved in a deferred step, once the ids in the document can be
 * looked up. The failure cases feed in one fault at a time and require a DocumentError; where a
 * scene or a nested template is being built, they also require that no root object stays behind.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/TemplateLibrary.hpp"

namespace Platform {
namespace {

// A behaviour with authored fields that records what Awake saw.
class Counter : public Behaviour {
public:
    std::string TypeName() const override { return "Counter"; }
    void Awake() override { valueAtAwake = value; }
    int value = 0;
    // Starts at -1, a value no case authors, so -1 later proves that Awake has not run.
    int valueAtAwake = -1;
    Weak<GameObject> target;
};

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        registry.Register<Counter>("Counter", [](Counter& c, const Json& f, DocumentContext& ctx) {
            // A missing "value" reads as 0, while a value of the wrong type fails the document, as
            // the BadField case shows.
            c.value = Fields::GetInt(f, "value", 0, ctx);
            if (f.contains("target"))
                ctx.Defer([&c, id = f["target"].get<std::string>(), &ctx] {
                    c.target = Weak<GameObject>::From(&ctx.RequireById(id));
                });
        });
    }
    // Wraps a root object in the header that Add checks, so the tests only spell out the part that
    // differs.
    static Json Template(Json root) {
        return Json{{"format", "vv-template"}, {"version", 1}, {"root", std::move(root)}};
    }

    SceneManager scenes;
    ComponentRegistry registry;
    // Built from the registry, so it must stay declared after it.
    TemplateLibrary templates{registry};
};

// The root authors value 7 and the leaf refers to its own id, "leaf". Both copies carry that same
// id, so a lookup that reached across instances would show up as a target in the wrong tree.
TEST_F(DocumentTest, TemplateInstantiatedTwiceGivesIndependentObjects) {
    templates.Add("Tree", Template({{"name", "Tree"},
                                    {"transform", {{"position", {1, 2, 3}}}},
                                    {"components", {{{"type", "Counter"}, {"fields", {{"value", 7}}}}}},
                                    {"children",
                                     {{{"name", "Leaf"},
                                       {"id", "leaf"},
                                       {"components", {{{"type", "Counter"}, {"fields", {{"target", "leaf"}}}}}}}}}}));
    GameObject& a = templates.Instantiate("Tree", nullptr, scenes);
    GameObject& b = templates.Instantiate("Tree", nullptr, scenes);
    ASSERT_NE(&a, &b);
    Counter* ca = a.GetComponent<Counter>();
    Counter* cb = b.GetComponent<Counter>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(ca->valueAtAwake, 7);
    // Changing the first copy must not reach the second, which still reads the authored 7.
    ca->value = 99;
    EXPECT_EQ(cb->value, 7);
    EXPECT_FLOAT_EQ(b.GetTransform().GetPosition().y, 2.0f);
    // Each instance's reference points into its own tree.
    Transform* leafA = a.GetTransform().FindChild("Leaf");
    Transform* leafB = b.GetTransform().FindChild("Leaf");
    ASSERT_TRUE(leafA && leafB);
    EXPECT_EQ(leafA->GetGameObject().GetComponent<Counter>()->target.Get(), &leafA->GetGameObject());
    EXPECT_EQ(leafB->GetGameObject().GetComponent<Counter>()->target.Get(), &leafB->GetGameObject());
    a.Destroy();
    EXPECT_EQ(b.GetComponent<Counter>()->value, 7);
}

TEST_F(DocumentTest, InstantiatesUnderAParentKeepingTheAuthoredLocalPose) {
    templates.Add("Box", Template({{"name", "Box"}, {"transform", {{"position", {0, 1, 0}}}}}));
    GameObject& parent = scenes.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    // The parent sits at (10, 0, 0) and the box is authored at (0, 1, 0), so its world position
    // becomes (10, 1, 0).
    GameObject& box = templates.Instantiate("Box", &parent.GetTransform(), scenes);
    EXPECT_EQ(box.GetTransform().GetParent(), &parent.GetTransform());
    EXPECT_FLOAT_EQ(box.GetTransform().GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(box.GetTransform().GetPosition().y, 1.0f);
}

TEST_F(DocumentTest, SceneDocumentAddsRootsInOrderWithNestedTemplates) {
    templates.Add("Lamp",
                  Template({{"name", "Lamp"}, {"components", {{{"type", "Counter"}, {"fields", {{"value", 3}}}}}}}));
    Json scene = {{"format", "vv-scene"},
                  {"version", 1},
                  {"objects",
                   {{{"name", "Root"}, {"children", {{{"template", "Lamp"}, {"name", "Lamp1"}}}}},
                    {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "Counter"}}}}}}}};
    auto target = scenes.CreateScene("Start");
    DocumentReader(scenes, registry, &templates).LoadScene(scene, "Start", *target);
    auto roots = target->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Root");
    Transform* lamp = roots[0]->GetTransform().FindChild("Lamp1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetGameObject().GetComponent<Counter>()->valueAtAwake, 3);
    EXPECT_FALSE(roots[1]->IsActiveSelf());
    // The component exists, but its object is inactive, so Awake has not run and the marker still
    // holds -1.
    EXPECT_EQ(roots[1]->GetComponent<Counter>()->valueAtAwake, -1);
}

// One broken object: name becomes the test's suffix, root is placed in a scene, and message needs
// to be only a part of the error text.
struct BadDocument {
    const char* name;
    Json root;
    const char* message;
};

class BadDocumentTest : public DocumentTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocumentTest, FailsClearlyAndLeavesNothingBehind) {
    // A valid object comes before the broken one, so the root counts below also prove that objects
    // which loaded well are removed again.
    Json scene = {{"format", "vv-scene"}, {"version", 1}, {"objects", {{{"name", "Good"}}, GetParam().root}}};
    auto target = scenes.CreateScene("Broken");
    try {
        DocumentReader(scenes, registry, &templates).LoadScene(scene, "Broken", *target);
        FAIL() << "no error";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(target->GetRootCount(), 0);
    // The active scene is checked as well, since objects could have been left there instead of in
    // the target.
    EXPECT_EQ(scenes.GetActiveScene()->GetRootCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocumentTest,
    ::testing::Values(
        BadDocument{
            "UnknownType", {{"name", "X"}, {"components", {{{"type", "Nope"}}}}}, "unknown component type 'Nope'"},
        BadDocument{"BadField",
                    {{"name", "X"}, {"components", {{{"type", "Counter"}, {"fields", {{"value", "7"}}}}}}},
                    "field 'value' is not an integer"},
        BadDocument{"BadReference",
                    {{"name", "X"}, {"components", {{{"type", "Counter"}, {"fields", {{"target", "nobody"}}}}}}},
                    "no object with id 'nobody'"},
        BadDocument{"BadVector", {{"name", "X"}, {"transform", {{"position", {1, 2}}}}}, "field 'position'"},
        BadDocument{"UnknownTemplate", {{"template", "Ghost"}}, "unknown template 'Ghost'"},
        BadDocument{"ChildNotObject", {{"name", "X"}, {"children", {1}}}, "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Add refuses a wrong format, a wrong version and a document that is not an object. An unknown
// name is reported only by Instantiate.
TEST_F(DocumentTest, RejectsWrongHeaders) {
    EXPECT_THROW(templates.Add("T", Json{{"format", "vv-scene"}, {"version", 1}, {"root", Json::object()}}),
                 DocumentError);
    EXPECT_THROW(templates.Add("T", Json{{"format", "vv-template"}, {"version", 2}, {"root", Json::object()}}),
                 DocumentError);
    EXPECT_THROW(templates.Add("T", Json::array()), DocumentError);
    EXPECT_THROW(templates.Instantiate("Missing", nullptr, scenes), DocumentError);
}

// Adding the template succeeds, because the nesting is followed only when it is instantiated. The
// error must end the recursion and take the partly built objects with it.
TEST_F(DocumentTest, SelfNestingTemplateIsStopped) {
    templates.Add("Loop", Template({{"name", "Loop"}, {"children", {{{"template", "Loop"}}}}}));
    EXPECT_THROW(templates.Instantiate("Loop", nullptr, scenes), DocumentError);
    EXPECT_EQ(scenes.GetActiveScene()->GetRootCount(), 0);
}

}  // namespace
}  // namespace Platform
