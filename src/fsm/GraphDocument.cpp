/*
 * Turns JSON graph documents into shared graph objects and back. A registry maps the type names in
 * a document to factories, and each object made lists its fields through VisitFields, which a
 * reading or a writing visitor forwards to a FieldReader or FieldWriter. Lists of conditions and
 * actions lead back into Object, so nesting is plain recursion. Parsing goes in a fixed order:
 * variables, remember list, the nodes with their payloads, then the connections, because each step
 * checks against what the earlier ones collected. One state object per read or write carries the
 * registry and the current node, from which failures build their message.
 */
#include "fsm/GraphDocument.hpp"

#include <cmath>
#include <set>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "fsm/FsmExtensions.hpp"
#include "fsm/nodes/AgentNodes.hpp"
#include "fsm/nodes/AnimatorNodes.hpp"
#include "fsm/nodes/CoreNodes.hpp"
#include "fsm/nodes/EntityNodes.hpp"
#include "fsm/nodes/InterfaceNodes.hpp"
#include "fsm/nodes/LogicNodes.hpp"
#include "fsm/nodes/MinionNodes.hpp"
#include "fsm/nodes/MovementNodes.hpp"
#include "fsm/nodes/NavigationNodes.hpp"
#include "fsm/nodes/RatePromptNodes.hpp"
#include "fsm/nodes/ToolNodes.hpp"
#include "fsm/nodes/WorldActionNodes.hpp"
#include "fsm/nodes/WorldNodes.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Ecs::Fsm {

using Json = nlohmann::json;

// ---------------------------------------------------------------- registry

void NodeTypeRegistry::Add(const std::string& name, NodeKind kind, Factory factory) {
    // A name that is already registered gets the new factory; the earlier one is dropped.
    _types[name] = Entry{kind, std::move(factory)};
}

std::shared_ptr<IAuthored> NodeTypeRegistry::Create(const std::string& name, NodeKind& kind) const {
    auto it = _types.find(name);
    // An unknown name leaves kind untouched, so a caller has to test the pointer before it looks
    // at the kind.
    if (it == _types.end()) return nullptr;
    kind = it->second.Kind;
    return it->second.Make();
}

const std::string* NodeTypeRegistry::NameOf(const IAuthored& object) const {
    // The lookup uses the object's exact dynamic type: a class derived from a registered one is
    // not found under its base's name.
    auto name = _names.find(std::type_index(typeid(object)));
    if (name == _names.end()) return nullptr;
    auto type = _types.find(name->second);
    // A later registration may have given the name to another type. Writing it then would make the
    // document read back as that other type, so the object counts as unregistered.
    if (type == _types.end() || type->second.Type != std::type_index(typeid(object))) return nullptr;
    // The pointer leads into the registry's own table, so it must not outlive the registry.
    return &name->second;
}

std::vector<std::string> NodeTypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _types) names.push_back(name);
    return names;
}

namespace {
// These names are what documents hold under "type". Changing one makes existing documents fail
// with an unknown node type, even when the class behind it stays the same.
void RegisterBuiltIns(NodeTypeRegistry& r) {
    r.Register<StartNode>("StartNode");
    r.Register<FromAnyNode>("FromAnyNode");
    r.Register<IdleNode>("IdleNode");
    r.Register<FsmActionsNode>("FsmActionsNode");
    r.Register<EndNode>("EndNode");

    r.Register<FloatBlackboardVariableValue>("FloatBlackboardVariableValue");
    r.Register<IntBlackboardVariableValue>("IntBlackboardVariableValue");
    r.Register<DoubleBlackboardVariableValue>("DoubleBlackboardVariableValue");
    r.Register<BoolBlackboardVariableValue>("BoolBlackboardVariableValue");
    r.Register<VectorBlackboardVariableValue>("VectorBlackboardVariableValue");
    r.Register<StringBlackboardVariableValue>("StringBlackboardVariableValue");

    r.Register<CompareIntCondition>("CompareIntCondition");
    r.Register<CompareFloatCondition>("CompareFloatCondition");
    r.Register<CompareDoubleCondition>("CompareDoubleCondition");
    r.Register<CompareStatisticCondition>("CompareStatisticCondition");
    r.Register<TestCondition>("TestCondition");
    r.Register<IncreaseStatisticsValue>("IncreaseStatisticsValue");
    r.Register<IncreaseStatisticsBlackboardValue>("IncreaseStatisticsBlackboardValue");
    r.Register<RememberStatisticAction>("RememberStatisticAction");
    r.Register<LogFsmAction>("LogFsmAction");

    r.Register<SetIntValue>("SetIntValue");
    r.Register<SetFloatValue>("SetFloatValue");
    r.Register<SetDoubleValue>("SetDoubleValue");
    r.Register<SetBoolValue>("SetBoolValue");
    r.Register<SetVector3Value>("SetVector3Value");
    r.Register<AndCondition>("AndCondition");
    r.Register<OrCondition>("OrCondition");
    r.Register<CheckBooleanCondition>("CheckBooleanCondition");
    r.Register<CheckDoubleCondition>("CheckDoubleCondition");
    r.Register<StateTimeoutCondition>("StateTimeoutCondition");
    r.Register<CheckConditionValue>("CheckConditionValue");
    r.Register<SumVariableValue>("SumVariableValue");
    r.Register<RandomFloatVariableValue>("RandomFloatVariableValue");
    r.Register<SetCountdownAction>("SetCountdownAction");
    r.Register<RemoveCountdownCompleteAction>("RemoveCountdownCompleteAction");
    r.Register<CountdownCompleteCondition>("CountdownCompleteCondition");
    r.Register<HasCountdownCondition>("HasCountdownCondition");
    r.Register<CheckTriggerCondition>("CheckTriggerCondition");
    // Adds a further group of types to the same table, so its names share one namespace with the
    // ones listed here.
    RegisterToolNodes(r);
    r.Register<CheckTriggersCondition>("CheckTriggersCondition");
    r.Register<PlayeMoveInputValueCondition>("PlayeMoveInputValueCondition");

    // Agents: paths, destinations and movement.
    r.Register<NavigationBlackboardVariableValue>("NavigationBlackboardVariableValue");
    r.Register<CalculatePathToDestination>("CalculatePathToDestination");
    r.Register<FollowPath>("FollowPath");
    r.Register<MoveAgentByStraightLineAction>("MoveAgentByStraightLineAction");
    r.Register<MoveOtherAgentByStraightLineAction>("MoveOtherAgentByStraightLineAction");
    r.Register<SelectPointAroundParentAction>("SelectPointAroundParentAction");
    r.Register<SelectPointInSpawnAreaAction>("SelectPointInSpawnAreaAction");
    r.Register<SelectPointOrPauseAction>("SelectPointOrPauseAction");
    r.Register<GetEntityPosition>("GetEntityPosition");
    r.Register<GetPlayerPosition>("GetPlayerPosition");
    r.Register<GetPlayerAttackPosition>("GetPlayerAttackPosition");
    r.Register<LookAtTarget>("LookAtTarget");
    r.Register<ManageNavMeshObstacle>("ManageNavMeshObstacle");
    r.Register<SetStopStateAction>("SetStopStateAction");
    // Agents: fighting, senses and their record.
    r.Register<DealDamage>("DealDamage");
    r.Register<MarkAsVigilantAction>("MarkAsVigilantAction");
    r.Register<SetBang>("SetBang");
    r.Register<CanSeePlayerCondition>("CanSeePlayerCondition");
    r.Register<HasEnemyInARadiusCondition>("HasEnemyInARadiusCondition");
    r.Register<CheckLastHitTimestampCondition>("CheckLastHitTimestampCondition");
    r.Register<CheckHealthPercentageCondition>("CheckHealthPercentageCondition");
    r.Register<EntityIsDeadCondition>("EntityIsDeadCondition");
    r.Register<ParentIsDeadCondition>("ParentIsDeadCondition");
    r.Register<CheckDistanceBetweenCondition>("CheckDistanceBetweenCondition");
    r.Register<CheckDistanceBetweenPointsCondition>("CheckDistanceBetweenPointsCondition");
    r.Register<CheckDistanceCondition>("CheckDistanceCondition");
    r.Register<CheckDistancePlayerToTargetCondition>("CheckDistancePlayerToTargetCondition");
    r.Register<CheckDistanceToTargetCondition>("CheckDistanceToTargetCondition");
    r.Register<SpeedCondition>("SpeedCondition");
    r.Register<AgentParameterBlackboardVariableValue>("AgentParameterBlackboardVariableValue");
    r.Register<GetAgentFloatVariableValue>("GetAgentFloatVariableValue");
    r.Register<RandomVector3InARadiusVariableValue>("RandomVector3InARadiusVariableValue");
    // Agents: animator and minions.
    r.Register<SetAnimatorValueAction>("SetAnimatorValueAction");
    r.Register<SetAnimatorBoolValueAction>("SetAnimatorBoolValueAction");
    r.Register<SetAnimatorIntValueAction>("SetAnimatorIntValueAction");
    r.Register<SetAnimatorTriggerAction>("SetAnimatorTriggerAction");
    r.Register<PlayWeaponAnimationAction>("PlayWeaponAnimationAction");
    r.Register<ClearTrigger>("ClearTrigger");
    r.Register<SpawnAgentAt>("SpawnAgentAt");
    r.Register<SendTriggerToMinionsTarget>("SendTriggerToMinionsTarget");
    r.Register<CountMinionsBlackboardVariableValue>("CountMinionsBlackboardVariableValue");
    // Entity references and the player's characteristics.
    r.Register<SetEntityReferenceToAction>("SetEntityReferenceToAction");
    r.Register<EntityReferenceBlackboardVariableValue>("EntityReferenceBlackboardVariableValue");
    r.Register<EntityReferenceByPrefabBlackboardVariableValue>("EntityReferenceByPrefabBlackboardVariableValue");
    r.Register<EntityIsNullCondition>("EntityIsNullCondition");
    r.Register<EntityReferenceIsNullCondition>("EntityReferenceIsNullCondition");
    r.Register<PlayerEntityVariableValue>("PlayerEntityVariableValue");
    r.Register<PlayerEntityReferenceVariableValue>("PlayerEntityReferenceVariableValue");
    r.Register<GetCharacterFloatVariableValue>("GetCharacterFloatVariableValue");
    r.Register<GetCharacterToolFloatVariableValue>("GetCharacterToolFloatVariableValue");
    // The world and the user interface.
    r.Register<PlaySoundAction>("PlaySoundAction");
    r.Register<GiveResourceAction>("GiveResourceAction");
    r.Register<SendBoolSignal>("SendBoolSignal");
    r.Register<SendFloatSignal>("SendFloatSignal");
    r.Register<SetImmortalityForPlayer>("SetImmortalityForPlayer");
    r.Register<SetRevivePointState>("SetRevivePointState");
    r.Register<SetStructureCoordinate>("SetStructureCoordinate");
    r.Register<SpawnItemAt>("SpawnItemAt");
    r.Register<TeleportPlayer>("TeleportPlayer");
    r.Register<ShowCamera>("ShowCamera");
    r.Register<ShowDialogueWindow>("ShowDialogueWindow");
    r.Register<ShowFade>("ShowFade");
    r.Register<ShowMessage>("ShowMessage");
    r.Register<ShowStructureWindow>("ShowStructureWindow");
    r.Register<SetInGameText>("SetInGameText");
    r.Register<CheckCurrentWindowCondition>("CheckCurrentWindowCondition");
    r.Register<ShowRateGamePopUp>("ShowRateGamePopUp");
}
}  // namespace

// Each call builds an independent registry, so names added to the result do not reach the global
// one.
NodeTypeRegistry NodeTypeRegistry::WithBuiltIns() {
    NodeTypeRegistry registry;
    RegisterBuiltIns(registry);
    return registry;
}

NodeTypeRegistry& NodeTypeRegistry::Global() {
    // Built on the first call, so it does not depend on the order in which other static objects
    // are initialized. Names added later are seen by everyone who uses this registry.
    static NodeTypeRegistry registry = WithBuiltIns();
    return registry;
}

// ---------------------------------------------------------------- reading

class GraphReadState;

// Typed access to one object's "fields", failing with GraphDocumentException naming the graph,
// the node and the field. Absent optional fields give the fallback.
class FieldReader {
public:
    // The fields pointer must be a Json object or null, since Field casts it back without a test.
    // The reader owns neither argument; both have to outlive it.
    FieldReader(GraphReadState& state, const void* fields) : _state(&state), _fields(fields) {}

    bool Bool(const char* name, bool fallback = false);
    double Number(const char* name, double fallback = 0.0);
    float Float(const char* name, float fallback = 0.0f);
    int Int(const char* name, int fallback = 0);
    std::string Text(const char* name, const std::string& fallback = {});
    Platform::Vector3 Vector3(const char* name, Platform::Vector3 fallback = {});
    // One of the names (a text in the document), given as its index in the list.
    int Choice(const char* name, std::initializer_list<const char*> names, int fallback = 0);

    // A reference whose variable (or constant) must hold a T when the graph declares it (no test: any).
    BlackboardReference Reference(const char* name, ReferenceType type = {});
    std::vector<BlackboardReference> References(const char* name, ReferenceType type);
    ConditionList Conditions(const char* name);
    ActionList Actions(const char* name);

    [[noreturn]] void Fail(const std::string& what) const;

private:
    const void* Field(const char* name) const;

    GraphReadState* _state;
    const void* _fields;  // the JSON object, or null when the object has no fields
};

class GraphWriteState;

// Writes one object's "fields" under the names they are read by. An empty reference is left out, as
// reading an absent field gives one.
class FieldWriter {
public:
    // Unlike the reader's pointer, this one may not be null: the writing methods dereference it at
    // once.
    FieldWriter(GraphWriteState& state, void* fields) : _state(&state), _fields(fields) {}

    void Bool(const char* name, bool value);
    void Number(const char* name, double value);
    void Float(const char* name, float value);
    void Int(const char* name, int value);
    void Text(const char* name, const std::string& value);
    void Vector3(const char* name, Platform::Vector3 value);
    // An index outside the names fails with GraphDocumentException.
    void Choice(const char* name, std::initializer_list<const char*> names, int index);
    void Reference(const char* name, const BlackboardReference& reference);
    void References(const char* name, const std::vector<BlackboardReference>& references);
    void Conditions(const char* name, const ConditionList& conditions);
    void Actions(const char* name, const ActionList& actions);

    [[noreturn]] void Fail(const std::string& what) const;

private:
    GraphWriteState* _state;
    void* _fields;  // the JSON object being filled
};

namespace {
// Fills every field from the document, or with its fallback where the document has none.
class ReadingVisitor final : public FieldVisitor {
public:
    explicit ReadingVisitor(FieldReader& reader) : _reader(reader) {}
    bool Reading() const override { return true; }
    [[noreturn]] void Fail(const std::string& what) const override { _reader.Fail(what); }

protected:
    // In these overrides n is the document key, v the object's own field and f its fallback. The
    // reader checks the value before it is assigned, so a field of the wrong type throws and
    // leaves v as it was.
    void OnBool(const char* n, bool& v, bool f) override { v = _reader.Bool(n, f); }
    void OnNumber(const char* n, double& v, double f) override { v = _reader.Number(n, f); }
    void OnFloat(const char* n, float& v, float f) override { v = _reader.Float(n, f); }
    void OnInt(const char* n, int& v, int f) override { v = _reader.Int(n, f); }
    void OnText(const char* n, std::string& v, const std::string& f) override { v = _reader.Text(n, f); }
    void OnVector3(const char* n, Platform::Vector3& v, Platform::Vector3 f) override { v = _reader.Vector3(n, f); }
    void OnChoice(const char* n, std::initializer_list<const char*> names, int& v, int f) override {
        v = _reader.Choice(n, names, f);
    }
    // The type travels along because reading is where a reference is compared with the declared
    // variable; the writing visitor ignores it.
    void OnReference(const char* n, BlackboardReference& v, ReferenceType type) override {
        v = _reader.Reference(n, type);
    }
    void OnReferences(const char* n, std::vector<BlackboardReference>& v, ReferenceType type) override {
        v = _reader.References(n, type);
    }
    void OnConditions(const char* n, ConditionList& v) override { v = _reader.Conditions(n); }
    void OnActions(const char* n, ActionList& v) override { v = _reader.Actions(n); }

private:
    FieldReader& _reader;
};

// Puts every field into the document; the fallbacks play no part.
class WritingVisitor final : public FieldVisitor {
public:
    explicit WritingVisitor(FieldWriter& writer) : _writer(writer) {}
    bool Reading() const override { return false; }
    [[noreturn]] void Fail(const std::string& what) const override { _writer.Fail(what); }

protected:
    // The values arrive by non-const reference because reading shares the signature; here they are
    // only passed on.
    void OnBool(const char* n, bool& v, bool) override { _writer.Bool(n, v); }
    void OnNumber(const char* n, double& v, double) override { _writer.Number(n, v); }
    void OnFloat(const char* n, float& v, float) override { _writer.Float(n, v); }
    void OnInt(const char* n, int& v, int) override { _writer.Int(n, v); }
    void OnText(const char* n, std::string& v, const std::string&) override { _writer.Text(n, v); }
    void OnVector3(const char* n, Platform::Vector3& v, Platform::Vector3) override { _writer.Vector3(n, v); }
    void OnChoice(const char* n, std::initializer_list<const char*> names, int& v, int) override {
        _writer.Choice(n, names, v);
    }
    void OnReference(const char* n, BlackboardReference& v, ReferenceType) override { _writer.Reference(n, v); }
    void OnReferences(const char* n, std::vector<BlackboardReference>& v, ReferenceType) override {
        _writer.References(n, v);
    }
    // Leads back to GraphWriteState::Object for each condition, which makes a new writer and
    // visitor for the nested object.
    void OnConditions(const char* n, ConditionList& v) override { _writer.Conditions(n, v); }
    void OnActions(const char* n, ActionList& v) override { _writer.Actions(n, v); }

private:
    FieldWriter& _writer;
};
}  // namespace

class GraphReadState {
public:
    GraphReadState(const NodeTypeRegistry& registry, std::string graph) : Registry(registry), Graph(std::move(graph)) {}

    const NodeTypeRegistry& Registry;
    std::string Graph;
    // Names the node for messages and for GivenKey, null outside nodes. It points into the graph's
    // node list, so it is set after the node was appended and cleared before the next one is, when
    // the list could move its elements.
    NodeParameters* Node = nullptr;
    std::string Place;  // what is being read inside the node ("output 2", "variable 'Speed'")
    // Counts the objects open at this moment, not all objects read: a node is 1, an action in it
    // 2, a condition inside that action 3.
    int Depth = 0;
    // Plain pointers to value objects that the graph's variable list owns; used to check the type
    // a reference needs.
    std::unordered_map<std::string, const ABlackboardVariableValue<>*> Variables;
    // Variable names referenced, each with the first place that names it (for the data check).
    std::vector<std::pair<std::string, std::string>> Referenced;

    std::string Where() const {
        // Grows from the outside in, for example "Graph 'Door', node 3 'Open', output 2".
        std::string where = fmt::format("Graph '{}'", Graph);
        if (Node) where += fmt::format(", node {} '{}'", Node->Id, Node->Name);
        if (!Place.empty()) where += ", " + Place;
        return where;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw GraphDocumentException(Where() + ": " + what); }

    // An authored object { "type": ..., "fields": { ... } } of the expected kind.
    template <class T>
    std::shared_ptr<T> Object(const Json& entry, NodeKind expected, const char* kindName) {
        if (!entry.is_object()) Fail(fmt::format("{} must be an object", kindName));
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) Fail(fmt::format("{} needs a text \"type\"", kindName));
        const std::string name = type->get<std::string>();
        // Create sets it only when the name is known, so the test for a missing object has to come
        // before the comparison of kinds.
        NodeKind kind{};
        std::shared_ptr<IAuthored> made = Registry.Create(name, kind);
        if (!made) Fail(fmt::format("unknown node type \"{}\"", name));
        // Keeps an action out of a condition list and the like, before any of its fields is read.
        if (kind != expected) Fail(fmt::format("type \"{}\" is not {}", name, kindName));
        auto fields = entry.find("fields");
        // Leaving "fields" out is fine and gives every field its fallback, but a null or a list
        // under that key fails.
        if (fields != entry.end() && !fields->is_object())
            Fail(fmt::format("the fields of \"{}\" must be an object", name));
        // Bounds the recursion from VisitFields through Conditions or Actions back to here, so a
        // deeply nested document ends in an error and not in an exhausted stack. A failure skips
        // the decrement below, which does no harm as the exception ends the whole read.
        if (++Depth > GraphDocument::MaximumDepth) Fail("conditions and actions are nested too deeply");
        FieldReader reader(*this, fields == entry.end() ? nullptr : &*fields);
        if constexpr (std::is_same_v<T, AFsmTransitionCondition>) {
            auto condition = std::dynamic_pointer_cast<AFsmTransitionCondition>(made);
            // Written among the fields; beside "type" it means the same (authors put it there too).
            FieldReader outer(*this, &entry);
            // The outer value serves as the fallback, so the one among the fields wins: true
            // beside "type" and false inside "fields" gives false. Both are checked for being a
            // boolean, because the outer one is read first in any case.
            condition->SetInvert(reader.Bool("invert", outer.Bool("invert")));
        }
        ReadingVisitor visitor(reader);
        // The object names its own fields here. A field that is a list of conditions or actions
        // makes this method run again for each item before the visit returns.
        made->VisitFields(visitor);
        --Depth;
        return std::dynamic_pointer_cast<T>(made);
    }
};

// A missing "fields" object, a missing key and an explicit null all give null, so callers treat
// them alike as "use the fallback". A pointer returned leads into the document and holds as long
// as that does.
const void* FieldReader::Field(const char* name) const {
    if (!_fields) return nullptr;
    const Json& fields = *static_cast<const Json*>(_fields);
    auto it = fields.find(name);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}

void FieldReader::Fail(const std::string& what) const { _state->Fail(what); }

bool FieldReader::Bool(const char* name, bool fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    // No conversion takes place: 0, 1 and the text "true" all fail.
    if (!f->is_boolean()) Fail(fmt::format("field '{}' must be true or false", name));
    return f->get<bool>();
}

double FieldReader::Number(const char* name, double fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    // Whole numbers are accepted too, so 2 reads as 2.0.
    if (!f->is_number()) Fail(fmt::format("field '{}' must be a number", name));
    return f->get<double>();
}

float FieldReader::Float(const char* name, float fallback) {
    const double value = Number(name, fallback);
    // The limit lies just under the largest float, so the cast below never overflows. The fallback
    // passes through the same test, and the check for a finite value lets an infinite fallback
    // through.
    if (std::isfinite(value) && std::abs(value) > 3.4e38) Fail(fmt::format("field '{}' is out of range", name));
    return static_cast<float>(value);
}

int FieldReader::Int(const char* name, int fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    // A number written with a decimal point is a floating number to the library, so 3.0 fails
    // where 3 passes.
    if (!f->is_number_integer()) Fail(fmt::format("field '{}' must be a whole number", name));
    const auto value = f->get<std::int64_t>();
    // Tested apart because a large unsigned number wraps in the signed copy: 18446744073709551615
    // turns into -1 there and would pass the range check below.
    if (f->is_number_unsigned() && f->get<std::uint64_t>() > 2147483647u)
        Fail(fmt::format("field '{}' is out of range", name));
    if (value < -2147483648LL || value > 2147483647LL) Fail(fmt::format("field '{}' is out of range", name));
    return static_cast<int>(value);
}

std::string FieldReader::Text(const char* name, const std::string& fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    if (!f->is_string()) Fail(fmt::format("field '{}' must be text", name));
    return f->get<std::string>();
}

Platform::Vector3 FieldReader::Vector3(const char* name, Platform::Vector3 fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    if (!f->is_array() || f->size() < 2 || f->size() > 3)
        Fail(fmt::format("field '{}' must be a list of two or three numbers", name));
    // Zeros to begin with, so a list of two numbers leaves z at 0: [1, 2] gives (1, 2, 0).
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < f->size(); ++i) {
        if (!(*f)[i].is_number()) Fail(fmt::format("field '{}' must be a list of two or three numbers", name));
        c[i] = (*f)[i].get<float>();
    }
    return {c[0], c[1], c[2]};
}

int FieldReader::Choice(const char* name, std::initializer_list<const char*> names, int fallback) {
    const Json* f = static_cast<const Json*>(Field(name));
    if (!f) return fallback;
    // The names passed over are collected on the way, so a value that matches none can be answered
    // with the full list.
    std::string allowed;
    int index = 0;
    for (const char* n : names) {
        // The index comes from the order of the caller's list: with the names "Less" and
        // "Greater", the text "Greater" gives 1. The document keeps the name, so the order may
        // change without touching documents if the code that interprets the index follows. A value
        // that is not text matches nothing and ends in the failure below.
        if (f->is_string() && f->get<std::string>() == n) return index;
        allowed += (allowed.empty() ? "" : ", ") + std::string(n);
        ++index;
    }
    Fail(fmt::format("field '{}' must be one of {}", name, allowed));
}

namespace {
// The position is the number of the EBlackboardReferenceType value, for reading and writing alike:
// "Database" stands at 3. A new kind needs its name at the matching place here, and the bounds in
// Reference, and in the writer's Reference and References, raised with it.
const char* ReferenceTypeNames[] = {"Local", "Global", "Constant", "Database", "Scene", "LocalizationId", "QuestId"};
}

BlackboardReference FieldReader::Reference(const char* name, ReferenceType type) {
    const Json* f = static_cast<const Json*>(Field(name));
    BlackboardReference reference;
    // An absent reference is an empty Local one, which is also what the writer leaves out.
    if (!f) return reference;
    if (f->is_string()) {
        // The short form: plain text names a Local variable, so "Speed" means the same as an
        // object with the type "Local" and the variable "Speed".
        reference.Variable = f->get<std::string>();
    } else if (f->is_object()) {
        auto variable = f->find("variable");
        if (variable == f->end() || !variable->is_string())
            Fail(fmt::format("reference '{}' needs a text \"variable\"", name));
        reference.Variable = variable->get<std::string>();
        // This iterator hides the parameter of the same name until the block ends; the type test
        // further down uses the parameter again.
        auto type = f->find("type");
        // Without a "type" the object form stays Local.
        if (type != f->end()) {
            bool known = false;
            for (int i = 0; i < 7; ++i)
                if (type->is_string() && type->get<std::string>() == ReferenceTypeNames[i]) {
                    reference.Type = static_cast<EBlackboardReferenceType>(i);
                    known = true;
                }
            if (!known) Fail(fmt::format("reference '{}' has an unknown type", name));
        }
    } else {
        Fail(fmt::format("field '{}' must be a variable name or a reference", name));
    }
    // From here on the reference is only checked, no longer changed. Without a type test, or with
    // no name, it is returned as read: an unknown constant is not refused and the name is not
    // noted for Check.
    if (!type.Holds || !reference.HasValue()) return reference;
    const ABlackboardVariableValue<>* value = nullptr;
    if (reference.Type == EBlackboardReferenceType::Constant) {
        // Constants come from a fixed table and not from the graph, so an unknown one is an error
        // at once, while an undeclared variable is not.
        auto it = BlackboardConstants::Values().find(reference.Variable);
        if (it == BlackboardConstants::Values().end())
            Fail(fmt::format("reference '{}' names the unknown constant '{}'", name, reference.Variable));
        value = it->second.get();
    } else {
        // Undeclared names are left to the node: some read them with a default.
        auto it = _state->Variables.find(reference.Variable);
        if (it != _state->Variables.end()) value = it->second;
        // Other kinds may name things that live outside this graph, so only Local names are
        // compared with the declarations in Check. The place is stored as text now, because the
        // reader moves on.
        if (reference.Type == EBlackboardReferenceType::Local)
            _state->Referenced.emplace_back(reference.Variable, _state->Where());
    }
    // A null value means the name was not found among the variables read so far, so there is
    // nothing to compare.
    if (value && !type.Holds(*value))
        Fail(fmt::format("reference '{}' needs a {} value, but '{}' holds another type", name, type.Label,
                         reference.Variable));
    return reference;
}

std::vector<BlackboardReference> FieldReader::References(const char* name, ReferenceType type) {
    const Json* f = static_cast<const Json*>(Field(name));
    std::vector<BlackboardReference> out;
    if (!f) return out;
    if (!f->is_array()) Fail(fmt::format("field '{}' must be a list of references", name));
    for (const Json& item : *f) {
        FieldReader one(*_state, nullptr);
        // Reference looks its value up by key, so each item is put alone into a small object under
        // "item". Messages about a list element therefore name 'item', not the list.
        Json holder = Json::object({{"item", item}});
        one._fields = &holder;
        // A null item reads as an absent field and still adds an empty reference, so the positions
        // in the result match those in the document.
        out.push_back(one.Reference("item", type));
    }
    return out;
}

ConditionList FieldReader::Conditions(const char* name) {
    const Json* f = static_cast<const Json*>(Field(name));
    ConditionList out;
    // No key means an empty list; on a connection that is a transition which always holds.
    if (!f) return out;
    if (!f->is_array()) Fail(fmt::format("field '{}' must be a list of conditions", name));
    for (const Json& item : *f)
        out.push_back(_state->Object<AFsmTransitionCondition>(item, NodeKind::Condition, "a condition"));
    return out;
}

ActionList FieldReader::Actions(const char* name) {
    const Json* f = static_cast<const Json*>(Field(name));
    ActionList out;
    if (!f) return out;
    if (!f->is_array()) Fail(fmt::format("field '{}' must be a list of actions", name));
    for (const Json& item : *f) {
        out.push_back(_state->Object<IFsmAction>(item, NodeKind::Action, "an action"));
        // The key is made from the position: the third action in "onEnter" of node 7 gets
        // "7.onEnter.2". Quest brains save the keys they have given, so renumbering a node,
        // renaming the list or moving the action makes it count as not yet given.
        if (auto* giving = dynamic_cast<IGivingAction*>(out.back().get()))
            giving->GivenKey = fmt::format("{}.{}.{}", _state->Node ? _state->Node->Id : 0, name, out.size() - 1);
    }
    return out;
}

// These keys serve both directions, as the reading and the writing visitor come through here. They
// are also the middle part of GivenKey, so they are tied to saved quests as well as to documents.
void FsmActionsNode::VisitFields(FieldVisitor& fields) {
    fields.Actions("onEnter", OnEnter);
    fields.Actions("onUpdate", OnUpdate);
    fields.Actions("onExit", OnExit);
}

// ---------------------------------------------------------------- writing

class GraphWriteState {
public:
    GraphWriteState(const NodeTypeRegistry& registry, std::string graph)
        : Registry(registry), Graph(std::move(graph)) {}

    const NodeTypeRegistry& Registry;
    std::string Graph;
    // Set while a node is being written, null for the variables and the remember list, so a
    // message names a node only when one is involved.
    const NodeParameters* Node = nullptr;

    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = fmt::format("Graph '{}'", Graph);
        if (Node) where += fmt::format(", node {} '{}'", Node->Id, Node->Name);
        throw GraphDocumentException(where + ": " + what);
    }

    // { "type": ..., "fields": { ... } } of one object; "fields" is left out when it would be empty.
    Json Object(const IAuthored* object, const char* kindName) {
        // Lists and nodes hold shared pointers that may be null; such a hole has no form in the
        // document.
        if (!object) Fail(fmt::format("{} is missing", kindName));
        const std::string* name = Registry.NameOf(*object);
        // The name has to come from the same registry that will read the document; the compiler's
        // own name for the type serves only the message.
        if (!name) Fail(fmt::format("{} of the unregistered type {}", kindName, typeid(*object).name()));
        Json entry = Json::object({{"type", *name}});
        Json fields = Json::object();
        // Put among the fields, where the reader looks first. It is written only when true, since
        // reading without it gives false.
        if (auto* condition = dynamic_cast<const AFsmTransitionCondition*>(object); condition && condition->Inverted())
            fields["invert"] = true;
        FieldWriter writer(*this, &fields);
        WritingVisitor visitor(writer);
        // The one list of fields serves both ways; writing only reads them.
        const_cast<IAuthored*>(object)->VisitFields(visitor);
        // The reader takes a missing "fields" as an object without any, so leaving it out loses
        // nothing.
        if (!fields.empty()) entry["fields"] = std::move(fields);
        return entry;
    }
};

namespace {
Json& Target(void* fields) { return *static_cast<Json*>(fields); }

Json ReferenceJson(const BlackboardReference& reference) {
    // Local references take the short text form and other kinds the object form, so a constant X
    // becomes {"type": "Constant", "variable": "X"}.
    if (reference.Type == EBlackboardReferenceType::Local) return reference.Variable;
    return Json::object(
        {{"type", ReferenceTypeNames[static_cast<int>(reference.Type)]}, {"variable", reference.Variable}});
}
bool Omitted(const BlackboardReference& reference) {
    // An empty reference of another kind is not left out: reading an absent field gives Local, and
    // its kind would be lost.
    return reference.Type == EBlackboardReferenceType::Local && !reference.HasValue();
}
}  // namespace

void FieldWriter::Bool(const char* name, bool value) { Target(_fields)[name] = value; }
void FieldWriter::Number(const char* name, double value) {
    // JSON has no form for infinity or NaN. The library would put null in its place, which the
    // reader takes for an absent field, so the value would silently turn into the fallback.
    if (!std::isfinite(value)) _state->Fail(fmt::format("field '{}' is not a finite number", name));
    Target(_fields)[name] = value;
}
// Widening a float to double is exact and the library prints doubles so that they read back
// unchanged, so the float survives the round trip. The text may look odd: 0.1f is written as
// 0.10000000149011612.
void FieldWriter::Float(const char* name, float value) { Number(name, static_cast<double>(value)); }
void FieldWriter::Int(const char* name, int value) { Target(_fields)[name] = value; }
void FieldWriter::Text(const char* name, const std::string& value) { Target(_fields)[name] = value; }
void FieldWriter::Vector3(const char* name, Platform::Vector3 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
        _state->Fail(fmt::format("field '{}' is not a finite vector", name));
    // Three numbers are written even when z is 0, although the reader would accept two.
    Target(_fields)[name] = Json::array({value.x, value.y, value.z});
}
void FieldWriter::Choice(const char* name, std::initializer_list<const char*> names, int index) {
    // The index comes from an object that code may have filled with anything, and it is used to
    // address the list of names below.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        _state->Fail(fmt::format("field '{}' holds {}, which has no name", name, index));
    Target(_fields)[name] = names.begin()[index];
}
void FieldWriter::Reference(const char* name, const BlackboardReference& reference) {
    // Checked before ReferenceJson, which uses the number as an index into the seven names.
    if (static_cast<int>(reference.Type) < 0 || static_cast<int>(reference.Type) > 6)
        _state->Fail(fmt::format("reference '{}' has an unknown type", name));
    if (!Omitted(reference)) Target(_fields)[name] = ReferenceJson(reference);
}
void FieldWriter::References(const char* name, const std::vector<BlackboardReference>& references) {
    Json list = Json::array();
    for (const BlackboardReference& reference : references) {
        if (static_cast<int>(reference.Type) < 0 || static_cast<int>(reference.Type) > 6)
            _state->Fail(fmt::format("reference '{}' has an unknown type", name));
        // Nothing is left out of a list, as the other items would move up. An empty Local
        // reference becomes an empty text and reads back as an empty reference.
        list.push_back(ReferenceJson(reference));
    }
    Target(_fields)[name] = std::move(list);
}
void FieldWriter::Conditions(const char* name, const ConditionList& conditions) {
    Json list = Json::array();
    for (const auto& condition : conditions) list.push_back(_state->Object(condition.get(), "a condition"));
    // An empty list is written as such, so a field that holds conditions still shows up in the
    // document.
    Target(_fields)[name] = std::move(list);
}
void FieldWriter::Fail(const std::string& what) const { _state->Fail(what); }
void FieldWriter::Actions(const char* name, const ActionList& actions) {
    Json list = Json::array();
    // GivenKey is not written here; reading makes it again from the action's place.
    for (const auto& action : actions) list.push_back(_state->Object(action.get(), "an action"));
    Target(_fields)[name] = std::move(list);
}

// Writes what ParseWith reads, and refuses some graphs that it would refuse too, such as one with
// a nameless variable. The library keeps an object's keys sorted, so the order of the assignments
// below does not show in the text, while lists keep the graph's order.
std::string GraphDocument::Write(const ScriptableGraph& graph, const NodeTypeRegistry& registry) {
    GraphWriteState state(registry, graph.Name);
    // ParseWith demands exactly this pair, so a change here needs the same change there.
    Json doc = Json::object({{"format", "vv-fsm-graph"}, {"version", 1}});
    Json variables = Json::array();
    for (const BlackboardVariable& variable : graph.Variables) {
        if (variable.Name.empty()) state.Fail("a variable has no name");
        Json entry = state.Object(variable.Value.get(), "a variable value");
        // The name goes beside "type" and "fields", where ReadVariables looks for it.
        entry["name"] = variable.Name;
        variables.push_back(std::move(entry));
    }
    doc["variables"] = std::move(variables);
    Json remember = Json::object();
    // The writer stores a list only under a key of an object, so a temporary object takes it and
    // the list is then moved out.
    FieldWriter(state, &remember).References("remember", graph.RememberVariables);
    doc["remember"] = std::move(remember["remember"]);

    Json nodes = Json::array();
    for (const NodeParameters& node : graph.Nodes) {
        state.Node = &node;
        // Numbers start at 1; a connection end with node 0 is null.
        if (node.Id == 0) state.Fail("node number 0 means no node");
        Json entry = state.Object(node.Data.get(), "a node");
        entry["id"] = node.Id;
        entry["name"] = node.Name;
        Json outputs = Json::array();
        for (const Connection& connection : node.Outputs) {
            if (connection.To.Node == 0) state.Fail("a connection leads to node number 0");
            // Only the target is written. The source node is not, because the reader takes it from
            // the node whose outputs these are.
            Json output = Json::object({{"to", connection.To.Node}});
            // The reader assumes port 1 where none is given, so only higher ports need an entry:
            // port 2 is written, port 1 is not.
            if (connection.From.Port > 1) output["fromPort"] = connection.From.Port;
            if (connection.To.Port > 1) output["toPort"] = connection.To.Port;
            if (connection.IsTrigger) output["trigger"] = connection.Trigger;
            // Without this key the reader makes an empty list, so connections without conditions
            // stay short.
            if (connection.Conditions && !connection.Conditions->empty()) {
                Json holder = Json::object();
                FieldWriter(state, &holder).Conditions("conditions", *connection.Conditions);
                output["conditions"] = std::move(holder["conditions"]);
            }
            outputs.push_back(std::move(output));
        }
        if (!outputs.empty()) entry["outputs"] = std::move(outputs);
        nodes.push_back(std::move(entry));
        // Cleared so that a later failure does not name a node that is already done.
        state.Node = nullptr;
    }
    doc["nodes"] = std::move(nodes);
    return doc.dump(2);
}

// ---------------------------------------------------------------- the document

namespace {
std::uint16_t NodeNumber(GraphReadState& state, const Json& value, const char* what) {
    // The upper bound is the largest 16-bit number, so the cast below loses nothing. Unsigned
    // numbers too large for the signed type turn negative in the conversion and fail the lower
    // bound.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 1 || value.get<std::int64_t>() > 65535)
        state.Fail(fmt::format("{} must be a node number from 1 to 65535", what));
    return static_cast<std::uint16_t>(value.get<std::int64_t>());
}

std::uint16_t Port(GraphReadState& state, const Json& output, const char* key) {
    auto it = output.find(key);
    // The counterpart of the writer, which leaves port 1 out.
    if (it == output.end()) return 1;
    if (!it->is_number_integer() || it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > 65535)
        state.Fail(fmt::format("\"{}\" must be a port number from 1 to 65535", key));
    return static_cast<std::uint16_t>(it->get<std::int64_t>());
}

// Runs before the remember list and the nodes, so that their references can be compared with the
// declared types.
void ReadVariables(GraphReadState& state, const Json& doc, ScriptableGraph& graph) {
    auto variables = doc.find("variables");
    if (variables == doc.end()) return;
    if (!variables->is_array()) state.Fail("\"variables\" must be a list");
    for (const Json& entry : *variables) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty())
            state.Fail("a variable needs a non-empty text \"name\"");
        BlackboardVariable variable;
        variable.Name = entry["name"].get<std::string>();
        state.Place = fmt::format("variable '{}'", variable.Name);
        // The same entry serves as the authored object: Object reads "type" and "fields" and pays
        // no attention to "name".
        variable.Value = state.Object<ABlackboardVariableValue<>>(entry, NodeKind::Value, "a variable value");
        state.Place.clear();
        // A later declaration of a name replaces the earlier one, as in the brain's table.
        state.Variables[variable.Name] = variable.Value.get();
        // Both declarations of a repeated name stay in the graph's list. The pointer stored above
        // stays good, as the move hands over the shared pointer and not the value object.
        graph.Variables.push_back(std::move(variable));
    }
}

void ReadRemember(GraphReadState& state, const Json& doc, ScriptableGraph& graph) {
    auto remember = doc.find("remember");
    if (remember == doc.end()) return;
    // The list is wrapped under its own key so that the ordinary field reader can take it. An
    // explicit null therefore reads as an empty list.
    Json holder = Json::object({{"remember", *remember}});
    FieldReader reader(state, &holder);
    state.Place = "remember list";
    graph.RememberVariables = reader.References("remember", ReferenceType::Of<void>());
    state.Place.clear();
}
}  // namespace

namespace {
std::shared_ptr<ScriptableGraph> ParseWith(GraphReadState& state, std::string_view text, const std::string& name);
}

// Undeclared variables are no failure here: the state has noted them, but only Check reports them.
std::shared_ptr<ScriptableGraph> GraphDocument::Parse(std::string_view text, const std::string& name,
                                                      const NodeTypeRegistry& registry) {
    GraphReadState state(registry, name);
    return ParseWith(state, text, name);
}

// An empty result means no problem was found. A document that cannot be read gives one entry, the
// first failure; one that can be read gives an entry for each undeclared variable.
std::vector<std::string> GraphDocument::Check(std::string_view text, const std::string& name,
                                              const NodeTypeRegistry& registry) {
    GraphReadState state(registry, name);
    try {
        ParseWith(state, text, name);
    } catch (const GraphDocumentException& e) {
        // These messages already begin with the graph and the place, so nothing is added.
        return {e.what()};
    } catch (const std::exception& e) {
        // A node's own reading failed (an id whose word no list has): say where the reader stood.
        return {fmt::format("{}: {}", state.Where(), e.what())};
    }
    std::vector<std::string> problems;
    std::set<std::string> reported;
    // Compared after the whole document was read, so a variable declared later than its use counts
    // as declared. A name missing in three nodes is reported once, at the first place that uses
    // it.
    for (const auto& [variable, where] : state.Referenced)
        if (!state.Variables.contains(variable) && reported.insert(variable).second)
            problems.push_back(fmt::format("{}: the variable '{}' is not declared", where, variable));
    return problems;
}

namespace {
std::shared_ptr<ScriptableGraph> ParseWith(GraphReadState& state, std::string_view text, const std::string& name) {
    // Tested before parsing, so the parser never has to build a tree from an oversized text.
    if (text.size() > GraphDocument::MaximumSize)
        state.Fail(
            fmt::format("the document is {} bytes, more than the {} allowed", text.size(), GraphDocument::MaximumSize));
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Turns the library's exception into the type callers expect, with the graph's name in
        // front.
        state.Fail(std::string("not a JSON document: ") + e.what());
    }
    if (!doc.is_object()) state.Fail("the document must be a JSON object");
    if (doc.value("format", std::string()) != "vv-fsm-graph") state.Fail("\"format\" must be \"vv-fsm-graph\"");
    if (!doc.contains("version") || doc["version"] != 1) state.Fail("\"version\" must be 1");
    auto nodes = doc.find("nodes");
    if (nodes == doc.end() || !nodes->is_array()) state.Fail("\"nodes\" must be a list");

    auto graph = std::make_shared<ScriptableGraph>();
    graph->Name = name;
    // Has to come first: the references in the remember list and in the nodes are looked up among
    // the variables collected here.
    ReadVariables(state, doc, *graph);
    ReadRemember(state, doc, *graph);

    // Numbers and kinds first, so connections can be checked against every node.
    graph->Nodes.reserve(nodes->size());
    // Holds positions in the node list, so a connection can reach its target's payload in the
    // second pass.
    std::unordered_map<std::uint16_t, std::size_t> byId;
    for (const Json& entry : *nodes) {
        if (!entry.is_object()) state.Fail("a node must be an object");
        NodeParameters node;
        // A missing "id" is passed on as a JSON null, which fails as any wrong value does.
        node.Id = NodeNumber(state, entry.contains("id") ? entry["id"] : Json(), "a node's \"id\"");
        node.Name = entry.value("name", std::string());
        if (entry.contains("name") && !entry["name"].is_string()) state.Fail("a node's \"name\" must be text");
        // Appended before its payload is read, so that state.Node can point at it and a failure
        // inside the payload names the node.
        graph->Nodes.push_back(std::move(node));
        state.Node = &graph->Nodes.back();
        // The number is the only thing connections refer to, so two nodes sharing one would make
        // their target ambiguous.
        if (!byId.emplace(state.Node->Id, graph->Nodes.size() - 1).second)
            state.Fail(fmt::format("node number {} is used twice", state.Node->Id));
        // The node entry is itself the authored object; its "id", "name" and "outputs" stand
        // beside "type" and "fields" and are not looked at here.
        state.Node->Data = state.Object<INode>(entry, NodeKind::Node, "a node");
        state.Node = nullptr;
    }

    bool hasStart = false;
    // Second pass: each node now has its number and payload, so an output may lead to a node
    // further down or back to its own.
    for (std::size_t i = 0; i < graph->Nodes.size(); ++i) {
        NodeParameters& node = graph->Nodes[i];
        // The first pass appended one node per entry in the same order, so one index fits both
        // lists.
        const Json& entry = (*nodes)[i];
        state.Node = &node;
        auto outputs = entry.find("outputs");
        if (outputs != entry.end() && !outputs->is_array()) state.Fail("\"outputs\" must be a list");
        if (outputs != entry.end()) {
            int index = 0;
            for (const Json& output : *outputs) {
                // Counted from 1 for messages: the first entry is "output 1".
                ++index;
                state.Place = fmt::format("output {}", index);
                if (!output.is_object()) state.Fail("an output must be an object");
                Connection connection;
                connection.From = {node.Id, Port(state, output, "fromPort")};
                connection.To = {NodeNumber(state, output.contains("to") ? output["to"] : Json(), "\"to\""),
                                 Port(state, output, "toPort")};
                auto target = byId.find(connection.To.Node);
                if (target == byId.end())
                    state.Fail(fmt::format("connection to node {}, which the graph does not have", connection.To.Node));
                // An Any node can only be a source: connections may start there but never lead to
                // it. The payload is never null here, as the first pass fails on a node it cannot
                // make.
                if (graph->Nodes[target->second].Data->StateId() == FsmState::Any)
                    state.Fail(fmt::format("connection to node {}, an Any node", connection.To.Node));
                if (output.contains("trigger")) {
                    if (!output["trigger"].is_string() || output["trigger"].get<std::string>().empty())
                        state.Fail("\"trigger\" must be a non-empty text");
                    // The presence of "trigger" is what makes the connection a trigger one; it can
                    // still carry conditions, which are read below.
                    connection.IsTrigger = true;
                    connection.Trigger = output["trigger"].get<std::string>();
                }
                Json holder = Json::object();
                // Copied into a fresh object so that an output without conditions gives the reader
                // an absent field, hence an empty list. Wrapped is left unset here.
                if (output.contains("conditions")) holder["conditions"] = output["conditions"];
                FieldReader reader(state, &holder);
                connection.Conditions = std::make_shared<const ConditionList>(reader.Conditions("conditions"));
                node.Outputs.push_back(std::move(connection));
            }
            state.Place.clear();
        }
        // Stands after the outputs were read, as it looks at the list they fill. Only the first
        // start node in document order is tested.
        if (!hasStart && node.Data->StateId() == FsmState::Start) {
            hasStart = true;
            if (node.Outputs.empty()) state.Fail("the start node has no outputs");
        }
        state.Node = nullptr;
    }
    // Known only after the loop, since the start node may stand anywhere in the list.
    if (!hasStart) state.Fail("Can't find start node!");
    return graph;
}
}  // namespace

std::shared_ptr<ScriptableGraph> GraphDocument::Load(const Platform::Files::ResourceStore& store,
                                                     const std::string& key, const NodeTypeRegistry& registry) {
    if (key.empty()) throw GraphDocumentException("A graph needs a non-empty key");
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        // The key serves twice: with "Fsm/" in front it finds the document, and alone it becomes
        // the graph's name in messages.
        bytes = store.Load("Fsm/" + key);
    } catch (const std::exception& e) {
        // A store that fails and a store without the document end in the same exception type, so
        // callers handle one kind of failure with two different messages.
        throw GraphDocumentException(fmt::format("Graph '{}': {}", key, e.what()));
    }
    if (!bytes) throw GraphDocumentException(fmt::format("Graph '{}': no document \"Fsm/{}\"", key, key));
    // The view shares the loaded bytes without copying them. They live until the call returns, and
    // the graph keeps its own copies of the texts it read.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), key, registry);
}

std::shared_ptr<ScriptableGraph> ScriptableGraph::FromAsset(const Platform::Assets::DataAsset& asset) {
    // The bytes are read in place. The finished graph does not refer to them, so it can outlive
    // the asset.
    return GraphDocument::Parse(std::string_view(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size()),
                                asset.address);
}

}  // namespace Ecs::Fsm
