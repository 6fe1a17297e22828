#include "platform/scene/DocumentReader.hpp"

#include <nlohmann/json.hpp>

#include "platform/scene/TemplateLibrary.hpp"

namespace Platform {

namespace {
// Deep enough for any authored tree; stops a template that (indirectly) nests itself.
constexpr int MaxDepth = 64;
}  // namespace

void DocumentReader::CheckHeader(const Json& document, const std::string& format, const std::string& documentName) {
    if (!document.is_object()) throw DocumentError(documentName + ": the document is not a JSON object");
    auto f = document.find("format");
    if (f == document.end() || !f->is_string() || f->get<std::string>() != format)
        throw DocumentError(documentName + ": expected format '" + format + "'");
    auto v = document.find("version");
    if (v == document.end() || !v->is_number_integer() || v->get<int>() != 1)
        throw DocumentError(documentName + ": unsupported version (expected 1)");
}

void DocumentReader::LoadScene(const Json& document, const std::string& documentName, Scene& scene) const {
    CheckHeader(document, "vv-scene", documentName);
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array())
        throw DocumentError(documentName + ": 'objects' is missing or not a list");
    DocumentContext ctx(documentName);
    std::vector<std::pair<Weak<GameObject>, bool>> roots;
    try {
        for (const auto& o : *objects) {
            GameObject& root = BuildObject(o, ctx, nullptr, 0);
            _manager.MoveGameObjectToScene(root, scene);
            roots.emplace_back(Weak<GameObject>::From(&root), o.value("active", true));
        }
        Finish(ctx);
    } catch (...) {
        for (auto& [root, active] : roots)
            if (auto* r = root.Get()) _manager.Destroy(*r);
        throw;
    }
    for (auto& [root, active] : roots)
        if (auto* r = root.Get()) r->SetActive(active);
}

GameObject& DocumentReader::Build(const Json& objectJson, const std::string& documentName, Transform* parent,
                                  const std::optional<Pose>& pose) const {
    DocumentContext ctx(documentName);
    GameObject* root = nullptr;
    try {
        root = &BuildObject(objectJson, ctx, parent, 0);
        Finish(ctx);
    } catch (...) {
        if (root != nullptr) _manager.Destroy(*root);
        throw;
    }
    if (pose) root->GetTransform().SetPositionAndRotation(pose->Position, pose->Rotation);
    root->SetActive(objectJson.value("active", true));
    return *root;
}

void DocumentReader::Finish(DocumentContext& ctx) {
    // Deferred resolvers may add more (a reference to a nested template's object): run until none left.
    for (size_t i = 0; i < ctx._deferred.size(); ++i) {
        auto resolve = std::move(ctx._deferred[i]);
        resolve();
    }
    ctx._deferred.clear();
}

GameObject& DocumentReader::BuildObject(const Json& o, DocumentContext& ctx, Transform* parent, int depth) const {
    if (depth > MaxDepth) ctx.Fail("objects nested deeper than " + std::to_string(MaxDepth));
    if (!o.is_object()) ctx.Fail("an object entry is not a JSON object");
    const Json* nested = nullptr;
    if (auto t = o.find("template"); t != o.end()) {
        if (!t->is_string()) ctx.Fail("'template' is not a text");
        const std::string name = t->get<std::string>();
        nested = _templates != nullptr ? _templates->FindRoot(name) : nullptr;
        if (nested == nullptr) ctx.Fail("unknown template '" + name + "'");
    }
    const Json& source = nested != nullptr ? *nested : o;
    std::string name = Fields::GetString(o, "name", Fields::GetString(source, "name", "GameObject", ctx), ctx);

    GameObject* created = nullptr;
    try {
        created = &_manager.CreateGameObject(name, parent);
        GameObject& object = *created;
        // Built inactive; the caller activates the finished tree.
        object.SetActive(false);
        if (depth > 0)
            object.SetActive(Fields::GetBool(o, "active", Fields::GetBool(source, "active", true, ctx), ctx));
        object.SetLayer(Fields::GetInt(o, "layer", Fields::GetInt(source, "layer", 0, ctx), ctx));
        object.SetTag(Fields::GetString(o, "tag", Fields::GetString(source, "tag", UntaggedTag, ctx), ctx));
        if (auto id = o.find("id"); id != o.end()) {
            if (!id->is_string()) ctx.Fail("'id' of '" + name + "' is not a text");
            ctx._ids[id->get<std::string>()] = Weak<GameObject>::From(&object);
        }
        if (nested != nullptr) ReadTransform(source, object.GetTransform(), ctx);
        ReadTransform(o, object.GetTransform(), ctx);
        for (const Json* entry : {nested, &o}) {
            if (entry == nullptr) continue;
            auto components = entry->find("components");
            if (components == entry->end()) continue;
            if (!components->is_array()) ctx.Fail("'components' of '" + name + "' is not a list");
            for (const auto& c : *components) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    ctx.Fail("a component of '" + name + "' has no type");
                _registry.Create(c["type"].get<std::string>(), object, c.value("fields", Json()), ctx);
            }
        }
        for (const Json* entry : {nested, &o}) {
            if (entry == nullptr) continue;
            auto children = entry->find("children");
            if (children == entry->end()) continue;
            if (!children->is_array()) ctx.Fail("'children' of '" + name + "' is not a list");
            for (const auto& child : *children) BuildObject(child, ctx, &object.GetTransform(), depth + 1);
        }
        return object;
    } catch (...) {
        if (created != nullptr && depth == 0) _manager.Destroy(*created);
        throw;
    }
}

void DocumentReader::ReadTransform(const Json& o, Transform& transform, DocumentContext& ctx) const {
    auto t = o.find("transform");
    if (t == o.end()) return;
    if (!t->is_object()) ctx.Fail("'transform' of '" + transform.GetName() + "' is not an object");
    transform.SetLocalPosition(Fields::GetVector3(*t, "position", transform.GetLocalPosition(), ctx));
    if (t->contains("rotation"))
        transform.SetLocalEulerAngles(Fields::GetVector3(*t, "rotation", Vector3::Zero(), ctx));
    transform.SetLocalScale(Fields::GetVector3(*t, "scale", transform.GetLocalScale(), ctx));
}

}  // namespace Platform
