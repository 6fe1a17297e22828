/*
 * Checks the field readers that turn object ids in a document into weak references to a component,
 * a list of components, an object or a transform. Each case supplies the JSON fields, the reader
 * to use and whether the field is needed. The test builds a small tree around them and reduces the
 * result to one string, either the names of the resolved objects or the error text. That string is
 * compared with the expected one, so successes and failures share a single path.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/ReferenceFields.hpp"

namespace Platform {
namespace {

using Fields::Need;

// Carries no data; an object either has it or not, which is what separates a component reference
// that resolves from one that fails with "no such component".
class Mark : public Behaviour {
public:
    std::string TypeName() const override { return "Mark"; }
};

// One field of each reader kind; the case decides which one is read.
class Holder : public Behaviour {
public:
    std::string TypeName() const override { return "Holder"; }
    Weak<Mark> mark;
    std::vector<Weak<Mark>> marks;
    Weak<GameObject> object;
    Weak<Transform> transform;
};

// Selects both the reader that Read calls and the member that Resolved looks at, so the two
// switches must stay in step.
enum class Kind { Reference, References, Object, Transform };

// The fields object becomes the holder's "fields" in the document, and need says whether leaving
// the value out is an error.
struct Case {
    const char* name;
    Kind kind;
    Need need;
    Json fields;
    // The names of the resolved objects, comma separated; or the document's error.
    std::string expected;
};

// An unset reference gives an empty string, which is what the optional cases expect.
std::string NameOf(const Component* c) { return c == nullptr ? "" : c->GetGameObject().GetName(); }

// Turns the member chosen by kind into text. The list case leaves the switch and is joined below
// it.
std::string Resolved(const Holder& h, Kind kind) {
    switch (kind) {
        case Kind::Reference:
            return NameOf(h.mark.Get());
        case Kind::Object:
            return h.object ? h.object.Get()->GetName() : "";
        case Kind::Transform:
            return NameOf(h.transform.Get());
        case Kind::References:
            break;
    }
    std::string names;
    // The comma is added only once names has text, so the targets b, a, b grow as "B", "B,A",
    // "B,A,B". Order and duplicates both stay visible.
    for (const auto& m : h.marks) names += (names.empty() ? "" : ",") + NameOf(m.Get());
    return names;
}

// Every kind reads the same key, "value", so the expected messages differ only in the reason
// given.
void Read(Holder& h, const Case& c, const Json& f, DocumentContext& ctx) {
    switch (c.kind) {
        case Kind::Reference:
            return Fields::ReadReference(f, "value", h.mark, ctx, c.need);
        case Kind::References:
            return Fields::ReadReferences(f, "value", h.marks, ctx, c.need);
        case Kind::Object:
            return Fields::ReadObject(f, "value", h.object, ctx, c.need);
        case Kind::Transform:
            return Fields::ReadTransform(f, "value", h.transform, ctx, c.need);
    }
}

class ReferenceFieldsTest : public ::testing::TestWithParam<Case> {
protected:
    SceneManager scenes;
    ComponentRegistry registry;
};

// Two marked objects, one bare, and the holder reading the case's fields.
Json View(const Json& fields) {
    // Only a marked object gets the Mark component. "bare" can therefore be found by id and still
    // fail as a component reference, while it works as an object or transform.
    auto object = [](const char* id, const char* name, bool marked) {
        Json o = {{"id", id}, {"name", name}};
        if (marked) o["components"] = {{{"type", "Mark"}}};
        return o;
    };
    // The holder sits on the root and its targets are children listed after it, so its references
    // point forward in the document.
    return {{"name", "Root"},
            {"components", {{{"type", "Holder"}, {"fields", fields}}}},
            {"children", {object("a", "A", true), object("b", "B", true), object("bare", "Bare", false)}}};
}

TEST_P(ReferenceFieldsTest, ResolvesOrFailsWithOneMessage) {
    const Case& c = GetParam();
    registry.Register<Mark>("Mark");
    // The reader captures the current case, which is why registration happens in the test body
    // rather than in the fixture.
    registry.Register<Holder>("Holder", [&c](Holder& h, const Json& f, DocumentContext& ctx) { Read(h, c, f, ctx); });
    std::string outcome;
    try {
        // References are resolved by the time Build returns, so the holder can be read at once.
        // The name "View" is also the prefix of the expected error texts.
        GameObject& root = DocumentReader(scenes, registry).Build(View(c.fields), "View", nullptr);
        outcome = Resolved(*root.GetComponent<Holder>(), c.kind);
    } catch (const DocumentError& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, c.expected);
}

// Has no "value" key at all, unlike an authored empty string or null.
const Json None = Json::object();
// Wraps one value under the key. A braced argument such as {"a", 3} first becomes a JSON array, so
// it arrives as a list of two entries.
Json Value(Json v) { return {{"value", std::move(v)}}; }

// For a required single reference, a missing key, an empty string and null all give "is needed".
// Optional excuses absence, not mistakes: a wrong type or an unknown id still fails. An empty list
// satisfies a required list, but an empty string inside a list is a bad entry. Entries are counted
// from 0, so the fault in {"a", 3} is reported as entry 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceFieldsTest,
    ::testing::Values(
        Case{"Present", Kind::Reference, Need::Required, Value("a"), "A"},
        Case{"MissingRequired", Kind::Reference, Need::Required, None, "View: field 'value' is needed"},
        Case{"EmptyRequired", Kind::Reference, Need::Required, Value(""), "View: field 'value' is needed"},
        Case{"NullRequired", Kind::Reference, Need::Required, Value(nullptr), "View: field 'value' is needed"},
        Case{"MissingOptional", Kind::Reference, Need::Optional, None, ""},
        Case{"EmptyOptional", Kind::Reference, Need::Optional, Value(""), ""},
        Case{"WrongType", Kind::Reference, Need::Optional, Value(3), "View: field 'value' is not an object id"},
        Case{"Dangling", Kind::Reference, Need::Optional, Value("nobody"),
             "View: field 'value': no object with id 'nobody'"},
        Case{"NoComponent", Kind::Reference, Need::Optional, Value("bare"),
             "View: field 'value': object 'bare' has no such component"},
        Case{"ListInOrder", Kind::References, Need::Required, Value({"b", "a", "b"}), "B,A,B"},
        Case{"ListEmpty", Kind::References, Need::Required, Value(Json::array()), ""},
        Case{"ListMissingRequired", Kind::References, Need::Required, None, "View: field 'value' is needed"},
        Case{"ListMissingOptional", Kind::References, Need::Optional, None, ""},
        Case{"ListNotAList", Kind::References, Need::Optional, Value("a"),
             "View: field 'value' is not a list of object ids"},
        Case{"ListBadEntry", Kind::References, Need::Optional, Value({"a", 3}),
             "View: field 'value': entry 1 is not an object id"},
        Case{"ListEmptyEntry", Kind::References, Need::Optional, Value({"a", ""}),
             "View: field 'value': entry 1 is not an object id"},
        Case{"ListDangling", Kind::References, Need::Optional, Value({"a", "nobody"}),
             "View: field 'value': no object with id 'nobody'"},
        Case{"ListNoComponent", Kind::References, Need::Optional, Value({"a", "bare"}),
             "View: field 'value': object 'bare' has no such component"},
        Case{"Object", Kind::Object, Need::Required, Value("bare"), "Bare"},
        Case{"ObjectMissingRequired", Kind::Object, Need::Required, None, "View: field 'value' is needed"},
        Case{"ObjectMissingOptional", Kind::Object, Need::Optional, None, ""},
        Case{"ObjectDangling", Kind::Object, Need::Optional, Value("nobody"),
             "View: field 'value': no object with id 'nobody'"},
        Case{"Transform", Kind::Transform, Need::Required, Value("bare"), "Bare"},
        Case{"TransformMissingRequired", Kind::Transform, Need::Required, None, "View: field 'value' is needed"},
        Case{"TransformMissingOptional", Kind::Transform, Need::Optional, None, ""},
        Case{"TransformWrongType", Kind::Transform, Need::Optional, Value(true),
             "View: field 'value' is not an object id"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
