#pragma once
// Graph documents: the JSON form of a state-machine graph (docs/formats/fsm-graph.md) and the
// registry of the node types a document may name. A document that cannot be read fails as a whole
// with GraphDocumentException naming the graph and, where it applies, the node; nothing of it is
// kept. Every type names its authored fields once, in VisitFields, for reading and writing alike.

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
    // Every registered name, in order.
    std::vector<std::string> Names() const;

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

// The value type a reference must lead to where the graph declares its variable; no test: any type.
struct ReferenceType {
    using Test = bool (*)(const ABlackboardVariableValue<>&);
    Test Holds = nullptr;
    const char* Label = "";

    template <class T>
    static ReferenceType Of() {
        return {&HoldsA<T>, LabelOf<T>()};
    }

private:
    template <class T>
    static bool HoldsA(const ABlackboardVariableValue<>& value) {
        if constexpr (std::is_void_v<T>)
            return true;
        else
            return value.template As<T>() != nullptr;
    }
    template <class T>
    static const char* LabelOf() {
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
};

// One object's authored fields, each named once with its key. Reading fills them from a document
// (an absent field takes its fallback); writing puts them into one under the same keys.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // True while the fields are being filled: a node that keeps a field in another form converts it then.
    virtual bool Reading() const = 0;
    // Fails with GraphDocumentException naming the graph and the node.
    [[noreturn]] virtual void Fail(const std::string& what) const = 0;

    void Bool(const char* name, bool& value, bool fallback = false) { OnBool(name, value, fallback); }
    void Number(const char* name, double& value, double fallback = 0.0) { OnNumber(name, value, fallback); }
    void Float(const char* name, float& value, float fallback = 0.0f) { OnFloat(name, value, fallback); }
    void Int(const char* name, int& value, int fallback = 0) { OnInt(name, value, fallback); }
    void Text(const char* name, std::string& value, const std::string& fallback = {}) { OnText(name, value, fallback); }
    void Vector3(const char* name, Platform::Vector3& value, Platform::Vector3 fallback = {}) {
        OnVector3(name, value, fallback);
    }
    // One of the names (a text in the document), kept as its index in the list.
    template <class E>
    void Choice(const char* name, std::initializer_list<const char*> names, E& value, E fallback = E{}) {
        int index = static_cast<int>(value);
        OnChoice(name, names, index, static_cast<int>(fallback));
        value = static_cast<E>(index);
    }
    // A reference whose variable (or constant) must hold a T when the graph declares it.
    template <class T>
    void Reference(const char* name, BlackboardReference& reference) {
        OnReference(name, reference, ReferenceType::Of<T>());
    }
    // A reference of any value type.
    void Reference(const char* name, BlackboardReference& reference) { OnReference(name, reference, {}); }
    template <class T>
    void References(const char* name, std::vector<BlackboardReference>& references) {
        OnReferences(name, references, ReferenceType::Of<T>());
    }
    void Conditions(const char* name, ConditionList& conditions) { OnConditions(name, conditions); }
    void Actions(const char* name, ActionList& actions) { OnActions(name, actions); }

protected:
    virtual void OnBool(const char* name, bool& value, bool fallback) = 0;
    virtual void OnNumber(const char* name, double& value, double fallback) = 0;
    virtual void OnFloat(const char* name, float& value, float fallback) = 0;
    virtual void OnInt(const char* name, int& value, int fallback) = 0;
    virtual void OnText(const char* name, std::string& value, const std::string& fallback) = 0;
    virtual void OnVector3(const char* name, Platform::Vector3& value, Platform::Vector3 fallback) = 0;
    virtual void OnChoice(const char* name, std::initializer_list<const char*> names, int& index, int fallback) = 0;
    virtual void OnReference(const char* name, BlackboardReference& reference, ReferenceType type) = 0;
    virtual void OnReferences(const char* name, std::vector<BlackboardReference>& references, ReferenceType type) = 0;
    virtual void OnConditions(const char* name, ConditionList& conditions) = 0;
    virtual void OnActions(const char* name, ActionList& actions) = 0;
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
