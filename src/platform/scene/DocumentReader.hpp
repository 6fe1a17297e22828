// Builds object trees from scene, template and view documents (JSON, see docs/formats/scene-document.md).
//
// A tree is built inactive, its components' fields are read, deferred references are resolved, and only
// then is it activated, so Awake/OnEnable see the authored state. Building is all-or-nothing: on any
// error the partly built objects are destroyed (none of them has run a callback) and DocumentError is
// thrown. Nested "template" entries are looked up in the given template library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform {

class TemplateLibrary;

// A world position and rotation an instance starts at.
struct Pose {
    Vector3 Position;
    Quaternion Rotation;
};

class DocumentReader {
public:
    explicit DocumentReader(SceneManager& manager, const ComponentRegistry& registry = ComponentRegistry::Global(),
                            const TemplateLibrary* templates = nullptr)
        : _manager(manager), _registry(registry), _templates(templates) {}

    // Adds the root objects of a scene document ({"format": "vv-scene", "objects": [...]}) to `scene`.
    void LoadScene(const Json& document, const std::string& documentName, Scene& scene) const;
    // Builds one object tree under `parent` (nullptr: a root of the active scene) and activates it as
    // authored. `objectJson` is an object entry (the "root" of a template document). With a pose, the
    // root is moved there (world space; its authored local scale stays) before activation, so Awake and
    // OnEnable already see it in place.
    GameObject& Build(const Json& objectJson, const std::string& documentName, Transform* parent,
                      const std::optional<Pose>& pose = std::nullopt) const;

    // Checks the "format" and "version" members; `format` is "vv-scene" or "vv-template".
    static void CheckHeader(const Json& document, const std::string& format, const std::string& documentName);

private:
    GameObject& BuildObject(const Json& o, DocumentContext& ctx, Transform* parent, int depth) const;
    void ReadTransform(const Json& o, Transform& transform, DocumentContext& ctx) const;
    static void Finish(DocumentContext& ctx);

    SceneManager& _manager;
    const ComponentRegistry& _registry;
    const TemplateLibrary* _templates;
};

}  // namespace Platform
