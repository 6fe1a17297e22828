// Reference fields of scene, template and view documents: a field names another object of the same
// document by its "id", or a list of them, and is resolved once the whole tree exists (through
// `DocumentContext::Defer`, so the target must live as long as the document's reading: a member of
// the component being read).
//
// An absent, null or empty ("") field leaves the target as it was, unless the field is required. Each
// fault fails the document with one message that names the field:
//   "field 'f' is needed"                       required and absent, null or empty
//   "field 'f' is not an object id"             not a text
//   "field 'f' is not a list of object ids"     a list field that is not a list
//   "field 'f': entry 2 is not an object id"    a list entry that is not a text, or empty
//   "field 'f': no object with id 'x'"          no object of the document has that id
//   "field 'f': object 'x' has no such component"
// A list is resolved whole, in authored order, and replaces the target.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Fields {

enum class Need { Optional, Required };

// The id a reference field holds; empty when it is absent and not required.
std::string ReferenceId(const Json& fields, const char* name, Need need, const DocumentContext& ctx);
// The ids a list field holds; nothing when it is absent and not required.
std::optional<std::vector<std::string>> ReferenceIds(const Json& fields, const char* name, Need need,
                                                     const DocumentContext& ctx);
// The object an id of field `field` names (once the tree exists).
GameObject& ReferencedObject(const DocumentContext& ctx, const std::string& field, const std::string& id);
[[noreturn]] void FailNoComponent(const DocumentContext& ctx, const std::string& field, const std::string& id);

// The first T on the object an id of field `field` names.
template <class T>
T& ReferencedComponent(const DocumentContext& ctx, const std::string& field, const std::string& id) {
    static_assert(std::is_base_of_v<Component, T>, "an object is read with ReadObject");
    T* component = ReferencedObject(ctx, field, id).template GetComponent<T>();
    if (component == nullptr) FailNoComponent(ctx, field, id);
    return *component;
}

// The component T on the object the field names.
template <class T>
void ReadReference(const Json& fields, const char* name, Weak<T>& target, DocumentContext& ctx,
                   Need need = Need::Optional) {
    std::string id = ReferenceId(fields, name, need, ctx);
    if (id.empty()) return;
    ctx.Defer([&target, &ctx, field = std::string(name), id = std::move(id)] {
        target = Weak<T>::From(&ReferencedComponent<T>(ctx, field, id));
    });
}

// The component on each object the list names. `Found` is the type looked up when the target holds a
// base of it (default: the target's own type).
template <class Found = void, class Held>
void ReadReferences(const Json& fields, const char* name, std::vector<Weak<Held>>& target, DocumentContext& ctx,
                    Need need = Need::Optional) {
    using T = std::conditional_t<std::is_void_v<Found>, Held, Found>;
    auto ids = ReferenceIds(fields, name, need, ctx);
    if (!ids) return;
    ctx.Defer([&target, &ctx, field = std::string(name), ids = std::move(*ids)] {
        std::vector<Weak<Held>> resolved;
        resolved.reserve(ids.size());
        for (const std::string& id : ids) resolved.push_back(Weak<Held>::From(&ReferencedComponent<T>(ctx, field, id)));
        target = std::move(resolved);
    });
}

// The object the field names.
void ReadObject(const Json& fields, const char* name, Weak<GameObject>& target, DocumentContext& ctx,
                Need need = Need::Optional);
// The transform of the object the field names.
void ReadTransform(const Json& fields, const char* name, Weak<Transform>& target, DocumentContext& ctx,
                   Need need = Need::Optional);

}  // namespace Platform::Fields
