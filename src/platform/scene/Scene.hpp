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
    const std::string& GetName() const { return _name; }
    // The address the scene was loaded from (empty for scenes made in code).
    const std::string& GetPath() const { return _path; }
    bool IsLoaded() const { return _loaded; }
    int GetHandle() const { return _handle; }
    int GetRootCount() const { return static_cast<int>(_roots.size()); }
    // Root `index` (0 <= index < GetRootCount()); walks of every frame use it instead of the copied list.
    GameObject& GetRoot(int index) const { return *_roots[static_cast<size_t>(index)]; }
    // The root objects in order; a new vector owned by the caller.
    std::vector<GameObject*> GetRootGameObjects() const;
    // The first root object with that name, or nullptr.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    Scene(SceneManager& manager, std::string name, std::string path, int handle)
        : _manager(&manager), _name(std::move(name)), _path(std::move(path)), _handle(handle) {}

    SceneManager* _manager;
    std::string _name;
    std::string _path;
    int _handle;
    bool _loaded = true;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

}  // namespace Platform
