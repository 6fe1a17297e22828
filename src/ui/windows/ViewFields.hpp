#pragma once
// Readers of the game windows' view components: references to objects and components of the same view
// document by their ids, resolved once the whole document exists, and the fields every pooled list of
// the windows carries. Errors name the field and the object ("<document>: ...").

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "ui/windows/PooledRows.hpp"

namespace Ui::ViewFields {

using Platform::DocumentContext;
using Platform::Json;

// The object with the field's id; an absent field leaves `target` empty.
inline void ReadObject(const Json& fields, const char* name, Platform::Weak<Platform::GameObject>& target,
                       DocumentContext& ctx) {
    const std::string id = Platform::Fields::GetString(fields, name, "", ctx);
    if (id.empty()) return;
    ctx.Defer([&target, id, &ctx] { target = Platform::Weak<Platform::GameObject>::From(&ctx.RequireById(id)); });
}

inline void ReadTransform(const Json& fields, const char* name, Platform::Weak<Platform::Transform>& target,
                          DocumentContext& ctx) {
    const std::string id = Platform::Fields::GetString(fields, name, "", ctx);
    if (id.empty()) return;
    ctx.Defer([&target, id, &ctx] {
        target = Platform::Weak<Platform::Transform>::From(&ctx.RequireById(id).GetTransform());
    });
}

// The component T on the object with the field's id.
template <class T>
void ReadReference(const Json& fields, const char* name, Platform::Weak<T>& target, DocumentContext& ctx) {
    const std::string id = Platform::Fields::GetString(fields, name, "", ctx);
    if (id.empty()) return;
    ctx.Defer([&target, id, &ctx, field = std::string(name)] {
        T* component = ctx.RequireById(id).template GetComponent<T>();
        if (component == nullptr) ctx.Fail("field '" + field + "': object '" + id + "' has no matching component");
        target = Platform::Weak<T>::From(component);
    });
}

// A list of object ids whose objects carry T, in list order.
template <class T>
void ReadReferences(const Json& fields, const char* name, std::vector<Platform::Weak<T>>& target,
                    DocumentContext& ctx) {
    auto it = fields.find(name);
    if (it == fields.end()) return;
    if (!it->is_array()) ctx.Fail(std::string("field '") + name + "' is not a list of object ids");
    std::vector<std::string> ids;
    for (const Json& id : *it) {
        if (!id.is_string()) ctx.Fail(std::string("an entry of '") + name + "' is not an object id");
        ids.push_back(id.get<std::string>());
    }
    ctx.Defer([&target, ids = std::move(ids), &ctx, field = std::string(name)] {
        for (const std::string& id : ids) {
            T* component = ctx.RequireById(id).template GetComponent<T>();
            if (component == nullptr) ctx.Fail("field '" + field + "': object '" + id + "' has no matching component");
            target.push_back(Platform::Weak<T>::From(component));
        }
    });
}

// A pooled list: "scrollRect", "elementSize", "prefab", "container" and "nullContainer" (all needed).
template <class List>
void ReadRowList(List& list, const Json& fields, DocumentContext& ctx) {
    for (const char* name : {"scrollRect", "prefab", "container", "nullContainer"})
        if (Platform::Fields::GetString(fields, name, "", ctx).empty())
            ctx.Fail(std::string("a pooled list needs '") + name + "'");
    ReadReference(fields, "scrollRect", list._scrollRect, ctx);
    list._elementSize = Platform::Fields::GetFloat(fields, "elementSize", list._elementSize, ctx);
    ReadObject(fields, "prefab", list.Parts.Prefab, ctx);
    ReadTransform(fields, "container", list.Parts.Container, ctx);
    ReadTransform(fields, "nullContainer", list.Parts.NullContainer, ctx);
}

}  // namespace Ui::ViewFields
