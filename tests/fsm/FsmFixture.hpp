// A state-machine runtime over a hand-driven clock, graphs from document text, and probe nodes that
// write what they see into a journal.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/ITime.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/GraphDocument.hpp"

namespace FsmTest {

using namespace Ecs::Fsm;
using Ecs::Entity;
using Ecs::EntityReference;

// Time stands still unless Tick adds DeltaValue to Now or a test sets Now itself, so timers give
// the same result in every run. The two realtime clocks are one and the same here.
struct FakeTime final : Tolvar::ITime {
    float DeltaValue = 1.0f / 60.0f;
    float Now = 0.0f;
    float Delta() const override { return DeltaValue; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

struct WordList final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> Words{"None", "Wood", "Delivered", "Stone"};
    const std::vector<std::string>& IdParts() const override { return Words; }
};

// One list for the whole process, shared through the function's static by the files that include
// this header. It outlives a single test, which is why the fixture empties it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes its label.
class RecordAction : public IFsmAction {
public:
    void Execute(Entity) override { Journal().push_back(_label); }
    // VisitFields ties the document's "fields" entries to members by key: Rec("enter A") writes a
    // "label" entry, and this call brings it into _label.
    void VisitFields(FieldVisitor& f) override { f.Text("label", _label); }

private:
    std::string _label;
};

class TriggerAction : public IFsmAction {
public:
    void Execute(Entity brain) override { FsmResources::DoTrigger(brain, _trigger); }
    void VisitFields(FieldVisitor& f) override { f.Text("trigger", _trigger); }

private:
    std::string _trigger;
};

class DestroyAction : public IFsmAction {
public:
    // Only marks the brain, which is still running its step; the release follows from the mark
    // during the feature's frame.
    void Execute(Entity brain) override { Ecs::ArchExtensions::GetWorld(brain).Add<Destroyed>(brain); }
};

class FailAction : public IFsmAction {
public:
    void Execute(Entity) override { throw std::runtime_error("authoring error"); }
};

// Writes "<label>?" when asked and answers `result`.
class ProbeCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity, Entity, Entity) override {
        // Written before answering, so the journal shows which conditions were asked and in what
        // order; one that was skipped leaves no entry.
        Journal().push_back(_label + "?");
        return _result;
    }
    void VisitFields(FieldVisitor& f) override {
        f.Text("label", _label);
        f.Bool("result", _result, true);
    }

private:
    std::string _label;
    bool _result = true;
};

class FailCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity, Entity, Entity) override { throw std::runtime_error("bad condition"); }
};

// The names given here are the "type" strings that graph documents use. Each fixture gets its own
// registry by value, with the probes added to the built-in types.
inline NodeTypeRegistry TestRegistry() {
    NodeTypeRegistry registry = NodeTypeRegistry::WithBuiltIns();
    registry.Register<RecordAction>("Record");
    registry.Register<TriggerAction>("Trigger");
    registry.Register<DestroyAction>("Destroy");
    registry.Register<FailAction>("Fail");
    registry.Register<ProbeCondition>("Probe");
    registry.Register<FailCondition>("FailCondition");
    return registry;
}

using Json = nlohmann::json;

// Document pieces.
inline Json Rec(const std::string& label) { return {{"type", "Record"}, {"fields", {{"label", label}}}}; }
inline Json Probe(const std::string& label, bool result = true) {
    return {{"type", "Probe"}, {"fields", {{"label", label}, {"result", result}}}};
}
// The default is Json::array() because a default-constructed Json is null, not an empty list.
inline Json To(int node, Json conditions = Json::array()) { return {{"to", node}, {"conditions", conditions}}; }
inline Json OnTrigger(int node, const std::string& trigger, Json conditions = Json::array()) {
    return {{"to", node}, {"trigger", trigger}, {"conditions", conditions}};
}
inline Json Node(int id, const std::string& name, const std::string& type, Json outputs = Json::array()) {
    return {{"id", id}, {"name", name}, {"type", type}, {"outputs", outputs}};
}
// The start node takes id 100, so the other nodes of a graph must stay clear of it; a repeated id
// fails the build.
inline Json Start(int to) { return Node(100, "Start", "StartNode", Json::array({To(to)})); }
// The lists come in the order outputs, enter, update, exit, so a test that fills only a later one
// has to pass empty arrays before it.
inline Json Actions(int id, const std::string& name, Json outputs, Json enter = Json::array(),
                    Json update = Json::array(), Json exit = Json::array()) {
    Json node = Node(id, name, "FsmActionsNode", std::move(outputs));
    node["fields"] = {{"onEnter", enter}, {"onUpdate", update}, {"onExit", exit}};
    return node;
}
// A state that journals its three steps as "enter X", "update X", "exit X".
inline Json Journaled(int id, const std::string& name, Json outputs = Json::array()) {
    return Actions(id, name, std::move(outputs), Json::array({Rec("enter " + name)}),
                   Json::array({Rec("update " + name)}), Json::array({Rec("exit " + name)}));
}

// A whole document around the given "nodes" list (and optional "variables" list).
inline std::string Document(const std::string& nodes, const std::string& variables = "[]") {
    // Both arguments are pasted in as text, unchecked, so they should be JSON lists already:
    // Document("[]") gives {"format": "vv-fsm-graph", "version": 1, "variables": [], "nodes": []}.
    return R"({"format": "vv-fsm-graph", "version": 1, "variables": )" + variables + R"(, "nodes": )" + nodes + "}";
}

class FsmFixture : public ::testing::Test {
protected:
    FsmFixture() { Journal().clear(); }
    ~FsmFixture() override {
        // The FsmResources tables outlive the context. Without this Dispose the next test's first
        // brain, which gets the same entity id, would clash with the record left here. Clearing
        // the journal afterwards also drops anything that actions write during the release.
        Context->Dispose();
        Journal().clear();
    }

    std::shared_ptr<ScriptableGraph> Graph(const Json& nodes, const Json& variables = Json::array(),
                                           const std::string& name = "test") {
        // Json goes through text and the parser, so graphs put together from pieces meet the same
        // document checks as written ones.
        return Graph(nodes.dump(), variables.dump(), name);
    }
    std::shared_ptr<ScriptableGraph> Graph(const std::string& nodes, const std::string& variables = "[]",
                                           const std::string& name = "test") {
        return GraphDocument::Parse(Document(nodes, variables), name, Registry);
    }
    Entity Run(const std::shared_ptr<ScriptableGraph>& graph) {
        return Factory->CreateAndRun(graph, EntityReference::Null);
    }
    void Tick() {
        // The clock moves first, so the frame sees the new time: a tick from 4.0 runs at about
        // 4.017.
        Time->Now += Time->DeltaValue;
        Feature.Execute();
    }
    std::string StateOf(Entity brain) {
        const Entity state = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
        return Context->States().Get<StateName>(state).Value;
    }
    bool IsActive(Entity brain) { return Context->Brains().Get<Active>(brain).IsTrue; }

    // Members are built in the order written, and later ones take earlier ones: Context needs
    // Time, StatisticsIds needs Words, Factory needs Context, Builder and Strategy. Moving a user
    // above what it uses would hand it an unbuilt object.
    std::shared_ptr<FakeTime> Time = std::make_shared<FakeTime>();
    std::shared_ptr<FsmContext> Context = std::make_shared<FsmContext>(Time);
    WordList Words;
    Tolvar::Statistics::StatisticsIdFactory StatisticsIds{Words};
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> Statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    FsmDependencies Dependencies{Statistics, nullptr, nullptr, Time};
    std::shared_ptr<FsmImplementations> Implementations =
        std::make_shared<FsmImplementations>(std::vector<std::shared_ptr<IFsmState>>{
            std::make_shared<IdleState>(), std::make_shared<EndState>(), std::make_shared<ActionsState>()});
    std::shared_ptr<FsmStateStrategy> Strategy = std::make_shared<FsmStateStrategy>(Implementations);
    std::shared_ptr<FsmBuilder> Builder = std::make_shared<FsmBuilder>(Context);
    // Shares Builder with the tests, so a build opened by either is seen by both. Strategy is
    // shared with Feature, so enter steps and frame steps use the same state implementations.
    std::shared_ptr<FsmFactory> Factory = std::make_shared<FsmFactory>(Context, Builder, Strategy);
    FsmFeature Feature{Context, Strategy};
    NodeTypeRegistry Registry = TestRegistry();
};

}  // namespace FsmTest
