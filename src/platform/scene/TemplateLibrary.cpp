/*
 * Keeps parsed template documents by name and builds a new object tree from a stored root entry on
 * request. Both Instantiate overloads look the entry up with FindRoot and hand it to a temporary
 * DocumentReader, which also receives this library.
 */
#include "platform/scene/TemplateLibrary.hpp"

#include <nlohmann/json.hpp>

namespace Platform {

void TemplateLibrary::Add(const std::string& name, Json document) {
    DocumentReader::CheckHeader(document, "vv-template", name);
    auto root = document.find("root");
    if (root == document.end() || !root->is_object())
        throw DocumentError(name + ": 'root' is missing or not an object");
    // Replacing or removing a name frees its document, so pointers from FindRoot end there.
    _templates[name] = std::make_shared<const Json>(std::move(document));
}

const Json* TemplateLibrary::FindRoot(const std::string& name) const {
    auto it = _templates.find(name);
    // Add has already checked that "root" exists, which the const operator[] requires.
    return it == _templates.end() ? nullptr : &(*it->second)["root"];
}

GameObject& TemplateLibrary::Instantiate(const std::string& name, Transform* parent, SceneManager& manager) const {
    const Json* root = FindRoot(name);
    if (root == nullptr) throw DocumentError("unknown template '" + name + "'");
    return DocumentReader(manager, _registry, this).Build(*root, name, parent);
}

GameObject& TemplateLibrary::Instantiate(const std::string& name, const Pose& pose, Transform* parent,
                                         SceneManager& manager) const {
    const Json* root = FindRoot(name);
    if (root == nullptr) throw DocumentError("unknown template '" + name + "'");
    return DocumentReader(manager, _registry, this).Build(*root, name, parent, pose);
}

}  // namespace Platform
