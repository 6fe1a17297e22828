#include "platform/scene/ComponentRegistry.hpp"

#include <nlohmann/json.hpp>

namespace Platform {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

Component& ComponentRegistry::Clone(const Component& original, GameObject& target) const {
    auto name = _names.find(std::type_index(typeid(original)));
    auto entry = name == _names.end() ? _entries.end() : _entries.find(name->second);
    if (entry == _entries.end() || !entry->second.clone)
        throw DocumentError("cannot clone '" + original.GetName() + "': its component " + original.TypeName() +
                            " is not registered with a copy");
    return entry->second.clone(original, target);
}

Component& ComponentRegistry::Create(const std::string& name, GameObject& object, const Json& fields,
                                     DocumentContext& ctx) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) ctx.Fail("unknown component type '" + name + "' on '" + object.GetName() + "'");
    if (!fields.is_null() && !fields.is_object())
        ctx.Fail("the fields of '" + name + "' on '" + object.GetName() + "' are not an object");
    Component& component = it->second.factory(object);
    if (it->second.reader) {
        try {
            it->second.reader(component, fields.is_null() ? Json::object() : fields, ctx);
        } catch (const DocumentError&) {
            throw;
        } catch (const std::exception& e) {
            ctx.Fail("component '" + name + "' on '" + object.GetName() + "': " + e.what());
        }
    }
    return component;
}

GameObject* DocumentContext::FindById(const std::string& id) const {
    auto it = _ids.find(id);
    return it == _ids.end() ? nullptr : it->second.Get();
}

GameObject& DocumentContext::RequireById(const std::string& id) const {
    GameObject* object = FindById(id);
    if (object == nullptr) Fail("no object with id '" + id + "'");
    return *object;
}

void DocumentContext::Fail(const std::string& what) const { throw DocumentError(_documentName + ": " + what); }

namespace Fields {

namespace {
const Json* Member(const Json& fields, const char* name) {
    auto it = fields.find(name);
    return it == fields.end() || it->is_null() ? nullptr : &*it;
}
}  // namespace

float GetFloat(const Json& fields, const char* name, float fallback, const DocumentContext& ctx) {
    const Json* v = Member(fields, name);
    if (v == nullptr) return fallback;
    if (!v->is_number()) ctx.Fail(std::string("field '") + name + "' is not a number");
    return v->get<float>();
}

int GetInt(const Json& fields, const char* name, int fallback, const DocumentContext& ctx) {
    const Json* v = Member(fields, name);
    if (v == nullptr) return fallback;
    if (!v->is_number_integer()) ctx.Fail(std::string("field '") + name + "' is not an integer");
    const auto value = v->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) ctx.Fail(std::string("field '") + name + "' is out of range");
    return static_cast<int>(value);
}

bool GetBool(const Json& fields, const char* name, bool fallback, const DocumentContext& ctx) {
    const Json* v = Member(fields, name);
    if (v == nullptr) return fallback;
    if (!v->is_boolean()) ctx.Fail(std::string("field '") + name + "' is not a boolean");
    return v->get<bool>();
}

std::string GetString(const Json& fields, const char* name, const std::string& fallback, const DocumentContext& ctx) {
    const Json* v = Member(fields, name);
    if (v == nullptr) return fallback;
    if (!v->is_string()) ctx.Fail(std::string("field '") + name + "' is not a text");
    return v->get<std::string>();
}

namespace {
std::vector<float> Numbers(const Json& fields, const char* name, size_t min, size_t max, const DocumentContext& ctx) {
    const Json* v = Member(fields, name);
    std::vector<float> out;
    if (v == nullptr) return out;
    if (!v->is_array() || v->size() < min || v->size() > max)
        ctx.Fail(std::string("field '") + name + "' is not a list of " + std::to_string(min) + " to " +
                 std::to_string(max) + " numbers");
    for (const auto& n : *v) {
        if (!n.is_number()) ctx.Fail(std::string("field '") + name + "' holds a value that is not a number");
        out.push_back(n.get<float>());
    }
    return out;
}
}  // namespace

Vector2 GetVector2(const Json& fields, const char* name, Vector2 fallback, const DocumentContext& ctx) {
    auto n = Numbers(fields, name, 2, 2, ctx);
    return n.empty() ? fallback : Vector2{n[0], n[1]};
}

Vector3 GetVector3(const Json& fields, const char* name, Vector3 fallback, const DocumentContext& ctx) {
    auto n = Numbers(fields, name, 3, 3, ctx);
    return n.empty() ? fallback : Vector3{n[0], n[1], n[2]};
}

Color GetColor(const Json& fields, const char* name, Color fallback, const DocumentContext& ctx) {
    auto n = Numbers(fields, name, 3, 4, ctx);
    if (n.empty()) return fallback;
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace Fields

}  // namespace Platform
