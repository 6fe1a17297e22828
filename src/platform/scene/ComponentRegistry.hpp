// Component types by name: the reflection scene, template and view documents are read through.
//
// Each entry has a factory (adds the component to an object) and a field reader (fills it from the
// document's "fields" object). Readers run while the object tree is still inactive, so Awake and OnEnable
// see authored values. References to other objects of the same document are resolved after the whole
// tree is built, through `DocumentContext::Defer`. Registration order does not matter; a name registered
// twice replaces the earlier entry (tests override engine types with doubles that way).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform {

using Json = nlohmann::json;

// A scene, template or view document that cannot be read. The message names the document and the place.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DocumentContext;

class ComponentRegistry {
public:
    using Factory = std::function<Component&(GameObject&)>;
    using Reader = std::function<void(Component&, const Json& fields, DocumentContext&)>;
    // Adds a copy of the component to the object (cloning live objects).
    using Cloner = std::function<Component&(const Component&, GameObject&)>;

    // The registry the engine's own types and the game's types register with.
    static ComponentRegistry& Global();

    template <class T>
    void Register(const std::string& name, std::function<void(T&, const Json&, DocumentContext&)> reader = {}) {
        Entry entry;
        entry.factory = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        if (reader)
            entry.reader = [reader](Component& c, const Json& fields, DocumentContext& ctx) {
                reader(static_cast<T&>(c), fields, ctx);
            };
        if constexpr (std::is_copy_constructible_v<T>) entry.clone = CopyOf<T>();
        _entries[name] = std::move(entry);
        _names[std::type_index(typeid(T))] = name;
    }
    // A type whose instance already exists on every object or needs a custom factory.
    template <class T>
    void RegisterCustom(const std::string& name, Factory factory, Reader reader) {
        Entry entry{std::move(factory), std::move(reader), {}};
        if constexpr (std::is_copy_constructible_v<T>) entry.clone = CopyOf<T>();
        _entries[name] = std::move(entry);
        _names[std::type_index(typeid(T))] = name;
    }
    // Adds a copy of `original` to `target`; fails with DocumentError for a type registered without a
    // copy (or not at all).
    Component& Clone(const Component& original, GameObject& target) const;
    bool Has(const std::string& name) const { return _entries.count(name) != 0; }
    // Adds the named component to `object` and reads its fields. Fails with DocumentError for an unknown
    // name or a field the reader rejects.
    Component& Create(const std::string& name, GameObject& object, const Json& fields, DocumentContext& ctx) const;

private:
    struct Entry {
        Factory factory;
        Reader reader;
        Cloner clone;
    };
    template <class T>
    static Cloner CopyOf() {
        return
            [](const Component& c, GameObject& o) -> Component& { return o.AddComponent<T>(static_cast<const T&>(c)); };
    }
    std::map<std::string, Entry> _entries;
    std::map<std::type_index, std::string> _names;
};

// What a field reader can use while a document is read.
class DocumentContext {
public:
    explicit DocumentContext(std::string documentName) : _documentName(std::move(documentName)) {}
    const std::string& GetDocumentName() const { return _documentName; }

    // Runs `resolve` once the whole tree exists (in call order), e.g. to look up a referenced object.
    void Defer(std::function<void()> resolve) { _deferred.push_back(std::move(resolve)); }
    // An object of this document by its "id", or nullptr.
    GameObject* FindById(const std::string& id) const;
    // An object by "id", failing with DocumentError when there is none.
    GameObject& RequireById(const std::string& id) const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    friend class DocumentReader;
    std::string _documentName;
    std::map<std::string, Weak<GameObject>> _ids;
    std::vector<std::function<void()>> _deferred;
};

// Typed field access with clear errors: "<document>: field '<name>' ...".
namespace Fields {
float GetFloat(const Json& fields, const char* name, float fallback, const DocumentContext& ctx);
int GetInt(const Json& fields, const char* name, int fallback, const DocumentContext& ctx);
bool GetBool(const Json& fields, const char* name, bool fallback, const DocumentContext& ctx);
std::string GetString(const Json& fields, const char* name, const std::string& fallback, const DocumentContext& ctx);
// Vectors and colours are JSON lists of numbers: [x, y], [x, y, z], [r, g, b] or [r, g, b, a].
Vector2 GetVector2(const Json& fields, const char* name, Vector2 fallback, const DocumentContext& ctx);
Vector3 GetVector3(const Json& fields, const char* name, Vector3 fallback, const DocumentContext& ctx);
Color GetColor(const Json& fields, const char* name, Color fallback, const DocumentContext& ctx);
}  // namespace Fields

}  // namespace Platform
