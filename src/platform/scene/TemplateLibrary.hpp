// Object templates: named object trees read from template documents, instantiated any number of times.
//
// Every instantiation builds fresh objects and components from the document, so instances share nothing.
// The library keeps the parsed documents (one JSON tree per template); `Instantiate` allocates the new
// objects only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/scene/DocumentReader.hpp"

namespace Platform {

class TemplateLibrary {
public:
    explicit TemplateLibrary(const ComponentRegistry& registry = ComponentRegistry::Global()) : _registry(registry) {}

    // Adds or replaces a template from its document ({"format": "vv-template", "root": {...}}).
    // Fails with DocumentError on a bad header or a missing root.
    void Add(const std::string& name, Json document);
    bool Has(const std::string& name) const { return _templates.count(name) != 0; }
    void Remove(const std::string& name) { _templates.erase(name); }
    // The root object entry of a template, or nullptr.
    const Json* FindRoot(const std::string& name) const;

    // A new instance under `parent` (nullptr: a root of the active scene), local pose as authored.
    // Fails with DocumentError for an unknown name or a document that cannot be built.
    GameObject& Instantiate(const std::string& name, Transform* parent = nullptr,
                            SceneManager& manager = SceneManager::Current()) const;
    // A new instance placed at `pose` (world space) before its behaviours wake.
    GameObject& Instantiate(const std::string& name, const Pose& pose, Transform* parent = nullptr,
                            SceneManager& manager = SceneManager::Current()) const;

private:
    const ComponentRegistry& _registry;
    std::map<std::string, std::shared_ptr<const Json>> _templates;
};

}  // namespace Platform
