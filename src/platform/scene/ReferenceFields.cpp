/*
 * Turns the id texts of a document into handles on objects in two steps. The shape of a field is
 * checked at once, while its JSON is at hand; the lookup of the id waits in a deferred closure,
 * since the object named may not have been built yet. ReadObject and ReadTransform follow that
 * path here, as the templates of the header do for components, and both steps report faults
 * through the document context.
 */
#include "platform/scene/ReferenceFields.hpp"

#include <nlohmann/json.hpp>

namespace Platform::Fields {

namespace {
std::string Quoted(const char* name) { return std::string("field '") + name + "'"; }
}  // namespace

// Absent, null and "" all come out as an empty id, so callers need one test for "leave the target
// alone".
std::string ReferenceId(const Json& fields, const char* name, Need need, const DocumentContext& ctx) {
    auto it = fields.find(name);
    std::string id;
    if (it != fields.end() && !it->is_null()) {
        if (!it->is_string()) ctx.Fail(Quoted(name) + " is not an object id");
        id = it->get<std::string>();
    }
    if (id.empty() && need == Need::Required) ctx.Fail(Quoted(name) + " is needed");
    return id;
}

std::optional<std::vector<std::string>> ReferenceIds(const Json& fields, const char* name, Need need,
                                                     const DocumentContext& ctx) {
    auto it = fields.find(name);
    if (it == fields.end() || it->is_null()) {
        if (need == Need::Required) ctx.Fail(Quoted(name) + " is needed");
        return std::nullopt;
    }
    if (!it->is_array()) ctx.Fail(Quoted(name) + " is not a list of object ids");
    std::vector<std::string> ids;
    ids.reserve(it->size());
    for (const Json& entry : *it) {
        // Each accepted entry is appended before the next is checked, so ids.size() is the index
        // of the entry at hand: ["a", "b", 5] fails with "entry 2".
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            ctx.Fail(Quoted(name) + ": entry " + std::to_string(ids.size()) + " is not an object id");
        ids.push_back(entry.get<std::string>());
    }
    return ids;
}

GameObject& ReferencedObject(const DocumentContext& ctx, const std::string& field, const std::string& id) {
    GameObject* object = ctx.FindById(id);
    // Fail does not return, which is what allows the dereference below.
    if (object == nullptr) ctx.Fail("field '" + field + "': no object with id '" + id + "'");
    return *object;
}

void FailNoComponent(const DocumentContext& ctx, const std::string& field, const std::string& id) {
    ctx.Fail("field '" + field + "': object '" + id + "' has no such component");
}

void ReadObject(const Json& fields, const char* name, Weak<GameObject>& target, DocumentContext& ctx, Need need) {
    std::string id = ReferenceId(fields, name, need, ctx);
    if (id.empty()) return;
    // The closure outlives this call, so it owns copies of the name and the id; target and ctx are
    // held by reference and must still exist when it runs.
    ctx.Defer([&target, &ctx, field = std::string(name), id = std::move(id)] {
        target = Weak<GameObject>::From(&ReferencedObject(ctx, field, id));
    });
}

void ReadTransform(const Json& fields, const char* name, Weak<Transform>& target, DocumentContext& ctx, Need need) {
    std::string id = ReferenceId(fields, name, need, ctx);
    if (id.empty()) return;
    ctx.Defer([&target, &ctx, field = std::string(name), id = std::move(id)] {
        target = Weak<Transform>::From(&ReferencedObject(ctx, field, id).GetTransform());
    });
}

}  // namespace Platform::Fields
