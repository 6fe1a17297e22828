// A scene: a named set of root objects. Scenes are owned by the scene manager while loaded; callers may
// keep the shared_ptr, which stays valid (and reports !IsLoaded()) after the scene is unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class SceneManager;

class Scene {
public:
    const std::string& GetName() const { return name_; }
    // The address the scene was loaded from (empty for scenes made in code).
    const std::string& GetPath() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    int GetHandle() const { return handle_; }
    int GetRootCount() const { return static_cast<int>(roots_.size()); }
    // The root objects in order; a new vector owned by the caller.
    std::vector<GameObject*> GetRootGameObjects() const;
    // The first root object with that name, or nullptr.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    Scene(SceneManager& manager, std::string name, std::string path, int handle)
        : manager_(&manager), name_(std::move(name)), path_(std::move(path)), handle_(handle) {}

    SceneManager* manager_;
    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace Platform
