// Every node type the game registers writes each of its fields and reads it back unchanged, and
// refuses a field of the wrong kind naming it.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/GraphDocument.hpp"
#include "main/GraphCheck.hpp"

namespace {

using namespace Ecs::Fsm;
using Json = nlohmann::json;
using ::testing::HasSubstr;

struct Words final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> Parts{"None", "Wood", "Stone"};
    const std::vector<std::string>& IdParts() const override { return Parts; }
};

// Moves every field a node names away from where it stood, to a value its reading accepts, and
// notes the names. Texts that name something take a known name from the table.
class Filling final : public FieldVisitor {
public:
    Filling(const NodeTypeRegistry& registry, const std::string& item, const std::string& label)
        : _registry(registry), _item(item), _label(label) {}

    std::vector<std::string> Named;

    bool Reading() const override { return true; }
    [[noreturn]] void Fail(const std::string& what) const override { throw GraphDocumentException(what); }

    // A fresh object of the named type with its fields filled.
    template <class T>
    std::shared_ptr<T> Filled(const std::string& type) const {
        NodeKind kind{};
        auto made = _registry.Create(type, kind);
        Filling inner(_registry, _item, _label);
        made->VisitFields(inner);
        return std::dynamic_pointer_cast<T>(made);
    }

protected:
    void OnBool(const char* n, bool& v, bool) override { Note(n), v = !v; }
    void OnNumber(const char* n, double& v, double) override { Note(n), v += 1.25; }
    void OnFloat(const char* n, float& v, float) override { Note(n), v += 1.5f; }
    void OnInt(const char* n, int& v, int) override { Note(n), v += 3; }
    void OnText(const char* n, std::string& v, const std::string&) override { Note(n), v = TextFor(n); }
    void OnVector3(const char* n, Platform::Vector3& v, Platform::Vector3) override {
        Note(n), v = {v.x + 1.0f, v.y - 2.0f, v.z + 0.5f};
    }
    void OnChoice(const char* n, std::initializer_list<const char*> names, int& v, int) override {
        Note(n), v = (v + 1) % static_cast<int>(names.size());
    }
    void OnReference(const char* n, BlackboardReference& v, ReferenceType) override {
        Note(n), v = {EBlackboardReferenceType::Global, std::string("Filled.") + n};
    }
    void OnReferences(const char* n, std::vector<BlackboardReference>& v, ReferenceType) override {
        Note(n), v = {{EBlackboardReferenceType::Local, "First"}, {EBlackboardReferenceType::Scene, "Second"}};
    }
    void OnConditions(const char* n, ConditionList& v) override {
        Note(n);
        auto condition = Filled<AFsmTransitionCondition>("TestCondition");
        condition->SetInvert(true);
        v = {condition};
    }
    void OnActions(const char* n, ActionList& v) override { Note(n), v = {Filled<IFsmAction>("LogFsmAction")}; }

private:
    void Note(const char* name) { Named.emplace_back(name); }
    std::string TextFor(const std::string& name) const {
        if (name == "parameter") return "Defense";
        if (name == "characteristic") return "Speed";
        if (name == "type") return "Sword";
        if (name == "buttons") return "Quests|Level";
        if (name == "label") return _label;
        if (name.starts_with("priceId")) return _item;
        return "Filled." + name;
    }

    const NodeTypeRegistry& _registry;
    std::string _item, _label;
};

// A graph that holds the object where its kind belongs: a node, an action on entering a node, a
// condition on the start's connection, or a variable's value.
ScriptableGraph Holding(NodeKind kind, const std::shared_ptr<IAuthored>& object) {
    ScriptableGraph graph;
    graph.Name = "RoundTrip";
    auto start = std::make_shared<StartNode>();
    auto conditions = std::make_shared<ConditionList>();
    auto actions = std::make_shared<FsmActionsNode>();
    std::shared_ptr<INode> second = actions;
    if (kind == NodeKind::Node) second = std::dynamic_pointer_cast<INode>(object);
    if (kind == NodeKind::Action) actions->OnEnter.push_back(std::dynamic_pointer_cast<IFsmAction>(object));
    if (kind == NodeKind::Condition) conditions->push_back(std::dynamic_pointer_cast<AFsmTransitionCondition>(object));
    if (kind == NodeKind::Value)
        graph.Variables.push_back({"Filled", std::dynamic_pointer_cast<ABlackboardVariableValue<>>(object)});
    Connection loop;
    loop.From = {1, 1};
    loop.To = {1, 1};
    loop.Conditions = conditions;
    graph.Nodes.push_back({1, "Start", {loop}, start});
    graph.Nodes.push_back({2, "Held", {}, second});
    return graph;
}

// The object's own entry in a written graph, and where a message about it says it is.
Json& EntryOf(NodeKind kind, Json& doc) {
    switch (kind) {
        case NodeKind::Node:
            return doc["nodes"][1];
        case NodeKind::Action:
            return doc["nodes"][1]["fields"]["onEnter"][0];
        case NodeKind::Condition:
            return doc["nodes"][0]["outputs"][0]["conditions"][0];
        case NodeKind::Value:
            break;
    }
    return doc["variables"][0];
}
const char* PlaceOf(NodeKind kind) {
    if (kind == NodeKind::Condition) return "node 1 'Start', output 1";
    return kind == NodeKind::Value ? "variable 'Filled'" : "node 2 'Held'";
}

// What reading says when one field holds something no field may hold.
std::string RefusalOf(Json doc, NodeKind kind, const std::string& field, const NodeTypeRegistry& registry) {
    EntryOf(kind, doc)["fields"][field] = Json::object({{"wrong", 1}});
    try {
        GraphDocument::Parse(doc.dump(), "RoundTrip", registry);
    } catch (const GraphDocumentException& e) {
        return e.what();
    }
    return "read";
}

TEST(NodeFields, EveryRegisteredTypeReadsBackEveryFieldItWrites) {
    NodeTypeRegistry registry = NodeTypeRegistry::WithBuiltIns();
    Tolvar::Composition::RegisterGameNodes(registry);
    Words words;
    Tolvar::Identifier::ItemIdFactory items{words};
    Tolvar::Identifier::LocalizationIdFactory localization;
    // The text words are the process's own: left as they were found.
    struct ClearWords {
        ~ClearWords() { Tolvar::Localization::LocalizationIds::ClearList(); }
    } clearWords;
    const std::string item = Tolvar::Identifier::ItemId::Create("Wood").ToString();
    const std::string label = Tolvar::Identifier::LocalizationId::Create("Quests", "Button").ToString();

    const std::vector<std::string> names = registry.Names();
    ASSERT_GT(names.size(), 100u);
    int withFields = 0;
    for (const std::string& type : names) {
        SCOPED_TRACE(type);
        NodeKind kind{};
        const auto fresh = registry.Create(type, kind);
        const auto filled = registry.Create(type, kind);
        Filling filling(registry, item, label);
        filled->VisitFields(filling);

        std::string written;
        ASSERT_NO_THROW(written = GraphDocument::Write(Holding(kind, filled), registry));
        std::shared_ptr<ScriptableGraph> read;
        ASSERT_NO_THROW(read = GraphDocument::Parse(written, "RoundTrip", registry)) << written;
        EXPECT_EQ(GraphDocument::Write(*read, registry), written);

        // Not by chance: each field named is written, and away from what a fresh object writes.
        Json freshDoc = Json::parse(GraphDocument::Write(Holding(kind, fresh), registry));
        Json filledDoc = Json::parse(written);
        const Json before = EntryOf(kind, freshDoc).value("fields", Json::object());
        const Json& after = EntryOf(kind, filledDoc);
        EXPECT_EQ(after["type"], type);
        const Json fields = after.value("fields", Json::object());
        EXPECT_EQ(fields.size(), filling.Named.size()) << after;
        for (const std::string& name : filling.Named) {
            EXPECT_TRUE(fields.contains(name)) << name;
            EXPECT_NE(fields.value(name, Json()), before.value(name, Json())) << name;
            // A field of the wrong kind is refused naming the graph, the place and the field.
            const std::string refusal = RefusalOf(filledDoc, kind, name, registry);
            EXPECT_THAT(refusal, HasSubstr(std::string("Graph 'RoundTrip', ") + PlaceOf(kind)));
            EXPECT_THAT(refusal, HasSubstr("'" + name + "'"));
        }
        withFields += filling.Named.empty() ? 0 : 1;
    }
    EXPECT_GT(withFields, 90);
}

}  // namespace
