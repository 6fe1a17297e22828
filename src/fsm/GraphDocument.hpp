#pragma once
// Graph documents: the JSON form of a state-machine graph (docs/formats/fsm-graph.md) and the
// registry of the node types a document may name. A document that cannot be read fails as a whole
// with GraphDocumentException naming the graph and, where it applies, the node; nothing of it is
// kept. Every type reads its own authored fields through FieldReader.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>
#include <vector>

#include "fsm/Blackboard.hpp"
#include "fsm/Graph.hpp"

namespace Platform::Files {
class ResourceStore;
}

namespace Ecs::Fsm {

class GraphDocumentException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class NodeKind { Node, Action, Condition, Value };

class NodeTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<IAuthored>()>;

    // The registry documents are read with; holds the built-in types, other subsystems add theirs.
    static NodeTypeRegistry& Global();
    // A registry with the built-in types only.
    static NodeTypeRegistry WithBuiltIns();

    // Registering a name again replaces the earlier type.
    template <class T>
    void Register(const std::string& name) {
        Add(name, KindOf<T>(), [] { return std::static_pointer_cast<IAuthored>(std::make_shared<T>()); });
        _types.at(name).Type = typeid(T);
        _names.insert_or_assign(std::type_index(typeid(T)), name);
    }
    void Add(const std::string& name, NodeKind kind, Factory factory);
    bool Has(const std::string& name) const { return _types.count(name) != 0; }
    // Null for an unknown name; the kind is reported through `kind`.
    std::shared_ptr<IAuthored> Create(const std::string& name, NodeKind& kind) const;
    // The name an object's type is registered under; null when it is not (or was replaced).
    const std::string* NameOf(const IAuthored& object) const;

    template <class T>
    static constexpr NodeKind KindOf() {
        if constexpr (std::is_base_of_v<INode, T>)
            return NodeKind::Node;
        else if constexpr (std::is_base_of_v<IFsmAction, T>)
            return NodeKind::Action;
        else if constexpr (std::is_base_of_v<AFsmTransitionCondition, T>)
            return NodeKind::Condition;
        else {
            static_assert(std::is_base_of_v<ABlackboardVariableValue<>, T>, "not a graph node type");
            return NodeKind::Value;
        }
    }

private:
    struct Entry {
        NodeKind Kind;
        Factory Make;
        std::type_index Type = typeid(void);  // void: added without a type
    };
    std::map<std::string, Entry> _types;
    std::map<std::type_index, std::string> _names;
};

class GraphReadState;

// Typed access to one object's "fields", failing with GraphDocumentException naming the graph,
// the node and the field. Absent optional fields give the fallback.
class FieldReader {
public:
    FieldReader(GraphReadState& state, const void* fields) : _state(&state), _fields(fields) {}

    bool Bool(const char* name, bool fallback = false);
    double Number(const char* name, double fallback = 0.0);
    float Float(const char* name, float fallback = 0.0f);
    int Int(const char* name, int fallback = 0);
    std::string Text(const char* name, const std::string& fallback = {});
    Platform::Vector3 Vector3(const char* name, Platform::Vector3 fallback = {});
    // One of the names (a text in the document), given as its index in the list.
    int Choice(const char* name, std::initializer_list<const char*> names, int fallback = 0);

    // A reference whose variable (or constant) must hold a T when the graph declares it.
    template <class T>
    BlackboardReference Reference(const char* name) {
        return ReferenceChecked(name, &Holds<T>, TypeLabel<T>());
    }
    // A reference of any value type.
    BlackboardReference Reference(const char* name) { return ReferenceChecked(name, nullptr, ""); }
    template <class T>
    std::vector<BlackboardReference> References(const char* name) {
        return ReferencesChecked(name, &Holds<T>, TypeLabel<T>());
    }
    ConditionList Conditions(const char* name);
    ActionList Actions(const char* name);

    [[noreturn]] void Fail(const std::string& what) const;

private:
    using TypeTest = bool (*)(const ABlackboardVariableValue<>&);
    template <class T>
    static bool Holds(const ABlackboardVariableValue<>& value) {
        if constexpr (std::is_void_v<T>)
            return true;
        else
            return value.template As<T>() != nullptr;
    }
    template <class T>
    static const char* TypeLabel() {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, int>)
            return "int";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, double>)
            return "double";
        else if constexpr (std::is_same_v<T, std::string>)
            return "text";
        else if constexpr (std::is_same_v<T, Platform::Vector3>)
            return "vector";
        else
            return "value";
    }
    BlackboardReference ReferenceChecked(const char* name, TypeTest test, const char* label);
    std::vector<BlackboardReference> ReferencesChecked(const char* name, TypeTest test, const char* label);
    const void* Field(const char* name) const;

    GraphReadState* _state;
    const void* _fields;  // the JSON object, or null when the object has no fields
};

class GraphWriteState;

// Writes one object's "fields" under the names its Read takes. An empty reference is left out, as
// reading an absent field gives one.
class FieldWriter {
public:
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

private:
    GraphWriteState* _state;
    void* _fields;  // the JSON object being filled
};

struct GraphDocument {
    // Documents larger than this are refused before parsing.
    static constexpr std::size_t MaximumSize = 4u << 20;
    // Conditions and actions nested deeper than this are refused.
    static constexpr int MaximumDepth = 16;

    static std::shared_ptr<ScriptableGraph> Parse(std::string_view text, const std::string& name,
                                                  const NodeTypeRegistry& registry = NodeTypeRegistry::Global());
    // The document of a graph, which Parse reads back into the same graph. An object whose type the
    // registry does not know fails with GraphDocumentException.
    static std::string Write(const ScriptableGraph& graph,
                             const NodeTypeRegistry& registry = NodeTypeRegistry::Global());
    // What is wrong with a document for the data check: the reason Parse refuses it, or else every
    // variable name a reference uses that the graph does not declare (empty when it is sound).
    static std::vector<std::string> Check(std::string_view text, const std::string& name,
                                          const NodeTypeRegistry& registry = NodeTypeRegistry::Global());
    // The document "Fsm/<key>" of the store (a .json file); missing: GraphDocumentException.
    static std::shared_ptr<ScriptableGraph> Load(const Platform::Files::ResourceStore& store, const std::string& key,
                                                 const NodeTypeRegistry& registry = NodeTypeRegistry::Global());
};

}  // namespace Ecs::Fsm
